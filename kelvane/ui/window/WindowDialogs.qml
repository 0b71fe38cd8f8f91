import QtQuick
import Kelvane.Ui

// The main window's dialogs, sheets and settings window. None shows at start, so the window
// makes them once it has drawn its first frame, or when one is first asked for.
Item {
    id: dialogs
    // The main window: its parts, and the texts given at build time (these may change).
    required property var host
    required property ContentViewState viewState
    required property CloseFlow closeFlow
    property alias settings: settingsWindow
    property alias about: aboutDialog
    property alias choosers: choosers

    SettingsWindow {
        id: settingsWindow
        objectName: "settingsWindow"
        appModel: dialogs.host.appModel
        preferences: dialogs.host.preferences
        analytics: dialogs.host.analytics
        privacyPolicyUrl: dialogs.host.privacyPolicyUrl
        termsUrl: dialogs.host.termsUrl
        transientParent: dialogs.host
        visible: false
    }
    UpdateDialog { updater: dialogs.host.updater }
    AboutDialog {
        id: aboutDialog
        licence: dialogs.host.licence
    }
    FileChoosers {
        id: choosers
        viewState: dialogs.viewState
    }
    CloseDialogs {
        flow: dialogs.closeFlow
        appModel: dialogs.host.appModel
    }
    ErrorAlert { appModel: dialogs.host.appModel }
    DuplicateSheet { viewState: dialogs.viewState }
    DeleteDialog { fileActions: dialogs.viewState.fileActions }
    InstallResultSheet {
        controller: dialogs.host.installController
        viewState: dialogs.viewState
        onReinstall: {
            dialogs.host.installController.dismissSession()
            dialogs.host.installController.install(dialogs.host.appModel.projectPaths)
        }
    }
}
