// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/CompanySettings.h"
#include "platform/ui/RecordsetModel.h"
#include "sales/SalesDocumentForm.h"
#include "sales_forms/SalesFixture.h"
#include "support/CompanyRows.h"
#include "support/UiDriver.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <memory>

// Day and month are padded to two digits: 5 January 2024 becomes 01/05/2024.
inline QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("MM/dd/yyyy"));
}

// The sales windows' company with what a real credit memo or return posting needs besides: the
// company's sales accounts, open periods for this year, the returned item in stock and customer figures.
class CreditReturnTest : public SalesTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because everything below writes to its database or replaces
        // settings of its own.
        SalesTest::SetUp();
        // These windows have bill-to boxes only.
        SalesLookups::setCustomerPick([](QWidget* w) {
            // The position in the list is the index of the text box: values[1], "Acme", goes to
            // txtFieldsCust(1). The loop below fills all eight, so the window has to have a box
            // for each index from 0 to 7.
            const QStringList values{QStringLiteral("C1"),
                                     QStringLiteral("Acme"),
                                     QStringLiteral("1 Main St"),
                                     QString(),
                                     QStringLiteral("Springfield"),
                                     QString(),
                                     QString(),
                                     QString()};
            for (int i = 0; i < 8; ++i)
                w->findChild<QLineEdit*>(QStringLiteral("txtFieldsCust(%1)").arg(i))->setText(values[i]);
            return true;
        });
        SalesPosting::setAccountCheck({});
        // Every account gets the same type and balance side, so tests can rely on the numbers here
        // but not on the kind of account. 4010 and 4020 are not used by the settings below, which
        // leaves them free to be picked on a line.
        for (const char* no : {"1200", "1400", "2300", "4000", "4010", "4020", "4100", "4300", "4400", "5000"})
            db().exec(QStringLiteral("INSERT INTO [GL Chart Of Accounts] ([GL COA Account No], [GL COA Account Name], [GL COA Asset Type], "
                                     "[GL COA Balance Type]) VALUES (?, ?, 'Other Asset', 'Debit')"),
                      {QString::fromLatin1(no), QStringLiteral("Account ") + QString::fromLatin1(no)});
        using C = CompanySettings::Col;
        // Returns have an account of their own, 4100, apart from sales at 4000, so the ledger
        // shows which of the two a posting used.
        const std::pair<QString, QVariant> settings[] = {
            {C::SalesARAcct, "1200"},      {C::SalesSalesAcct, "4000"},     {C::SalesDiscountAcct, "4400"},
            {C::SalesFreightAcct, "4300"}, {C::SalesInventoryAcct, "1400"}, {C::SalesCOGSAcct, "5000"},
            {C::SalesReturnAcct, "4100"},  {C::SalesAcctDefault, 0},        {C::GLPostByDate, 0},
        };
        for (const auto& [column, value] : settings)
            CompanySettings::write(db(), column, value);
        // The taxes owed go to the authorities' account.
        db().exec(QStringLiteral("UPDATE [SYS Tax] SET [SYS TAX Account] = '2300'"));
        // An empty list closes no month, so every period of the current year is open. A test that
        // needs a closed one calls setPeriods again with its month number.
        setPeriods({});
        // Price 10, average cost 4 and ten on hand are the figures that expected amounts are
        // worked out from: three widgets returned come to 30.00 at the sales price.
        db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description], [INV ITEM Unit], [INV ITEM Price], "
                                 "[INV ITEM Average Cost], [INV ITEM Qty On Hand], [INV ITEM Taxable YN]) VALUES ('WIDGET', 'Blue widget', "
                                 "'Each', ?, ?, 10, 1)"),
                  {QVariant::fromValue(usd(10)), QVariant::fromValue(usd(4))});
        // The three figures differ from each other, so a posting that changes the wrong column
        // shows up. There is no condition, so every customer in the table gets them.
        db().exec(QStringLiteral(
                      "UPDATE [AR Customer] SET [AR CUST Sales YTD] = ?, [AR CUST Sales Lifetime] = ?, [AR CUST Financial Period 1] = ?"),
                  {QVariant::fromValue(usd(500)), QVariant::fromValue(usd(900)), QVariant::fromValue(usd(300))});
        // The product names the sales account while the company names 4100 for returns, so a test
        // can tell which source a return line took its account from.
        product.salesAccount = QStringLiteral("4000");
    }
    void TearDown() override
    {
        // The window goes before the base is torn down, because it works on the data that the base
        // set up.
        UiDriver::discardWindow(form);
        // The posters are set on SalesPosting and not on this object, so one installed by a test
        // would otherwise still be there for the next.
        SalesPosting::setCreditMemoPoster({});
        SalesPosting::setReturnPoster({});
        SalesTest::TearDown();
    }

    // Monthly periods of this year, the given ones closed.
    void setPeriods(std::initializer_list<int> closed) { CompanyRows::setMonthlyPeriods(db(), QDate::currentDate().year(), closed); }

    // Has to come before the other window helpers, because they all work on the window kept in
    // form.
    template <class F> F* open() { return UiDriver::openWindow<F>(form); }
    QPushButton* button(const QString& name) { return form->button(name); }
    QString text(const QString& name) { return UiDriver::textOf(form.get(), name); }
    // A failed assertion leaves only this helper, not the test that called it, so the steps after
    // the call still run.
    void setText(const QString& name, const QString& t) { ASSERT_TRUE(UiDriver::setText(form.get(), name, t)) << name.toStdString(); }
    // The cast is not checked at run time, so it holds only for windows whose grid is backed by a
    // RecordsetModel.
    RecordsetModel* lines() { return static_cast<RecordsetModel*>(form->grid()->model()); }
    int shownDocument() { return text(QStringLiteral("txtFields(2)")).toInt(); }
    Money customerMoney(const QString& column)
    {
        // A column name cannot be bound as a parameter, so it is put into the statement as text.
        // Pass only fixed column names.
        return Money::fromVariant(
            db().scalar(QStringLiteral("SELECT [%1] FROM [AR Customer] WHERE [AR CUST Customer ID] = 'C1'").arg(column)));
    }
    QStringList ledgerLines() { return CompanyRows::ledgerLines(db()); }
    // Everything a posting may write, to compare before and after one that must change nothing.
    QStringList postingTrace(int doc)
    {
        // The values are added in a fixed order, so two traces of the same document can be
        // compared as whole lists, and the first differing position tells what was changed.
        QStringList out = ledgerLines();
        out << QString::number(count(QStringLiteral("GL Transaction"))) << QString::number(count(QStringLiteral("AR Payment Header")));
        for (const char* c : {"AR CUST Sales YTD", "AR CUST Sales Lifetime", "AR CUST Financial Period 1"})
            out << customerMoney(QString::fromLatin1(c)).toPlainString(2);
        out << db().scalar(QStringLiteral("SELECT [INV ITEM Qty On Hand] FROM [INV Items] WHERE [INV ITEM Id] = 'WIDGET'")).toString();
        // Only the header of the given document is read, while the ledger, customer and stock
        // figures above do not depend on it.
        const QSqlRecord h = db().recordOf(QStringLiteral("SELECT * FROM [AR Sales] WHERE [AR SALE Document #] = ?"), {doc});
        for (const char* c : {"AR SALE Posted YN", "AR SALE Next Recur", "AR SALE Total", "AR SALE Subtotal"})
            out << h.value(QString::fromLatin1(c)).toString();
        return out;
    }

    // A new document of the window open in Add: the customer picked (which brings its defaults) and saved.
    void pickAndSave()
    {
        UiDriver::click(button(QStringLiteral("cmdLookupAdd")));
        // Not every window has this box. Where it exists it is given a date three days from today,
        // so the value does not go stale as the calendar moves on.
        if (form->control(QStringLiteral("txtFields(20)")))
            setText(QStringLiteral("txtFields(20)"), dateText(QDate::currentDate().addDays(3)));
        UiDriver::click(button(QStringLiteral("cmdAdd")));
        // Being back in Browsing shows that the save went through. Lines are added only after
        // this.
        ASSERT_EQ(form->state(), DocumentForm::State::Browsing);
    }
    // A credit memo line: its account, as the pick list writes it, and its amount.
    void addCreditLine(const QString& account, const QString& amount)
    {
        RecordsetModel* m = lines();
        // New lines are entered in the grid's last row, so the row is worked out afresh for each
        // line.
        const int row = m->rowCount() - 1;
        ASSERT_TRUE(m->setData(m->index(row, 0), account));
        ASSERT_TRUE(m->setData(m->index(row, 2), amount));
    }
    // A return line of `qty` widgets through the item pick list.
    void addReturnLine(double qty)
    {
        RecordsetModel* m = lines();
        const int row = m->rowCount() - 1;
        m->pressButton(m->index(row, 0));
        // Pressing the button must already have filled in the item. Checking it here keeps a
        // failed pick from looking like a wrong quantity later on.
        ASSERT_EQ(m->index(row, 0).data().toString(), QStringLiteral("WIDGET"));
        ASSERT_TRUE(m->setData(m->index(row, 2), QString::number(qty)));
    }

    // Owns the open window. The helpers above read it without a check, and TearDown discards it.
    std::unique_ptr<SalesDocumentForm> form;
};
