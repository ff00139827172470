// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"
#include "lookups/ProductColumnMap.h"

#include <QPointer>
#include <optional>

class Database;

// Picks an item of [INV Items] for one line of a document: the chosen item goes into the current row of
// the caller's line grid (grdDataGrid), column by column as the caller's column map says. For the
// production window only assemblies are listed.
class frm_LookupProduct : public PickList {
    Q_OBJECT
public:
    explicit frm_LookupProduct(QWidget* parent = nullptr);

    // Keeps the caller and its form name; the caller then shows the list modally. The map is the
    // caller's own; without one the line gets the item, its description and a zero quantity.
    void OpenLookupProduct(QWidget* Frm, const QString& Name);
    void OpenLookupProduct(QWidget* Frm, const QString& Name, ProductColumnMap map);
    QString callerName() const { return name_; }
    bool assembliesOnly() const;

    // The item chosen by the last Select or double-click, typed.
    std::optional<ProductChoice> choice() const;

    // Opens the list for a caller, shows it modally and fills the caller's current line with the choice.
    // The chosen item, or nothing when the list was closed without one (then nothing is written).
    static std::optional<ProductChoice> lookup(QWidget* caller, const QString& name = {});
    static std::optional<ProductChoice> lookup(QWidget* caller, const QString& name, const ProductColumnMap& map);
    // The item whose ID was typed into a line (letter case aside), read as the list hands it back; nothing
    // when no item has that ID.
    static std::optional<ProductChoice> typed(Database& db, const QString& itemId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void configure();

    QPointer<QWidget> caller_;
    QString name_;
    ProductColumnMap map_;
    bool emptyShown_ = false;
};
