// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

// Help > About: the product's texts and a button that starts the system information program.
class Main_About : public QDialog {
    Q_OBJECT
public:
    explicit Main_About(QWidget* parent = nullptr);

    // Starts the program the setting "Settings/SysInfoPath" names (a program and its arguments, never a
    // shell line) without waiting for it; without one, or when it cannot start, says it is unavailable.
    void StartSysInfo();
    // Reads a text value of the program's settings; false (and an empty text) when there is none.
    static bool GetKeyValue(const QString& keyPath, const QString& valueName, QString& value);
};
