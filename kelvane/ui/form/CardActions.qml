import QtQuick
import Kelvane.Ui

// What a card asks of the form it stands in. A card calls these (they are signals) and the form
// answers them: a card needs nothing else of the form, and the form is free to change.
QtObject {
    // Values shown as bullets: all of them (Hide Values), or those of a file of private keys.
    property bool hideValues: false
    property bool privateFile: false
    // The open file's keys that the project's readers read differently (their detail, and the
    // rewriting of a line to mean one reading).
    property ReadingMarks readingMarks: null
    signal keyEdited(string entryID, string text, bool hadFocus)
    signal valueEdited(string entryID, string text, bool hadFocus)
    // Tab (forward) or Shift+Tab out of a card's stop ("key", "accessory", "value", "delete").
    signal moveFocus(int index, string part, bool forward)
    // Return in a key or value: on to the next field, past the buttons.
    signal moveOn(int index, string part)
    // Tab out of the last value wraps to the first key.
    signal focusFirstKey()
    // A card that holds the keyboard is scrolled away (and kept for another entry).
    signal releaseFocus()
    signal accessoryPressed(string entryID)
    signal deleteEntry(string entryID)
    // The keyboard to a stop of the card at `index` once the form is laid out again (a line
    // rewritten to mean a reading is read again whole).
    signal focusAt(int index, string part)
    // Ctrl+Z and Ctrl+Shift+Z undo and redo the form's edits, not only a field's.
    signal undo()
    signal redo()
    // Ctrl+Shift+H in a field.
    signal toggleHideValues()
    // A value went to the clipboard without being shown.
    signal valueCopied()
}
