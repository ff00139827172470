// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/CustomerDefaults.h"

#include "common/DocumentForm.h"
#include "companydata/Primary_Function.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"
#include "sales/CustomerHeader.h"
#include "sales/SalesBoxes.h"

#include <QComboBox>
#include <QSqlRecord>
#include <optional>

namespace CustomerDefaults {

namespace {

using CustomerHeader::cb;
using CustomerHeader::cust;
using CustomerHeader::tf;

// The four values a customer's record lends to a document. fill reads two sets of them, one for
// the customer now shown and one for the customer shown before. The older set is never written
// anywhere; it only tells which boxes still hold a default and may be replaced.
struct Defaults {
    QString person, terms, taxGroup;
    double discount = 0;
};

// Answers nothing both for a blank ID and for an ID without a record. A DbError passes through to
// fill, which catches it separately for each of its two customers.
std::optional<Defaults> defaultsOf(Database& db, const QString& customerId)
{
    if (customerId.trimmed().isEmpty())
        return std::nullopt;
    // Both sides are lowered, so "c001" finds the customer stored as "C001".
    const QSqlRecord r = db.recordOf(QStringLiteral("SELECT * FROM [AR Customer] WHERE LOWER([AR CUST Customer ID]) = LOWER(?)"),
                                     {customerId});
    if (r.isEmpty())
        return std::nullopt;
    // A null column becomes an empty text, or 0 for the discount.
    return Defaults{r.value(QStringLiteral("AR CUST Salesperson")).toString(), r.value(QStringLiteral("AR CUST Payment Terms")).toString(),
                    r.value(QStringLiteral("AR CUST Tax Group")).toString(), r.value(QStringLiteral("AR CUST Discount %")).toDouble()};
}

// The tax group a customer names, by its name or its code: the group's code, and its list item.
struct TaxGroup {
    QString code, item;
};
// The same text is tried as name and as ID, so for a group "ON" named "Ontario" either word gives
// the code "ON" and the item "ON : Ontario".
std::optional<TaxGroup> taxGroupOf(Database& db, const QString& named)
{
    try {
        const QSqlRecord g = db.recordOf(
            QStringLiteral(
                "SELECT [SYS TAXGRP ID], [SYS TAXGRP Name] FROM [SYS Tax Group] WHERE [SYS TAXGRP Name] = ? OR [SYS TAXGRP ID] = ?"),
            {named, named});
        if (g.isEmpty())
            return std::nullopt;
        const QString code = g.value(0).toString();
        return TaxGroup{code, code + (g.value(1).isNull() ? QString() : QStringLiteral(" : ") + g.value(1).toString())};
    } catch (const DbError&) {
        return std::nullopt; // no tax group list: the customer's text stays
    }
}

QString personItem(Database& db, const QString& person)
{
    try {
        const QVariant name = db.scalar(QStringLiteral("SELECT [EMP Name] FROM [EMP Employees] WHERE [EMP ID] = ?"), {person});
        // Employee "E1" named Ann gives "E1 : Ann", the form codeOf takes apart again.
        if (name.isValid())
            return person + QStringLiteral(" : ") + name.toString();
    } catch (const DbError&) {
        // No employee list: the bare code stays.
    }
    return person;
}

QString companyDefault(const char* column)
{
    return Primary_Function::LookupField(QString::fromLatin1(column), QStringLiteral("[SYS COMPANY]")).toString().trimmed();
}

// Whether the shown text is no choice of the user's: empty, or one of the previous customer's defaults.
bool mayTake(const QString& shown, const QStringList& previous = {})
{
    // Blanks count as empty, but a previous default must match exactly, letter case included.
    return shown.trimmed().isEmpty() || previous.contains(shown);
}

} // namespace

bool fill(DocumentForm& w, const QString& prefix, int salesperson, const QString& previousCustomer)
{
    Recordset* h = w.adoPrimaryRS();
    if (!h || !h->hasCurrent())
        return false;
    Database& db = w.database();
    std::optional<Defaults> now, before;
    try {
        // The new ID must already stand in the box.
        now = defaultsOf(db, w.text(cust(0)));
    } catch (const DbError&) {
        now.reset();
    }
    try {
        before = defaultsOf(db, previousCustomer);
    } catch (const DbError&) {
        before.reset(); // then only empty boxes take the defaults
    }
    // The ID is cleared in the box and in the record alike, so neither keeps a customer that was
    // not found.
    if (!now) {
        Messages::show(QStringLiteral("Customer not found."), QString(), Messages::Icon::None, Messages::Buttons::Ok);
        w.setText(cust(0), QString());
        h->setValue(prefix + QStringLiteral(" Customer ID"), QVariant());
        return false;
    }
    // Without a previous customer these are empty texts, which match no more than mayTake accepts
    // anyway.
    const Defaults was = before.value_or(Defaults{});
    const bool editing = h->editMode() != Recordset::EditMode::None;

    if (mayTake(w.text(cust(8)), {was.person})) {
        w.setText(cust(8), now->person);
        // setEditText does not raise the list's activated signal, so the code box has to be set on
        // its own.
        if (editing)
            w.combo(cb(salesperson))->setEditText(personItem(db, now->person));
    }
    if (mayTake(w.text(cb(SalesList::PaymentTerms)), {was.terms}))
        w.setText(cb(SalesList::PaymentTerms), now->terms);
    // The customer names its tax group; the document keeps the group's code, which the rates are under.
    const std::optional<TaxGroup> wasGroup = taxGroupOf(db, was.taxGroup);
    // The box may hold the old customer's own wording or the code put in its place, so both count
    // as its default.
    if (mayTake(w.text(cust(9)), {was.taxGroup, wasGroup ? wasGroup->code : QString()})) {
        // Written first so that the customer's text remains when no group is found.
        w.setText(cust(9), now->taxGroup);
        if (const std::optional<TaxGroup> group = editing ? taxGroupOf(db, now->taxGroup) : std::nullopt) {
            w.setText(cust(9), group->code);
            w.combo(cb(SalesList::TaxGroup))->setEditText(group->item);
        }
    }
    // Zero counts as empty. With an old default of 5 and a new one of 10, a shown 5 becomes 10,
    // while a shown 7 stays.
    const double discount = w.number(tf(SalesBox::DiscountPercent));
    if (discount == 0 || (before && discount == was.discount))
        w.setText(tf(SalesBox::DiscountPercent), QString::number(now->discount));
    if (!editing)
        return true;
    // The company's values do not depend on the customer, so there is no previous default to
    // replace.
    if (mayTake(w.text(cb(SalesList::ShipVia))))
        w.setText(cb(SalesList::ShipVia), companyDefault("[SYS COM Sales Shipping Method]"));
    if (w.box(tf(SalesBox::BankAccount)) && mayTake(w.text(tf(SalesBox::BankAccount))))
        w.setText(tf(SalesBox::BankAccount), companyDefault("[SYS COM Sales Cash Acct]"));
    return true;
}

} // namespace CustomerDefaults
