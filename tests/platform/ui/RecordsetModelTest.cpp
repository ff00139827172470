// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/RecordsetModel.h"
#include "UiSampleTables.h"
#include "platform/db/Recordset.h"
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// Fails the test on any complaint of QAbstractItemModelTester about the model's protocol.
class ModelProtocolCheck {
public:
    // A Qt message handler is a plain function pointer, so the lambda cannot capture this object
    // and writes to a static list. Only one check may therefore be alive at a time. The handler
    // goes in before the tester is made, because the tester already examines the model as it is
    // constructed.
    explicit ModelProtocolCheck(QAbstractItemModel* model)
    {
        // The static list outlives each check, so complaints of an earlier test are dropped first.
        complaints().clear();
        // Messages of other categories are not passed on while this handler is in place. The
        // category may be null and is tested before it is read.
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& context, const QString& text) {
            if (context.category && QByteArray(context.category).startsWith("qt.modeltest"))
                complaints() << text;
        });
        // In Warning mode the tester logs each complaint under qt.modeltest and goes on, where
        // Fatal would end the whole test program at the first.
        tester_ = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    // The order matters: the tester goes first so that it can log nothing more, then the former
    // handler returns, and only then are the complaints reported. ADD_FAILURE does not leave the
    // function, so all of them are listed.
    ~ModelProtocolCheck()
    {
        tester_.reset();
        qInstallMessageHandler(previous_);
        for (const QString& c : std::as_const(complaints()))
            ADD_FAILURE() << "Model protocol: " << c.toStdString();
    }

private:
    static QStringList& complaints()
    {
        static QStringList c;
        return c;
    }
    QtMessageHandler previous_ = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

} // namespace

// Three known rows are shown through a model with four columns: plain text, money, a date with a
// button, and a read-only ID. The tests drive the model, the recordset or an attached grid and
// check that the other two follow. Model rows count from 0 and recordset positions from 1, so row
// 1 of the grid is position 2.
class RecordsetModelTest : public UiCompanyTest {
protected:
    void SetUp() override
    {
        UiCompanyTest::SetUp();
        // Amounts are given in ten-thousandths: 12345000 is $1,234.50, 50000 is $5.00 and -10000
        // is -$1.00. Sorted by name, alpha, beta and gamma are rows 0, 1 and 2.
        addSample(QStringLiteral("alpha"), 12345000);
        addSample(QStringLiteral("beta"), 50000);
        addSample(QStringLiteral("gamma"), -10000);
        rs = std::make_unique<Recordset>(db());
        rs->open(options());
        // Each column gives its heading, its field, its format, whether it is read-only and
        // whether its cells have a button.
        model.setColumns({{QStringLiteral("Name"), QStringLiteral("UI Name"), {}, false, false},
                          {QStringLiteral("Amount"), QStringLiteral("UI Amount"), "currency", false, false},
                          {QStringLiteral("Date"), QStringLiteral("UI Date"), "shortdate", false, true},
                          {QStringLiteral("ID"), QStringLiteral("UI ID"), {}, true, false}});
        model.setRecordset(rs.get());
    }
    static Recordset::Options options()
    {
        Recordset::Options o;
        o.source = QStringLiteral("SELECT * FROM [UI Sample] ORDER BY [UI Name]");
        o.updateTable = QStringLiteral("UI Sample");
        return o;
    }
    QString cell(int row, int column) const { return model.data(model.index(row, column)).toString(); }

    // Declared before the model, so that the model is destroyed first, while the recordset it
    // points to still exists.
    std::unique_ptr<Recordset> rs;
    RecordsetModel model;
};

TEST_P(RecordsetModelTest, ShowsTheRowsInTheirColumnFormats)
{
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Amount");
    EXPECT_EQ(cell(0, 0), "alpha");
    EXPECT_EQ(cell(0, 1), "$1,234.50");
    EXPECT_EQ(cell(2, 1), "-$1.00");
    // The sample rows are added without a date, and an empty date shows as empty text.
    EXPECT_EQ(cell(1, 2), "");
    EXPECT_TRUE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(model.flags(model.index(0, 3)).testFlag(Qt::ItemIsEditable)); // read-only column
    EXPECT_TRUE(model.data(model.index(0, 2), RecordsetModel::HasButtonRole).toBool());

    // Only the trailing new row is added by AddNew; a read-only recordset has none.
    model.setAllowAddNew(true);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_TRUE(model.isNewRow(3));
    EXPECT_EQ(model.headerData(3, Qt::Vertical).toString(), "*");
    Recordset readOnly(db());
    readOnly.open(QStringLiteral("SELECT * FROM [UI Sample]"), Recordset::Lock::ReadOnly);
    model.setRecordset(&readOnly);
    // Adding is still allowed from above, so three rows and no fourth show that the recordset's
    // lock has the last word.
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsEditable));
}

// A figure computed in the query comes back with more decimals than money holds (as text on a numeric
// backend, or as a text literal): the money column shows the amount it stands for.
TEST_P(RecordsetModelTest, ComputedFiguresWithManyDecimalsShowAsTheirAmount)
{
    Recordset figures(db());
    // The column holds ten-thousandths, so the first figure is 12345000 * 0.00000123456 = 15.24064
    // and shows as $15.24. The typed 12.345678 is rounded up to $12.35; cutting it off would give
    // $12.34.
    figures.open(QStringLiteral("SELECT [UI Amount] * 0.00000123456 AS Figure, '12.345678' AS Typed FROM [UI Sample] "
                                "WHERE [UI Name] = 'alpha'"),
                 Recordset::Lock::ReadOnly);
    RecordsetModel shown;
    shown.setColumns({{QStringLiteral("Figure"), QStringLiteral("Figure"), "currency", true, false},
                      {QStringLiteral("Typed"), QStringLiteral("Typed"), "currency", true, false}});
    shown.setRecordset(&figures);
    ASSERT_EQ(shown.rowCount(), 1);
    EXPECT_EQ(shown.data(shown.index(0, 0)).toString(), "$15.24");
    EXPECT_EQ(shown.data(shown.index(0, 1)).toString(), "$12.35");
}

TEST_P(RecordsetModelTest, TypingInTheNewRowAddsARecord)
{
    ModelProtocolCheck protocol(&model);
    QTableView view;
    model.setAllowAddNew(true);
    // Attaching ties the grid's current cell to the recordset's position; the record is saved
    // further down by moving that cell away.
    model.attach(&view);
    QSignalSpy added(&model, &RecordsetModel::addNewStarted);
    QSignalSpy updated(&model, &RecordsetModel::cellUpdated);

    view.setCurrentIndex(model.index(3, 0));
    // Leaving the new row empty starts nothing.
    EXPECT_FALSE(model.setData(model.index(3, 0), QString()));
    EXPECT_EQ(rs->recordCount(), 3);

    // The first text typed starts the record, and row 3 turns from the new row into that record.
    // The grid must stay on it while a fresh new row appears below as row 4.
    ASSERT_TRUE(model.setData(model.index(3, 0), QStringLiteral("delta")));
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::Add);
    EXPECT_EQ(model.rowCount(), 5); // the record, and a new row under it
    EXPECT_EQ(view.currentIndex().row(), 3);
    EXPECT_TRUE(model.isNewRow(4));
    ASSERT_TRUE(model.setData(model.index(3, 1), QStringLiteral("$5.25")));
    EXPECT_EQ(added.count(), 1);
    // One update for the name and one for the amount, while the record itself was started only
    // once.
    EXPECT_EQ(updated.count(), 2);
    EXPECT_EQ(cell(3, 1), "$5.25");
    EXPECT_EQ(countOf(), 3); // pending until the row is left

    // Leaving row 3 is what writes the record: the count in the database goes from 3 to 4 only
    // now.
    view.setCurrentIndex(model.index(0, 0));
    EXPECT_EQ(rs->absolutePosition(), 1);
    EXPECT_EQ(countOf(), 4);
    // $5.25 is 52500 ten-thousandths.
    EXPECT_EQ(stored(QStringLiteral("UI Amount"), QStringLiteral("delta")).toLongLong(), 52500);

    // Typing into an existing row changes it; stepping onto the new row saves it.
    ASSERT_TRUE(model.setData(model.index(1, 0), QStringLiteral("beta 2")));
    // Writing to a cell of another row first moves the recordset there, here from position 1 to 2.
    EXPECT_EQ(rs->absolutePosition(), 2);
    view.setCurrentIndex(model.index(model.newRow(), 0));
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::None);
    EXPECT_EQ(countOf(), 4);
    // The amount of beta is found under its new name, so the record was changed and not added
    // again.
    EXPECT_EQ(stored(QStringLiteral("UI Amount"), QStringLiteral("beta 2")).toLongLong(), 50000);
}

TEST_P(RecordsetModelTest, CancellingTheNewRowRemovesIt)
{
    ModelProtocolCheck protocol(&model);
    model.setAllowAddNew(true);
    ASSERT_TRUE(model.setData(model.index(3, 0), QStringLiteral("never")));
    // Cancelled on the recordset, not through the model, which has to notice by itself that the
    // row is gone and tell its views in the proper order; the protocol check watches this.
    rs->cancelUpdate();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_TRUE(model.isNewRow(3));
    rs->requery();
    rs->sort(QStringLiteral("UI Amount"));
    // Gamma has the lowest amount, -$1.00, and comes first; by name it would be last.
    EXPECT_EQ(cell(0, 0), "gamma");
    EXPECT_EQ(countOf(), 3);
}

TEST_P(RecordsetModelTest, DeleteAsksTheHookFirst)
{
    ModelProtocolCheck protocol(&model);
    QTableView view;
    model.attach(&view);
    model.setAllowDelete(true);
    int askedFor = -1;
    bool cancel = true;
    // Returning true from the hook cancels the delete. It is given the model's row, so position 2
    // arrives as 1.
    model.setBeforeDelete([&](int row) {
        askedFor = row;
        return cancel;
    });
    rs->setAbsolutePosition(2);

    EXPECT_FALSE(model.deleteCurrentRow());
    EXPECT_EQ(askedFor, 1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(countOf(), 3);

    // The Delete key does the same; agreed to, the row goes and the next takes its place.
    cancel = false;
    view.setFocus();
    UiDriver::press(&view, Qt::Key_Delete);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(countOf(), 2);
    EXPECT_FALSE(stored(QStringLiteral("UI ID"), QStringLiteral("beta")).isValid());
    // Gamma moves up from position 3 into the gap, so the position stays 2 while the record under
    // it changes.
    EXPECT_EQ(rs->absolutePosition(), 2);
    EXPECT_EQ(rs->text(QStringLiteral("UI Name")), "gamma");
    EXPECT_EQ(view.currentIndex().row(), 1);

    // Deleting the last row leaves the new last row current.
    EXPECT_TRUE(model.deleteCurrentRow());
    EXPECT_EQ(rs->text(QStringLiteral("UI Name")), "alpha");
    EXPECT_EQ(view.currentIndex().row(), 0);
}

TEST_P(RecordsetModelTest, CurrentRowFollowsTheRecordsetAndTheGrid)
{
    QTableView view;
    model.attach(&view);
    QSignalSpy moved(&model, &RecordsetModel::currentCellChanged);
    EXPECT_EQ(view.currentIndex().row(), 0);

    rs->moveLast();
    EXPECT_EQ(view.currentIndex().row(), 2);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(2, {}));
    view.setCurrentIndex(model.index(1, 1));
    EXPECT_EQ(rs->absolutePosition(), 2);
    // The number of signals is left open, as one move may report more than once; only the last,
    // holding row and column, has to name the cell arrived at.
    EXPECT_GE(moved.count(), 1);
    EXPECT_EQ(moved.last()[0].toInt(), 1);
    EXPECT_EQ(moved.last()[1].toInt(), 1);

    // A click on a cell of another row moves the recordset there too.
    view.resize(400, 200);
    // The grid has to be shown with a size before visualRect gives a place that can be clicked.
    // The click goes to the viewport, which is where an item view receives its mouse events.
    view.show();
    const QRect r = view.visualRect(model.index(2, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(rs->absolutePosition(), 3);

    // Another recordset (the lines of another document) starts on its own current row.
    Recordset other(db());
    other.open(options());
    // Moved before the model is given this recordset, so that landing on row 2 shows its position
    // is taken over and not reset to the first row.
    other.moveLast();
    model.setRecordset(&other);
    EXPECT_EQ(view.currentIndex().row(), 2);
    other.moveFirst();
    EXPECT_EQ(view.currentIndex().row(), 0);
    rs->moveFirst(); // no longer shown: the grid stays
    EXPECT_EQ(view.currentIndex().row(), 0);
}

TEST_P(RecordsetModelTest, AMoveTheRecordsetRefusesKeepsTheGridOnTheRow)
{
    QTableView view;
    model.attach(&view);
    QSignalSpy errors(&model, &RecordsetModel::error);
    // Setting show to false keeps the message from appearing. This works because the lambda is
    // called directly, so the value is in place before the emit returns.
    QObject::connect(&model, &RecordsetModel::error, [](int, const QString&, bool* show) { *show = false; });

    // Typing the duplicate succeeds, since the name is refused only when the record is written,
    // and that happens on leaving the row.
    ASSERT_TRUE(model.setData(model.index(0, 0), QStringLiteral("beta"))); // a duplicate name
    view.setCurrentIndex(model.index(2, 0));
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors[0][0].toInt(), int(RecordsetModel::WriteFailed));
    EXPECT_EQ(rs->absolutePosition(), 1);
    EXPECT_EQ(view.currentIndex().row(), 0);
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::InProgress);
    // The selection is looked at only after queued work has run, so that the state that lasts is
    // tested and not a passing one.
    UiDriver::processDeferredDeletes();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.selectionModel()->isRowSelected(0, {}));
}

TEST_P(RecordsetModelTest, BadCellTextAndUnsilencedErrorsAreShown)
{
    // The messages are expected in the order of the texts typed below. 0.005 is refused although
    // it would fit the stored unit as 50, and "12,34" is not taken for 1234 or 12.34.
    MessageScript messages;
    // A number cell says what a number box says, naming its column; nothing is written.
    messages.expect(QStringLiteral("The number [abc] in \"Amount\" is not a valid number."), {});
    messages.expect(QStringLiteral("The number [0.005] in \"Amount\" has more decimals than an amount can hold (two)."), {});
    messages.expect(QStringLiteral("The number [12,34] in \"Amount\" is not a valid number."), {});
    QSignalSpy errors(&model, &RecordsetModel::error);
    for (const char* typed : {"abc", "0.005", "12,34"})
        EXPECT_FALSE(model.setData(model.index(0, 1), QString::fromLatin1(typed))) << typed;
    // No slot turns show off here, so each refusal is both signalled and shown.
    ASSERT_EQ(errors.count(), 3);
    EXPECT_EQ(errors[0][0].toInt(), int(RecordsetModel::InvalidValue));
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::None);
    EXPECT_EQ(rs->money(QStringLiteral("UI Amount")).units(), 12345000);
}

// Text typed into a cell and refused stays there for correcting, as a box keeps it: the cell opens
// again holding it, and nothing is written.
TEST_P(RecordsetModelTest, ARefusedCellKeepsWhatWasTyped)
{
    QTableView view;
    model.attach(&view);
    view.resize(600, 300);
    ASSERT_TRUE(UiDriver::showActive(&view));
    const QModelIndex cell = model.index(0, 1);
    view.setCurrentIndex(cell);
    view.edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(view.indexWidget(cell));
    ASSERT_TRUE(editor);
    // The editor opens with the cell's present text; selecting it makes the typed keys replace it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("12,34"));
    {
        MessageScript messages;
        messages.expect(QStringLiteral("The number [12,34] in \"Amount\" is not a valid number."), {});
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    // Asked for afresh, because Return ended the first editing and the old pointer may no longer
    // be used.
    auto* again = qobject_cast<QLineEdit*>(view.indexWidget(cell));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text(), QStringLiteral("12,34"));
    EXPECT_EQ(view.currentIndex(), cell);
    EXPECT_EQ(rs->money(QStringLiteral("UI Amount")).units(), 12345000);
}

TEST_P(RecordsetModelTest, CellButtonsReportTheirCell)
{
    QTableView view;
    model.attach(&view);
    QSignalSpy buttons(&model, &RecordsetModel::buttonClicked);
    rs->setAbsolutePosition(2);
    view.setCurrentIndex(model.index(1, 2));
    // F4 presses the button of the current cell. The signal carries its row and column, here 1 and
    // 2, the date column being the only one with a button.
    UiDriver::press(&view, Qt::Key_F4);
    ASSERT_EQ(buttons.count(), 1);
    EXPECT_EQ(buttons[0][0].toInt(), 1);
    EXPECT_EQ(buttons[0][1].toInt(), 2);

    model.pressButton(model.index(1, 0)); // a column without a button
    EXPECT_EQ(buttons.count(), 1);
}

TEST_P(RecordsetModelTest, ServesTenThousandRows)
{
    // Adding 100000 gives every number six digits, so the names sort as text in the order of their
    // numbers, and "row" sorts after "gamma". The last row is therefore at index 10002 with i =
    // 10000: its name is "row 110000" and its amount 10000 * 100 = 1000000 ten-thousandths, or
    // $100.00.
    db().exec(QStringLiteral("INSERT INTO [UI Sample] ([UI Name], [UI Amount]) "
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                             "SELECT 'row ' || CAST(i + 100000 AS VARCHAR(10)), i * 100 FROM n"));
    // The rows went straight into the table, so the recordset has to fetch them before the model
    // can count them.
    rs->requery();
    EXPECT_EQ(model.rowCount(), 10003);
    EXPECT_EQ(cell(10002, 0), "row 110000");
    EXPECT_EQ(cell(10002, 1), "$100.00");
    rs->moveLast();
    EXPECT_EQ(rs->text(QStringLiteral("UI Name")), "row 110000");
}

TORVIK_ON_EVERY_BACKEND(RecordsetModelTest);
