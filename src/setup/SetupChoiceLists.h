// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include <functional>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QObject;
class QWidget;

// The drop-down lists of a settings window, each with its caption and refresh button: built into a
// grid, filled from their tables, refreshed keeping the choice, checked when left.
class SetupChoiceLists {
public:
    struct List {
        int index; // cbfields(index), btcbRefresh(index)
        int label; // lblLabels(label)
        const char* caption;
        const char* sql; // the values offered
    };

    SetupChoiceLists(const std::vector<List>& lists, std::function<void(const QString&)> showError);

    // One row per list; a refresh button calls onRefresh with its list's index.
    QGridLayout* build(QWidget* form, const std::function<void(int)>& onRefresh);

    QComboBox* combo(int index) const;

    // Fills one list, or all of them (0 or less); a failure is shown, not thrown.
    void load(int index);
    // Each list whose text is none of its values shows its first value (quietly; a bound list writes it).
    void chooseFirstWhereNone();
    // Fills the list again; what it showed stays, and nothing is written.
    void refresh(int index);
    // A list left with text that is not one of its values is reported (an empty one is not).
    void focusLeft(QObject* watched) const;

private:
    struct Row {
        List def;
        QComboBox* combo = nullptr;
        QLabel* label = nullptr;
    };
    std::vector<Row> rows_;
    std::function<void(const QString&)> showError_;
};
