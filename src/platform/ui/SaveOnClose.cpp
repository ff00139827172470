// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/SaveOnClose.h"

#include "platform/ui/FormState.h"
#include "platform/ui/Messages.h"

namespace SaveOnClose {

bool mayClose(QWidget* window, const Window& w, const QString& title)
{
    // An empty hasChanges counts as nothing pending, so the window closes without save or discard
    // being called.
    const bool changed = w.hasChanges && w.hasChanges();
    if (!changed)
        return true;
    // Tested before the question, so neither case can reach save; locked is not even called while
    // all windows are closing.
    if (gClosingAllForms || (w.locked && w.locked())) {
        if (w.discard)
            w.discard();
        return true;
    }
    switch (Messages::show(kQuestion, title, Messages::Icon::Question, Messages::Buttons::YesNoCancel, window)) {
    // With no save function set, Yes answers false and the window stays open, as after a failed
    // save.
    case Messages::Answer::Yes: return w.save && w.save();
    case Messages::Answer::No:
        if (w.discard)
            w.discard();
        return true;
    default: return false;
    }
}

bool mayDrop(QWidget* window, bool hasWork, const QString& question, const QString& title)
{
    if (!hasWork || gClosingAllForms)
        return true;
    // Only an explicit Yes lets the work go.
    return Messages::show(question, title, Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::No, window)
           == Messages::Answer::Yes;
}

} // namespace SaveOnClose
