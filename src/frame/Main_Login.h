// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

class QTimer;

// The splash window shown modally while the program starts; it hides itself on its second tick.
class Main_Login : public QDialog {
    Q_OBJECT
public:
    explicit Main_Login(QWidget* parent = nullptr);

    // Time between the splash's ticks: painted on the first, hidden on the second.
    static constexpr int kTickMs = 150;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Timer1_Timer();

    QTimer* Timer1 = nullptr;
    bool firstTick_ = false;
};
