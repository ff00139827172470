#pragma once
#include <QString>

class QComboBox;

// A list box whose list is empty says so in the box itself, before anyone clicks it or types into the
// window: "None yet: see <window>", greyed where its text would be, and in its tool tip where that
// window is. The note goes as soon as the list has entries, and comes back when it is emptied.
namespace EmptyListNote {

void watch(QComboBox* combo, const QString& window, const QString& menuPath);

// The note the box shows now (empty while its list has entries).
QString shown(const QComboBox* combo);

} // namespace EmptyListNote
