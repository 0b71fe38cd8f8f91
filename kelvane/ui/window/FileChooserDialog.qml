pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import Kelvane.Ui

// The window's own chooser, when the desktop's does not answer: a folder's contents with hidden
// files shown (env files start with a dot), folders first; env files only or all files; a path
// field that goes where it is typed. Return opens a folder or takes a file, Backspace goes up.
Dialog {
    id: chooser
    required property FileChooser service
    property int kind: FileChooser.EnvFile
    property url folder
    signal chosen(int kind, url url)

    readonly property bool choosesFolder: kind === FileChooser.Folder
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: Math.min(620, parent ? parent.width - 40 : 620)
    height: Math.min(480, parent ? parent.height - 40 : 480)
    padding: Theme.dialogPadding
    closePolicy: Popup.CloseOnEscape

    function show(kind, title, startFolder) {
        chooser.kind = kind
        chooser.title = title
        goTo(chooser.service.urlOf(startFolder !== "" ? startFolder : chooser.service.homeFolder()))
        filterBox.currentIndex = 0
        open()
    }
    function goTo(url) {
        folder = url
        list.currentIndex = 0
    }
    function goUp() {
        if (String(folderModel.parentFolder) !== "")
            goTo(folderModel.parentFolder)
    }
    // The highlighted row: into a folder, or the file taken.
    function activate(row) {
        if (row < 0 || row >= folderModel.count)
            return
        if (folderModel.isFolder(row))
            goTo(folderModel.get(row, "fileUrl"))
        else
            accept(folderModel.get(row, "fileUrl"))
    }
    function accept(url) {
        close()
        chosen(kind, url)
    }
    onAboutToShow: list.forceActiveFocus()

    FolderListModel {
        id: folderModel
        folder: chooser.folder
        showHidden: true
        showDirsFirst: true
        showDotAndDotDot: false
        showFiles: !chooser.choosesFolder
        caseSensitive: false
        nameFilters: chooser.service.filterPatterns(chooser.choosesFolder ? 1 : filterBox.currentIndex)
    }

    contentItem: ColumnLayout { // qmllint disable deferred-property-id
        spacing: Theme.spacing

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingSmall
            ToolButton {
                objectName: "chooserUp"
                contentItem: SymbolIcon { symbol: "go-up"; color: chooser.palette.buttonText }
                enabled: String(folderModel.parentFolder) !== ""
                onClicked: chooser.goUp()
                Accessible.name: qsTr("Up one folder")
                Accessible.onPressAction: clicked()
                ToolTip.visible: hovered
                ToolTip.text: qsTr("Up one folder")
            }
            TextField {
                id: pathField
                objectName: "chooserPath"
                Layout.fillWidth: true
                text: chooser.service.pathOf(chooser.folder)
                Accessible.name: qsTr("Location")
                selectByMouse: true
                // A folder is gone to; a file is taken.
                onAccepted: {
                    const typed = text.trim()
                    if (typed === "")
                        return
                    const url = chooser.service.urlOf(typed)
                    if (chooser.service.isFolder(typed))
                        chooser.goTo(url)
                    else if (!chooser.choosesFolder && chooser.service.isFile(typed))
                        chooser.accept(url)
                }
            }
        }

        Frame {
            Layout.fillWidth: true
            Layout.fillHeight: true
            padding: 1
            background: Rectangle {
                color: chooser.palette.base
                border.color: chooser.palette.mid
            }
            ListView {
                id: list
                objectName: "chooserList"
                anchors.fill: parent
                clip: true
                model: folderModel
                keyNavigationEnabled: true
                activeFocusOnTab: true
                // The folder's contents arrive after it is shown: the first row is the current one.
                onCountChanged: if (currentIndex < 0 && count > 0) currentIndex = 0
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                Accessible.role: Accessible.List
                Accessible.name: chooser.choosesFolder ? qsTr("Folders") : qsTr("Files")
                Keys.onReturnPressed: chooser.activate(currentIndex)
                Keys.onEnterPressed: chooser.activate(currentIndex)
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Backspace || (event.key === Qt.Key_Up && (event.modifiers & Qt.AltModifier))) {
                        chooser.goUp()
                        event.accepted = true
                    }
                }
                delegate: ItemDelegate {
                    id: entry
                    required property int index
                    required property string fileName
                    required property bool fileIsDir
                    width: ListView.view.width
                    highlighted: ListView.isCurrentItem
                    focusPolicy: Qt.NoFocus
                    text: fileName
                    Accessible.name: fileIsDir ? qsTr("Folder %1").arg(fileName) : fileName
                    contentItem: RowLayout {
                        spacing: Theme.spacingSmall
                        SymbolIcon {
                            symbol: entry.fileIsDir ? "folder" : "text-x-generic"
                            color: entry.highlighted ? entry.palette.highlightedText : entry.palette.placeholderText
                        }
                        Label {
                            Layout.fillWidth: true
                            text: entry.fileName
                            elide: Text.ElideMiddle
                            color: entry.highlighted ? entry.palette.highlightedText : entry.palette.windowText
                        }
                    }
                    onClicked: {
                        list.currentIndex = index
                        list.forceActiveFocus()
                    }
                    onDoubleClicked: chooser.activate(index)
                }
                Label {
                    anchors.centerIn: parent
                    visible: list.count === 0
                    text: chooser.choosesFolder ? qsTr("No folders here.") : qsTr("No files here.")
                    color: chooser.palette.placeholderText
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacing
            ComboBox {
                id: filterBox
                objectName: "chooserFilter"
                visible: !chooser.choosesFolder
                model: chooser.service.filterNames()
                Accessible.name: qsTr("Show")
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "chooserCancel"
                text: qsTr("Cancel")
                onClicked: chooser.close()
            }
            Button {
                objectName: "chooserOpen"
                highlighted: true
                text: chooser.choosesFolder ? qsTr("Choose Folder") : qsTr("Open")
                enabled: chooser.choosesFolder || (list.currentIndex >= 0 && list.count > 0)
                onClicked: {
                    if (!chooser.choosesFolder)
                        chooser.activate(list.currentIndex)
                    else if (list.currentIndex >= 0 && list.count > 0)
                        chooser.accept(folderModel.get(list.currentIndex, "fileUrl"))
                    else
                        chooser.accept(chooser.folder)
                }
            }
        }
    }
}
