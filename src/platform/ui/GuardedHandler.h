#pragma once
#include <functional>

class QWidget;

// Runs a window's event handler; an error it did not expect (a database failure, say) is shown with its
// text and swallowed, so the window stays usable and the user knows the command did not finish.
void RunGuarded(const std::function<void()>& handler, QWidget* parent = nullptr);
