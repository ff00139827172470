// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/LineButtons.h"

#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"

void LineButtons::gridButton(int row, int column)
{
    if (!window_.lineButtonsEnabled() || column < 0 || column >= config_.lineColumns.size())
        return;
    if (!config_.lineButtonStopsAtFailure) {
        runLineButton(row, column);
        return;
    }
    QString failure;
    // While this points at the local text, keepLineFailure() collects into it instead of leaving
    // the message to its caller. It must be null again before the text goes out of scope.
    lineFailure_ = &failure;
    try {
        runLineButton(row, column);
    } catch (const DbError& e) {
        // A failure kept before the exception came first, so its text wins.
        if (failure.isEmpty())
            failure = e.text();
    }
    lineFailure_ = nullptr;
    if (!failure.isEmpty())
        Messages::show(failure, QString(), Messages::Icon::None, Messages::Buttons::Ok);
}

void LineButtons::runLineButton(int row, int column)
{
    // Without lineButtonStopsAtFailure the pointer is null, so this is false and every step runs.
    auto failed = [this] { return lineFailure_ && !lineFailure_->isEmpty(); };
    window_.runButtonSteps(row, column);
    if (failed())
        return;
    if (window_.lineBegun())
        window_.storeBegunLine();
    if (failed())
        return;
    // The current line is asked for after the storing; the row pressed serves only when there is
    // none.
    window_.lineCellUpdated(window_.currentLine() >= 0 ? window_.currentLine() : row, config_.keyColumn);
}

bool LineButtons::keepLineFailure(const QString& text)
{
    if (!lineFailure_)
        return false;
    if (lineFailure_->isEmpty())
        *lineFailure_ = text;
    // A later failure is dropped but still answered as kept, so only the first is shown.
    return true;
}
