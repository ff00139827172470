// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QComboBox;

// A list box whose list is empty says so in the box itself, before anyone clicks it or types into the
// window: a short note greyed where its text would be ("Add in Ship Methods"), and the whole of it in
// its tool tip. The note goes as soon as the list has entries, and comes back when it is emptied.
namespace EmptyListNote {

void watch(QComboBox* combo, const QString& note, const QString& toolTip);

} // namespace EmptyListNote
