// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

class QComboBox;
class QWidget;

// Boxes that take only a set of characters: the amount, quantity and telephone boxes.
namespace KeyFilters {

// The sets the forms use.
inline QString amount()
{
    return QStringLiteral("0123456789.");
}
inline QString wholeNumber()
{
    return QStringLiteral("0123456789");
}
inline QString phone()
{
    return QStringLiteral("0123456789./() -");
}

// Whether a typed character belongs to an allowed set (letters in either case).
bool isAllowed(QChar c, const QString& allowed);

// Filters the keys typed into a line edit or an editable combo box, whichever of the combo box and its
// line edit a key arrives at: a character outside the set is swallowed with a beep. A combo box whose set
// is empty (its value is chosen, never typed) takes a character as the toolkit's lists do: the next entry
// it begins is chosen, as a click chooses it (and characters typed quickly spell an entry's beginning). Keys that type no
// character (Backspace, Tab, Delete, Enter, Esc, the arrows, Home, End, function keys such as F4) pass,
// as do shortcuts; a paste (by the keys, a middle click or a drop) and an input method's text go in only
// when every character of them is allowed.
class Filter : public QObject {
    Q_OBJECT
public:
    Filter(QWidget* box, const QString& allowed);
    const QString& allowed() const { return allowed_; }
    void setAllowed(const QString& allowed) { allowed_ = allowed; }
    // Watches an editable combo box's line edit besides the box itself.
    void watchEdit(QWidget* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Chooses the entry of `list` that `typed` goes on to; false when no entry begins so.
    bool pickByTyping(QComboBox* list, const QString& typed);

    QString allowed_;
    QPointer<QObject> edit_; // the combo box's line edit watched
    QString search_;         // what the keys typed quickly into a list spell
    QElapsedTimer searched_;
};

// Installs (or replaces) the filter of a box; it lives as long as the box. An editable combo box's line
// edit stands for its combo box.
Filter* install(QWidget* box, const QString& allowed);
// A box whose whole text is judged when it is left (a number box its binder refuses, naming it, when it
// holds no number it can take) takes every key: a key dropped on the way would change what was typed
// without a word ("1e20" into "120", "-5" into "5"). Its filter, kept or installed later, lets all pass.
void setJudgedWhenLeft(QWidget* box, bool judged);
bool isJudgedWhenLeft(const QWidget* box);
// The filter of a box, or null.
Filter* filterOf(QWidget* box);
void remove(QWidget* box);

} // namespace KeyFilters
