// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/ListBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

namespace ListBox {

namespace {

const char* const kWatched = "torvikListBox";
const char* const kTyped = "torvikListBoxTyped";

void setTyped(QComboBox* box, bool typed)
{
    box->setProperty(kTyped, typed ? QVariant(true) : QVariant());
}

// The code of an entry "code : name"; none when the entry has no " : ".
QString codeOf(const QString& entry)
{
    const qsizetype at = entry.indexOf(QStringLiteral(" : "));
    return at < 0 ? QString() : entry.left(at).trimmed();
}

// Shows the entry exactly as listed: the current index alone does not rewrite a text that differs from
// it only in case when the index was already that entry's.
void showEntry(QComboBox* box, int index)
{
    if (box->currentIndex() != index)
        box->setCurrentIndex(index);
    if (box->currentText() != box->itemText(index))
        box->setEditText(box->itemText(index));
}

} // namespace

int entryNamed(const QComboBox* box, const QString& text)
{
    if (!box)
        return -1;
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return -1;
    const int count = box->count();
    for (int i = 0; i < count; ++i)
        if (box->itemText(i) == text || box->itemText(i) == wanted)
            return i;
    for (int i = 0; i < count; ++i)
        if (box->itemText(i).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < count; ++i)
        if (codeOf(box->itemText(i)).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    int only = -1;
    for (int i = 0; i < count; ++i)
        if (box->itemText(i).startsWith(wanted, Qt::CaseInsensitive)) {
            if (only >= 0)
                return -1;
            only = i;
        }
    return only;
}

void watch(QComboBox* box)
{
    if (!box || !box->lineEdit() || isWatched(box))
        return;
    box->setProperty(kWatched, true);
    QLineEdit* edit = box->lineEdit();
    QObject::connect(edit, &QLineEdit::textEdited, box, [box] { setTyped(box, true); });
    // A text the program shows (another document's entry) is no typing, though typing came before it.
    QObject::connect(box, &QComboBox::editTextChanged, box, [box] {
        if (!box->hasFocus())
            setTyped(box, false);
    });
    QObject::connect(box, &QComboBox::activated, box, [box](int index) {
        setTyped(box, false);
        if (index >= 0 && index < box->count())
            showEntry(box, index);
    });
    QObject::connect(edit, &QLineEdit::editingFinished, box, [box] { takeTyped(box); });
}

bool isWatched(const QComboBox* box)
{
    return box && box->property(kWatched).toBool();
}

bool typedSincePick(const QComboBox* box)
{
    return box && box->property(kTyped).toBool();
}

bool takeTyped(QComboBox* box)
{
    if (!box)
        return false;
    if (typedSincePick(box)) {
        setTyped(box, false);
        if (const int i = entryNamed(box, box->currentText()); i >= 0) {
            showEntry(box, i);
            emit box->activated(i);
            emit box->textActivated(box->itemText(i));
            return true;
        }
    }
    return box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

} // namespace ListBox
