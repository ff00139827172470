// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QComboBox;

// A list box: an editable combo box whose text is meant to be one of its entries. What is typed into
// it means the entry it names, and that entry is taken as a pick is (the box's activated signal, upon
// which a window stores the pick as it stores a click in the list), so the box never shows one entry
// while the document keeps another or none.
//
// A text names an entry when it is the entry, the entry but for case (what the completion shows: the
// letters typed keep their case, "s100 : Rita Moss"), the entry's code (the text before " : ", "S100"),
// or the beginning of exactly one entry. Typed text is taken when the box is left (or Return ends it)
// and by the window's check of a list box left (Primary_Function::ValidateComboText); text the program
// sets is never taken as a pick.
namespace ListBox {

// The index of the entry a text names; -1 when it names none (or several equally).
int entryNamed(const QComboBox* box, const QString& text);

// Makes a box a list box: a text typed into it is taken as the entry it names. Which keys it takes is its
// key filter's matter (KeyFilters). Calling it again changes nothing.
void watch(QComboBox* box);
bool isWatched(const QComboBox* box);

// Whether the box's text was typed since the box last took an entry.
bool typedSincePick(const QComboBox* box);

// When the text was typed and names an entry: the box shows the entry and it is picked. Answers whether
// the box's text is now exactly one of its entries (typed or not).
bool takeTyped(QComboBox* box);

} // namespace ListBox
