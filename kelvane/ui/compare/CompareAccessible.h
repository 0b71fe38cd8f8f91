#pragma once

// Compare's rows as a table a screen reader can walk: a row per key, the key column and a
// column per file, the files' names as column headers and each key as its row's header. Qt
// Quick's ListView describes itself as a list of its made delegates only, so a screen reader
// could not ask for a row, a column, or the header of a cell.
namespace CompareAccessible {
// Describes the view named "compareList" (its `model` a CompareModel) from then on; before the
// view is first described.
void install();
} // namespace CompareAccessible
