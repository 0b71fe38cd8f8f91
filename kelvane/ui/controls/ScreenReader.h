#pragma once

// What screen readers are told about controls Qt Quick 6.4 describes wrongly: menu items are
// reported enabled when they are not, a control's own role wins over the one a view gives it
// (a file tab is announced as a button), and menu texts keep their mnemonic "&".
//
// Once installed, a menu item, and any item with a `screenReaderRole` property (a value of
// `Accessible.Role`), is described from its properties: the role, `text` without the mnemonic,
// disabled when not `enabled`, checked or (for a page tab) selected when `checked`, and a press
// action that clicks it.
namespace ScreenReader {
// Before the window is made: descriptions are made once per item, when first asked for.
void install();
} // namespace ScreenReader
