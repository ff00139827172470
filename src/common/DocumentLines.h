// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/DocumentConfig.h"
#include "platform/ui/Messages.h"

#include <QString>
#include <functional>

class DocumentModel;

// The lines and totals of a document window: a typed cell is checked and its line worked out, a line is
// stored with its document's totals in one transaction, a deleted line likewise, and the totals are
// worked out from the lines when the window may show them. The window it is part of answers through
// Window; the kind's own steps (a line's total, the document's totals) are the window's.
class DocumentLines {
public:
    // What the lines ask of the window that shows them.
    class Window {
    public:
        // A document list is open.
        virtual bool linesReady() const = 0;
        // The boxes are being bound to a document: nothing is worked out meanwhile.
        virtual bool linesBinding() const = 0;
        // A new document is being added (its totals are worked out when it is saved).
        virtual bool linesAdding() const = 0;
        // Whether the amount boxes show the current document's amounts (not those of the one left).
        virtual bool totalsShowCurrent() const = 0;
        // The kind's steps: the document's totals, a line's own total, a typed cell.
        virtual void workOutTotals() = 0;
        virtual void workOutLineTotal(int row) = 0;
        virtual void cellTyped(int row, int column) = 0;
        // Shows zero in a money box (and writes it to its field).
        virtual void zeroAmount(const QString& name) = 0;
        // Stores every pending change; `afterWrite` runs in the same transaction once they are written.
        // False after showing the refusal.
        virtual bool storeShowing(const QString& title, Messages::Icon icon, const std::function<void()>& afterWrite) = 0;

    protected:
        ~Window() = default;
    };

    DocumentLines(const DocumentConfig& config, Window& window) : config_(config), window_(window) {}

    // The documents the lines belong to, once the window opened them.
    void setDocument(DocumentModel* doc) { doc_ = doc; }
    // While a line is being stored (or its cells worked out): the grid's signals of it are not judged.
    bool storing() const { return storing_; }

    // A cell of a line was typed in: a number cell left empty or too large becomes 0, the line is worked
    // out and stored.
    void cellUpdated(int row, int column);
    // Stores the current line with its totals (unless already storing, or the document is locked); a
    // refused line is not stored, and the totals boxes follow what the window shows.
    void storeLines();
    bool storeLine();
    // Stores a line with its document's totals worked out from the stored lines, in one transaction;
    // `before` runs first in it.
    bool storeLineWithTotals(const std::function<void()>& before = {});
    // A line was deleted: stored with the totals of the lines left.
    void lineDeleted();
    // Works out the document's totals, when the window shows the current document's amounts.
    void sumTotals();

private:
    const DocumentConfig& config_;
    Window& window_;
    DocumentModel* doc_ = nullptr;
    bool storing_ = false;
};
