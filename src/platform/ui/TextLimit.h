// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;

// The length limit of a text box in characters, as the databases count a column's declared length
// (code points: an emoji is one character, not two UTF-16 units). QLineEdit's own maximum length counts
// UTF-16 units, so it would cut an emoji in half and refuse text that fits; the box's maximum length is
// therefore set to twice the limit and the limit kept by a validator. Text typed, pasted or set beyond
// the limit loses what does not fit at the end of the insertion, never half a character. A NUL character
// typed or pasted is dropped.
namespace TextLimit {
// Limits the box to a number of characters; 0 lifts the limit. A box with a validator of its own keeps
// it and gets the plain maximum length instead.
void apply(QLineEdit* box, int characters);
// The box's limit in characters (0 when it has none).
int of(const QLineEdit* box);
}
