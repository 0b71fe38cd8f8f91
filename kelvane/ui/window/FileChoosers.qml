import QtQuick
import Kelvane.Ui

// "Open .env File..." and "Add Project": the desktop's own chooser, else the window's.
Item {
    id: choosers
    required property ContentViewState viewState

    function chooseEnvFile() {
        service.open(FileChooser.EnvFile, qsTr("Open .env File"), viewState.chooserStartFolder(), Window.window)
    }
    function chooseProjectFolder() {
        viewState.newFile.cancel()
        service.open(FileChooser.Folder, qsTr("Open Project Folder"), viewState.chooserStartFolder(), Window.window)
    }

    FileChooser {
        id: service
        onChosen: (kind, url) => choosers.viewState.takeChosen(kind, url)
        onFallbackNeeded: (kind, title, startFolder) => chooserDialog.show(kind, title, startFolder)
    }
    FileChooserDialog {
        id: chooserDialog
        objectName: "fileChooserDialog"
        service: service
        onChosen: (kind, url) => choosers.viewState.takeChosen(kind, url)
    }
}
