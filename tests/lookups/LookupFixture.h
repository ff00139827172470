// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "lookups/PickList.h"
#include "platform/db/Database.h"
#include "support/CompanyRows.h"
#include "support/MessageScript.h"
#include "support/TestCompany.h"
#include "support/UiDriver.h"

#include <QDate>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

// A company with the lists the pick lists read. Tables that the schema does not have yet are made here
// with the columns the pick lists use.
class LookupTest : public CompanyTest {
protected:
    // The base set-up runs first because the ensureTable calls work through db(). A derived
    // fixture calls this SetUp before adding rows, since its rows may go into the tables made
    // here.
    void SetUp() override
    {
        CompanyTest::SetUp();
        ensureTable(QStringLiteral("BANK Accounts"),
                    QStringLiteral("CREATE TABLE [BANK Accounts] ([BANK ACCT ID] VARCHAR(20) NOT NULL PRIMARY KEY, "
                                   "[BANK ACCT Name] VARCHAR(50))"));
        ensureTable(QStringLiteral("BANK Transaction"),
                    QStringLiteral("CREATE TABLE [BANK Transaction] ([BANK TRANS ID] INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "[BANK TRANS Ext Document No] VARCHAR(30), [BANK TRANS Type] VARCHAR(30), "
                                   "[BANK TRANS Date] DATE, [BANK TRANS Reference] VARCHAR(50))"));
        ensureTable(QStringLiteral("INV Items"),
                    QStringLiteral("CREATE TABLE [INV Items] ([INV ITEM Id] VARCHAR(30) NOT NULL PRIMARY KEY, "
                                   "[INV ITEM Description] VARCHAR(50), [INV ITEM Qty On Hand] DOUBLE PRECISION, "
                                   "[INV ITEM Type] VARCHAR(30))"));
        // PROJ Description has room for what addProject derives: a name of the full 30 characters
        // plus " work" takes 35 of its 50.
        ensureTable(QStringLiteral("PROJ Projects"),
                    QStringLiteral("CREATE TABLE [PROJ Projects] ([PROJ ID] VARCHAR(8) NOT NULL PRIMARY KEY, "
                                   "[PROJ Name] VARCHAR(30), [PROJ Description] VARCHAR(50))"));
    }

    // Creates a table only when no relation of that name exists, so a table the schema already has
    // keeps its own columns and is not compared with the DDL. The name must be the one used inside
    // the DDL; nothing here checks that.
    void ensureTable(const QString& name, const QString& ddl)
    {
        if (!db().relationExists(name))
            db().execDdl(ddl);
    }

    void addAccount(const QString& no, const QString& name, const QString& type) { CompanyRows::addAccount(db(), no, name, type); }
    void addBank(const QString& id, const QString& name)
    {
        db().exec(QStringLiteral("INSERT INTO [BANK Accounts] ([BANK ACCT ID], [BANK ACCT Name]) VALUES (?, ?)"), {id, name});
    }
    void addCard(const QString& name, const QString& holder, const QString& number)
    {
        db().exec(QStringLiteral("INSERT INTO [LIST Credit Cards] ([LIST CC Name], [LIST CC Cardholder], [LIST CC Card No]) "
                                 "VALUES (?, ?, ?)"),
                  {name, holder, number});
    }
    // Returns the number the database gave the new row, read back by the RETURNING clause of the
    // insert itself.
    qlonglong addEntry(const QString& doc, const QString& type, const QDate& date, const QString& reference)
    {
        return db()
            .insertReturning(QStringLiteral("INSERT INTO [GL Transaction] ([GL TRANS Document #], [GL TRANS Type], "
                                            "[GL TRANS Date], [GL TRANS Reference]) VALUES (?, ?, ?, ?) "
                                            "RETURNING [GL TRANS Number]"),
                             {doc, type, date, reference})
            .toLongLong();
    }
    void addEmployee(const QString& id, const QString& name, const QString& city)
    {
        db().exec(QStringLiteral("INSERT INTO [EMP Employees] ([EMP ID], [EMP Name], [EMP City], [EMP Phone]) VALUES (?, ?, ?, ?)"),
                  {id, name, city, QStringLiteral("555-0100")});
    }
    void addItem(const QString& id, const QString& description, double qty, const QString& type)
    {
        db().exec(QStringLiteral("INSERT INTO [INV Items] ([INV ITEM Id], [INV ITEM Description], [INV ITEM Qty On Hand], "
                                 "[INV ITEM Type]) VALUES (?, ?, ?, ?)"),
                  {id, description, qty, type});
    }
    void addProject(const QString& id, const QString& name)
    {
        db().exec(QStringLiteral("INSERT INTO [PROJ Projects] ([PROJ ID], [PROJ Name], [PROJ Description]) VALUES (?, ?, ?)"),
                  {id, name, name + QStringLiteral(" work")});
    }

public:
    // Loads a pick list and shows it (not modally) so that it can be clicked and typed into.
    static void open(PickList& list)
    {
        // load() runs here, so a list that is set up through openStandard, OpenFind or
        // OpenLookupForm must have had that call before. show() returns at once, which leaves the
        // test free to drive the window.
        list.load();
        list.show();
    }
    static QTableView* gridOf(PickList& list) { return UiDriver::child<QTableView>(&list, QStringLiteral("grdDataGrid")); }
    static void clickRow(PickList& list, int row)
    {
        QTableView* grid = gridOf(list);
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the grid itself. The row counts from 0 in the order now shown and means another record
        // after a sort.
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    static void doubleClickRow(PickList& list, int row)
    {
        QTableView* grid = gridOf(list);
        // In a list without rows the index has no cell and the rectangle is empty, so the
        // double-click lands on no row. The empty-list tests rely on this.
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    // Replaces what the box holds, so finds can follow one another: "10" after "1" searches for
    // "10", not "110".
    static void find(PickList& list, const QString& text)
    {
        UiDriver::typeInto(&list, QStringLiteral("txtFieldFind"), text, UiDriver::Typing::Replace);
    }
    // The displayed text of column 0 of each highlighted row.
    static QStringList highlighted(PickList& list, int column = 0)
    {
        QStringList out;
        QAbstractItemModel* m = gridOf(list)->model();
        for (int r : list.highlightedRows())
            out << m->index(r, column).data().toString();
        return out;
    }
    static QString currentText(PickList& list, int column = 0)
    {
        // The position comes from the recordset behind the list, not from the grid's current
        // index, and is used as a grid row, so both must number their rows alike. An empty result
        // can mean no recordset, no current row or a blank cell.
        Recordset* rs = list.list();
        if (!rs || rs->currentRow() < 0)
            return {};
        return gridOf(list)->model()->index(rs->currentRow(), column).data().toString();
    }
    static int rowOf(PickList& list, const QString& column0Text)
    {
        QAbstractItemModel* m = gridOf(list)->model();
        // Compares the whole text, case included, so "1000" does not stop at "10001". The first of
        // several equal rows wins.
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == column0Text)
                return r;
        // ADD_FAILURE marks the test as failed but lets it go on, so the caller still receives -1.
        ADD_FAILURE() << "No row " << column0Text.toStdString();
        return -1;
    }
};

// A stand-in for an opener: a form of the given name holding the boxes, labels and line grid that the
// openers' targets name, plus others that must stay untouched.
class StandInOpener : public QWidget {
public:
    explicit StandInOpener(const QString& formName)
    {
        setObjectName(formName);
        // Object names are compared with case: "txtfields(0)" here and "txtFields(0)" from the
        // loop below are two boxes, and a write to the wrong one shows up in written().
        QStringList boxes{QStringLiteral("txtFields"),   QStringLiteral("txtFieldsLookup"), QStringLiteral("txtfieldSubID"),
                          QStringLiteral("txtfieldQty"), QStringLiteral("Text1"),           QStringLiteral("txtfields(0)")};
        for (int i = 0; i <= 40; ++i)
            boxes << QStringLiteral("txtFields(%1)").arg(i);
        boxes << QStringLiteral("txtFields(100)");
        for (int i = 0; i <= 22; ++i)
            boxes << QStringLiteral("txtPyrllItems(%1)").arg(i);
        for (const QString& name : boxes) {
            auto* box = new QLineEdit(this);
            box->setObjectName(name);
        }
        for (const QString& name : {QStringLiteral("lblAccts"), QStringLiteral("lblNameBank"), QStringLiteral("lblEmp"),
                                    QStringLiteral("lblLabels(27)"), QStringLiteral("lblLabels(28)"), QStringLiteral("lblLabels(29)")}) {
            auto* label = new QLabel(this);
            label->setObjectName(name);
        }
        // Each cell starts with a text of its own, such as "r1c4", so that written() can tell a
        // changed cell without keeping a copy.
        lines = new QStandardItemModel(3, 10, this);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 10; ++c)
                lines->setItem(r, c, new QStandardItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
        grid = new QTableView(this);
        grid->setObjectName(QStringLiteral("grdDataGrid"));
        grid->setModel(lines);
        // The middle row is current, so a write that wrongly goes to the first or the last line is
        // reported under another row number.
        grid->setCurrentIndex(lines->index(1, 0)); // the line being filled
    }

    // Every control whose text is not what it was made with: name -> text. Grid cells as "grdDataGrid[r,c]".
    QMap<QString, QString> written() const
    {
        QMap<QString, QString> out;
        for (auto* box : findChildren<QLineEdit*>())
            if (!box->text().isEmpty())
                out[box->objectName()] = box->text();
        for (auto* label : findChildren<QLabel*>())
            if (!label->text().isEmpty())
                out[label->objectName()] = label->text();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 10; ++c) {
                const QString t = lines->index(r, c).data().toString();
                // Must repeat the constructor's pattern and its 3 by 10 size. If cell (1,4) now
                // holds "E001", the map gets "grdDataGrid[1,4]" -> "E001"; a cell rewritten with
                // its own starting text goes unnoticed.
                if (t != QStringLiteral("r%1c%2").arg(r).arg(c))
                    out[QStringLiteral("grdDataGrid[%1,%2]").arg(r).arg(c)] = t;
            }
        return out;
    }

    // Owned by this widget through its parent, since QTableView::setModel does not take ownership
    // of a model.
    QStandardItemModel* lines = nullptr;
    QTableView* grid = nullptr;
};
