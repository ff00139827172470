#pragma once

class QWidget;

// Windows of their own (record windows, settings, pick lists) belong to the main window: they stay
// above it instead of vanishing behind it, and open centred over it rather than at a corner of the screen.
namespace WindowPlacement {

// The main window: the window of the registered MDI area, or none.
QWidget* mainWindow();

// Makes the window a window of the owner (the main window when none is given), keeping its flags, and
// centres it over the owner the first time it is placed. Windows inside the MDI area, windows that have
// an owner already and windows without a main window are left where they are.
void keepOver(QWidget* window, QWidget* owner = nullptr);

} // namespace WindowPlacement
