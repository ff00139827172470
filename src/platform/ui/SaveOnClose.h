// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <functional>

class QWidget;

// What a window with pending changes does as it closes: it asks "Save changes?". Yes saves them as the
// window's Update does (a failed save keeps the window open with them), No drops them, Cancel keeps the
// window open. While all windows are being closed at once the changes are dropped without a question,
// and a locked document (posted, say) is never saved.
namespace SaveOnClose {

inline const QString kQuestion = QStringLiteral("Save changes?");

struct Window {
    std::function<bool()> hasChanges;
    std::function<bool()> locked; // may be empty: nothing is ever locked
    std::function<bool()> save;   // false when the save failed (it has said why)
    std::function<void()> discard;
};

// Whether the window may close now; it has saved or dropped its changes when the answer is yes. The
// question is asked once, under `title` (empty: the program's title).
bool mayClose(QWidget* window, const Window& w, const QString& title = {});

// What a window does as it closes over work it cannot keep past closing (a worksheet): it asks its own
// question once, Yes closing without the work and No keeping the window open with it; Enter answers No.
// While all windows are being closed at once it closes without a question.
bool mayDrop(QWidget* window, bool hasWork, const QString& question, const QString& title = {});

} // namespace SaveOnClose
