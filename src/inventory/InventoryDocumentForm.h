// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/DocumentForm.h"
#include "inventory/engine/InventoryDocuments.h"
#include "inventory/engine/Inventory_Module.h"
#include "lookups/ProductColumnMap.h"

#include <functional>

// What the adjustment and production windows share on top of the document template: a header of
// number, date, type, memo and notes with the creator mark, the totals of the stored lines, the
// document finder, the posting checks and the caller's side of a posting, and the number list
// refilled when the window closes. Each window is a Kind of it.
class InventoryDocumentForm : public DocumentForm {
    Q_OBJECT
public:
    struct Kind {
        QString formName, caption, emptyName;
        const InventoryDocuments::Tables* tables = nullptr;
        QString numbering; // the view of max_ID
        QString prefix;    // of the header's columns: "INV ADJ " / "INV PRO "
        QString typeLabel; // "Adjustment Type:"
        QStringList types;
        QString defaultType;                     // of a new document, and what an invalid type becomes
        QString memoLabel, memoColumn, memoName; // "Reason:", "Reason", "Reason" (in the empty-data message)
        QString memoBlankMessage;                // leaving the memo box blank
        int calendarCode = 0;
        bool postToGL = false; // the "Post To GL YN:" box
        QString finderTip;
        QList<DocumentConfig::LineColumn> lineColumns; // the item's (itemColumn) first: the line's key
        QList<ProductCell> itemCells;                  // what a picked item writes into its line (InventoryLines)
        bool quantityRequired = false;                 // posting needs a line with a quantity ("No Item to post!")
        std::function<Inventory_Module::PostingOutcome(Database&, int documentNo)> poster;
    };

    explicit InventoryDocumentForm(const Kind& kind, QWidget* parent = nullptr);

    const Kind& kind() const { return kind_; }

    // The totals of the stored lines into "Total Cost:" and "Total Adjusted Qty:", and the type list
    // usable only while the document has no stored lines.
    void ShowTotals();
    // The posting checks after the header check (InventoryDocuments::CheckBeforePosting), their
    // messages shown: a line with a quantity (where the kind needs one) and an open period of the
    // document's date.
    bool DataValidate();

    // The product list, writing into the line of the button.
    void LookupProduct(int row);
    // The line's item, picked from the product list.
    static DocumentConfig::LineColumn itemColumn(const QString& field);
    // The line's project, typed or picked (by the kind's window).
    static DocumentConfig::LineColumn projectColumn(const QString& field);

protected:
    // Calls the template's load, then shows the last document's number and the first document.
    void loadDocuments();

    void buildKind() override;
    void writeNewDefaults() override;
    void afterMove() override { ShowTotals(); }
    void computeTotals() override { ShowTotals(); }
    // The item's product list; a kind's window runs the pick lists of its other columns.
    void lineButton(int row, int column) override;
    void postShown() override;
    // A type the list lacks is refused with a message and the kind's default type.
    bool comboLeftUnlisted(const QString& name) override;
    // Refills the number list.
    void windowClosing() override;
    // The document list of the kind.
    std::optional<QVariant> chooseDocument(const QString& finderButton) override;

private:
    static DocumentConfig makeConfig(const Kind& kind);
    void notesLeft();
    void memoLeft();

    Kind kind_;
};
