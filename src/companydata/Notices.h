// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>

// One thing a routine has to tell the user, and how grave it is. The window that shows it chooses the
// icon for the severity (common/NoticeBox.h).
struct Notice {
    enum class Severity { None, Information, Warning, Critical };
    QString text;
    QString title;
    Severity severity = Severity::None;
    bool operator==(const Notice&) const = default;
};

// What a routine has to tell the user, in the order it arose. Engines answer it with their outcome and
// show nothing; the window that called them shows it, so no message box opens inside a routine, let alone
// inside its transaction.
struct Notices {
    QList<Notice> list;

    void add(const QString& text, const QString& title = {}, Notice::Severity severity = Notice::Severity::None)
    {
        list.append(Notice{text, title, severity});
    }
    void add(const Notice& n) { list.append(n); }
    void add(const Notices& more) { list += more.list; }
    bool isEmpty() const { return list.isEmpty(); }
    qsizetype size() const { return list.size(); }
    const Notice& operator[](qsizetype i) const { return list[i]; }
};
