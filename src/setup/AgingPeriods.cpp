// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/AgingPeriods.h"

#include "common/RecordForm.h"
#include "common/SetupControls.h"
#include "platform/ui/Messages.h"

#include <QLabel>

// place is used only while the constructor runs and is not kept. Label i goes with box firstBox +
// i.
AgingPeriods::AgingPeriods(RecordForm* form, int firstBox, const std::function<void(int, QWidget*)>& place)
    : form_(form), firstBox_(firstBox)
{
    const char* starts[] = {"0 to", "31 to", "61 to"};
    for (int i = 0; i < 3; ++i) {
        labels_[i] = SetupControls::label(form, QStringLiteral("lblPeriod(%1)").arg(i), QString::fromLatin1(starts[i]));
        place(firstBox + i, labels_[i]);
    }
}

QLabel* AgingPeriods::label(int index) const
{
    // An index outside 0 to 2 gives null, so callers must test the result.
    return index >= 0 && index <= 2 ? labels_[index] : nullptr;
}

void AgingPeriods::focusLeft(QObject* watched)
{
    // Stops at the second box, as the third has no following label. Leaving box firstBox_ + 1, for
    // example, rewrites labels_[2]; when no caption can be made, the old one stays.
    for (int i = 0; i < 2; ++i)
        if (watched == form_->txtFields(firstBox_ + i)) {
            bool ok = false;
            const QString caption = SetupControls::nextPeriodCaption(form_->boxText(firstBox_ + i), &ok);
            if (ok)
                labels_[i + 1]->setText(caption);
        }
}

int AgingPeriods::firstEmpty() const
{
    // Gives the box number, not the position: with firstBox_ 10 and only the second box empty, the
    // answer is 11. Blanks alone count as empty.
    for (int i = firstBox_; i < firstBox_ + 3; ++i)
        if (form_->boxText(i).trimmed().isEmpty())
            return i;
    return -1;
}

QString AgingPeriods::mustBeFilled(const QString& caption)
{
    return caption + QStringLiteral(" data must be filled");
}

void AgingPeriods::nameEmptyAfterUpdate(QWidget* form, const QString& caption, QWidget* box)
{
    // The box has the focus before the message takes it, so that the message gives it back there
    // rather than to the Update button pressed.
    if (box)
        box->setFocus(Qt::OtherFocusReason);
    Messages::show(mustBeFilled(caption) + QStringLiteral("\n\nThe other settings are saved."), QStringLiteral("Error"),
                   Messages::Icon::Critical, Messages::Buttons::Ok, form);
    // Repeated so that the box ends up with the focus wherever the message left it.
    if (box)
        box->setFocus(Qt::OtherFocusReason);
}
