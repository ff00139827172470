// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>

// Whether the checks printed correctly: 0 while the print run waits, 1 yes, 2 no.
extern short gCheckResponse;

// The question at the end of a check print run. It stays open beside the report viewer (so the checks
// can be printed from it) while the run waits; closing it counts as No.
class frm_Check_Rsp : public QWidget {
    Q_OBJECT
public:
    explicit frm_Check_Rsp(QWidget* parent = nullptr);

    // Shows the window and waits, letting every other window work, until it is answered or closed.
    // True for Yes.
    static bool Ask();

    void OKButton_Click();
    void CancelButton_Click();

signals:
    void answered();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
