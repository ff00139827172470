#pragma once

// Keys typed ahead of a window that is still coming. A modal window (a question, a pick list) blocks
// the window under it as soon as it is shown, yet the window system hands it the keyboard a moment
// later: the keys typed between (a fast typist's "Y" after the Tab that asks, the letters after the
// key that opens a list) would reach the blocked window and be dropped. They are held instead and
// given, in the order typed, to the window that has the keyboard once the modal one has it (or, when
// it went first, to the window that has it then).
namespace TypeAhead {

// Starts holding such keys for the whole program (once; on the X11 desktop, the only window system
// that hands the keyboard over late; elsewhere it does nothing).
void install();

} // namespace TypeAhead
