// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

class QLabel;

// The toolbar's "Screen Resolution" window: what the screen the window is on offers.
class frmResolutionInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmResolutionInfo(QWidget* parent = nullptr);

    // The four value texts.
    void Fill(int width, int height, int bitsPerPixel, int refreshRate);
    QString valueText(int row) const;

    static QString ColorText(int bitsPerPixel);
    static QString RefreshText(int refreshRate);

private:
    QLabel* values_[4] = {};
};
