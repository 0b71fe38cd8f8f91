#pragma once

// For `make bench`, which starts the real program and must know when a frame showed what. With
// KELVANE_FRAME_LOG=path the main window appends a line to that file for each frame it has drawn:
//
//   <CLOCK_MONOTONIC ms> frame width=<px> form=<rows> text=<characters> progress=<0|1> file=<path>
//
// `form` is the form's row count and `text` the raw editor's length while shown, else -1;
// `progress` whether a load's progress bar (the item named loadingProgress) shows; `file` the
// selected file. The first line is "<ms> start". Without the variable nothing is installed and
// nothing is written.
namespace FrameLog {
// After the application object is made, before the window is.
void install();
} // namespace FrameLog
