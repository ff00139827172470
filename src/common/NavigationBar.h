#pragma once

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// The record navigation row of a setup window: First, Previous, the "Record: n of m" status, Next, Last.
struct NavigationBar {
    QPushButton* first = nullptr;
    QPushButton* previous = nullptr;
    QLabel* status = nullptr;
    QPushButton* next = nullptr;
    QPushButton* last = nullptr;

    // Made on parent (the arrows drawn in the form's style) and laid into row.
    static NavigationBar build(QWidget* form, QWidget* parent, QHBoxLayout* row);
};
