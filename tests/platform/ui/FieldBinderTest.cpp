// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/FieldBinder.h"
#include "UiSampleTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Money.h"
#include "platform/db/Recordset.h"
#include "platform/ui/TextLimit.h"
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using UiDriver::Typing;

class FieldBinderTest : public UiCompanyTest {
protected:
    void SetUp() override
    {
        UiCompanyTest::SetUp();
        addSample(QStringLiteral("first"), 100000);
        addSample(QStringLiteral("second"), 250000);
        rs = std::make_unique<Recordset>(db());
        rs->open(tableOptions());
    }
    Recordset::Options tableOptions() const
    {
        Recordset::Options o;
        o.source = QStringLiteral("SELECT * FROM [UI Sample] ORDER BY [UI ID]");
        o.updateTable = QStringLiteral("UI Sample");
        return o;
    }
    void openTable() { rs->open(tableOptions()); }

    std::unique_ptr<Recordset> rs;
    FieldBinder binder;
};

TEST_P(FieldBinderTest, TypedAmountIsStoredExactlyAndShownAsMoney)
{
    openTable();
    QLineEdit amount;
    binder.setRecordset(rs.get());
    binder.bind(&amount, QStringLiteral("UI Amount"), "currency");
    EXPECT_EQ(amount.text(), "$10.00");

    UiDriver::typeInto(&amount, QStringLiteral("$1,234.50"), Typing::Replace);
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::InProgress);
    EXPECT_EQ(rs->money(QStringLiteral("UI Amount")).units(), 12345000);
    rs->update();
    EXPECT_EQ(stored(QStringLiteral("UI Amount"), QStringLiteral("first")).toLongLong(), 12345000);

    // A plain number is shown in the money format once the box is left.
    UiDriver::typeInto(&amount, QStringLiteral("99.5"), Typing::Replace);
    EXPECT_EQ(amount.text(), "99.5");
    UiDriver::leave(&amount);
    EXPECT_EQ(amount.text(), "$99.50");
    EXPECT_EQ(rs->money(QStringLiteral("UI Amount")).units(), 995000);
}

TEST_P(FieldBinderTest, AMoneyBoxIsFormattedWhenLeftNotWhileTyped)
{
    // A window that writes another field at each keystroke (a price that follows the amount) makes the
    // row show itself again: the box being typed into keeps what was typed, the cursor where it was.
    openTable();
    QLineEdit amount, rate;
    binder.setRecordset(rs.get());
    binder.bind(&amount, QStringLiteral("UI Amount"), "currency");
    binder.bind(&rate, QStringLiteral("UI Rate"));
    QObject::connect(&amount, &QLineEdit::textEdited, [&] { rs->setValue(QStringLiteral("UI Rate"), amount.text().size()); });

    UiDriver::typeInto(&amount, QStringLiteral("12"), Typing::Replace);
    EXPECT_EQ(amount.text(), "12");
    EXPECT_EQ(rate.text(), "2");
    EXPECT_EQ(rs->money(QStringLiteral("UI Amount")).units(), 120000);
    UiDriver::typeInto(&amount, QStringLiteral(".5"));
    EXPECT_EQ(amount.text(), "12.5");
    UiDriver::leave(&amount);
    EXPECT_EQ(amount.text(), "$12.50");
    EXPECT_EQ(rs->money(QStringLiteral("UI Amount")).units(), 125000);

    // A value the program writes into the box itself is still shown at once.
    UiDriver::typeInto(&amount, QStringLiteral("7"), Typing::Replace);
    rs->setValue(QStringLiteral("UI Amount"), QVariant::fromValue(Money::fromWhole(3)));
    EXPECT_EQ(amount.text(), "$3.00");
}

TEST_P(FieldBinderTest, TypedDateRoundTrips)
{
    openTable();
    QLineEdit date;
    binder.setRecordset(rs.get());
    binder.bind(&date, QStringLiteral("UI Date"), "shortdate");
    EXPECT_EQ(date.text(), "");

    UiDriver::typeInto(&date, QStringLiteral("12/15/2026"));
    EXPECT_EQ(rs->date(QStringLiteral("UI Date")), QDate(2026, 12, 15));
    rs->update();
    EXPECT_EQ(DbValue::toDate(stored(QStringLiteral("UI Date"), QStringLiteral("first"))), QDate(2026, 12, 15));

    rs->moveNext();
    EXPECT_EQ(date.text(), "");
    rs->movePrevious();
    EXPECT_EQ(date.text(), "12/15/2026");
}

TEST_P(FieldBinderTest, TextThatIsNoValueStaysInTheBoxAndIsNeverWritten)
{
    openTable();
    QLineEdit date;
    QLineEdit amount;
    binder.setRecordset(rs.get());
    binder.bind(&date, QStringLiteral("UI Date"), "shortdate");
    binder.bind(&amount, QStringLiteral("UI Amount"), "currency");
    QSignalSpy invalid(&binder, &FieldBinder::invalidInput);

    // On the way to this text the box read "12/15/20", a date: it must not stay behind.
    UiDriver::typeInto(&date, QStringLiteral("12/15/202"));
    EXPECT_EQ(date.text(), "12/15/202");
    EXPECT_TRUE(rs->value(QStringLiteral("UI Date")).isNull());
    {
        MessageScript script;
        script.expect(QStringLiteral("The date [12/15/202] is not a valid date."), QStringLiteral("Error"), Messages::Icon::Critical,
                      Messages::Buttons::Ok);
        UiDriver::leave(&date);
    }
    ASSERT_EQ(invalid.count(), 1);
    EXPECT_EQ(invalid[0][1].toString(), "UI Date");
    EXPECT_EQ(invalid[0][2].toString(), "12/15/202");
    EXPECT_EQ(date.text(), "12/15/202");

    UiDriver::typeInto(&amount, QStringLiteral("abc"), Typing::Replace);
    EXPECT_EQ(rs->money(QStringLiteral("UI Amount")).units(), 100000);
    EXPECT_FALSE(binder.validate());
    EXPECT_EQ(binder.invalidBoxes().size(), 2);

    // A change the program makes elsewhere in the row keeps what the user typed.
    rs->setValue(QStringLiteral("UI Note"), QStringLiteral("x"));
    EXPECT_EQ(amount.text(), "abc");
    // Cancelling the row shows it as stored again.
    rs->cancelUpdate();
    EXPECT_EQ(amount.text(), "$10.00");
    EXPECT_EQ(date.text(), "");
    EXPECT_TRUE(binder.validate());
}

TEST_P(FieldBinderTest, LineEditsTakeTheColumnSizeAsMaximumLength)
{
    QLineEdit name, note, amount;
    binder.setRecordset(rs.get());
    binder.bind(&name, QStringLiteral("UI Name"));
    binder.bind(&note, QStringLiteral("ui note")); // fields are found in any case
    binder.bind(&amount, QStringLiteral("UI Amount"), "currency");
    EXPECT_EQ(TextLimit::of(&name), 20);
    EXPECT_EQ(TextLimit::of(&note), 255);
    EXPECT_EQ(TextLimit::of(&amount), 0);

    UiDriver::typeInto(&name, QString(25, QLatin1Char('x')), Typing::Replace);
    EXPECT_EQ(rs->text(QStringLiteral("UI Name")), QString(20, QLatin1Char('x')));

    // Bound before the recordset is open: the size applies once it is.
    FieldBinder later;
    QLineEdit box;
    Recordset other(db());
    later.setRecordset(&other);
    later.bind(&box, QStringLiteral("UI Name"));
    other.open(tableOptions());
    EXPECT_EQ(TextLimit::of(&box), 20);
}

// A box may take fewer characters than its column: typing stops there, while a stored value that is
// longer is shown (and kept) whole, never cut by the box.
TEST_P(FieldBinderTest, ABoxOwnLimitHoldsForTypingAndNeverCutsAStoredValue)
{
    rs->moveFirst();
    rs->setValue(QStringLiteral("UI Name"), QStringLiteral("twelve chars"));
    rs->update();
    QLineEdit name;
    binder.setRecordset(rs.get());
    binder.bind(&name, QStringLiteral("UI Name")); // VARCHAR(20)
    binder.setMaxLength(&name, 8);
    EXPECT_EQ(name.text(), QStringLiteral("twelve chars"));
    EXPECT_EQ(TextLimit::of(&name), 12);

    rs->moveNext(); // "second"
    EXPECT_EQ(TextLimit::of(&name), 8);
    UiDriver::typeInto(&name, QString(15, QLatin1Char('y')), Typing::Replace);
    EXPECT_EQ(rs->text(QStringLiteral("UI Name")), QString(8, QLatin1Char('y')));

    rs->moveFirst();
    EXPECT_EQ(name.text(), QStringLiteral("twelve chars"));
    // A limit above the column's leaves the column's.
    binder.setMaxLength(&name, 30);
    EXPECT_EQ(TextLimit::of(&name), 20);
    binder.setMaxLength(&name, 0);
    EXPECT_EQ(TextLimit::of(&name), 20);
}

// A box's limit counts characters as the column does: an emoji is one, and no cut ever leaves half of one.
TEST_P(FieldBinderTest, TextLimitsCountCharactersAndNeverSplitAPair)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, two UTF-16 units
    QLineEdit name;
    binder.setRecordset(rs.get());
    binder.bind(&name, QStringLiteral("UI Name")); // VARCHAR(20)
    auto typeKey = [&](const QString& text) {
        QTest::sendKeyEvent(QTest::Press, &name, Qt::Key_unknown, text, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, &name, Qt::Key_unknown, text, Qt::NoModifier);
    };
    name.setFocus();
    name.selectAll();
    for (int i = 0; i < 21; ++i)
        typeKey(emoji);
    EXPECT_EQ(name.text(), emoji.repeated(20)); // twenty fit, the twenty-first is refused
    EXPECT_EQ(rs->text(QStringLiteral("UI Name")), emoji.repeated(20));

    struct Case {
        QString before;
        QString pasted;
        QString after;
    };
    const Case cases[] = {
        {QString(19, QLatin1Char('x')), emoji + emoji, QString(19, QLatin1Char('x')) + emoji},
        {QStringLiteral("x"), emoji.repeated(25), QStringLiteral("x") + emoji.repeated(19)},
        {emoji.repeated(19), QStringLiteral("ab"), emoji.repeated(19) + QStringLiteral("a")},
        {QString(20, QLatin1Char('x')), emoji, QString(20, QLatin1Char('x'))},
    };
    for (const Case& c : cases) {
        name.setText(c.before);
        name.end(false);
        name.insert(c.pasted); // as a paste inserts
        EXPECT_EQ(name.text(), c.after) << c.before.size() << "+" << c.pasted.size();
    }
    // A paste in the middle keeps what fits of the pasted text and all that was there.
    name.setText(QStringLiteral("ab") + QString(16, QLatin1Char('y')));
    name.setCursorPosition(1);
    name.insert(emoji.repeated(4));
    EXPECT_EQ(name.text(), QStringLiteral("a") + emoji.repeated(2) + QStringLiteral("b") + QString(16, QLatin1Char('y')));
    // Text the program sets is held to the limit too.
    name.setText(emoji.repeated(30));
    EXPECT_EQ(name.text(), emoji.repeated(20));
    EXPECT_EQ(rs->text(QStringLiteral("UI Name")), emoji.repeated(20));
    for (const QChar c : name.text())
        EXPECT_TRUE(c.isSurrogate());
}

TEST_P(FieldBinderTest, ShowingRowsStartsNoEdit)
{
    openTable();
    QLineEdit name, amount, date, rate;
    QCheckBox active;
    QComboBox kind;
    kind.addItems({QStringLiteral("zero"), QStringLiteral("one")});
    binder.setRecordset(rs.get());
    binder.bind(&name, QStringLiteral("UI Name"));
    binder.bind(&amount, QStringLiteral("UI Amount"), "currency");
    binder.bind(&date, QStringLiteral("UI Date"), "shortdate");
    binder.bind(&rate, QStringLiteral("UI Rate"), "0.00");
    binder.bind(&active, QStringLiteral("UI Active YN"));
    binder.bind(&kind, QStringLiteral("UI Kind"), FieldBinder::ComboMode::Index);

    EXPECT_EQ(name.text(), "first");
    rs->moveNext();
    EXPECT_EQ(name.text(), "second");
    EXPECT_EQ(amount.text(), "$25.00");
    rs->moveLast();
    rs->moveFirst();
    rs->requery();
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::None);
    EXPECT_EQ(name.text(), "first");

    rs->moveNext();
    rs->moveNext(); // past the end: the boxes are empty
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(name.text(), "");
    EXPECT_EQ(amount.text(), "");
    EXPECT_FALSE(active.isChecked());
}

TEST_P(FieldBinderTest, TextTheProgramSetsIsAPendingChange)
{
    openTable();
    QLineEdit name;
    QPlainTextEdit note;
    binder.setRecordset(rs.get());
    binder.bind(&name, QStringLiteral("UI Name"));
    binder.bind(&note, QStringLiteral("UI Note"));

    name.setText(QStringLiteral(" padded "));
    note.setPlainText(QStringLiteral("two\nlines"));
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::InProgress);
    // Moving off the row saves it, as typed (spaces kept).
    rs->moveNext();
    EXPECT_EQ(stored(QStringLiteral("UI Note"), QStringLiteral(" padded ")).toString(), "two\nlines");

    name.setText(QStringLiteral("changed"));
    rs->cancelUpdate();
    EXPECT_EQ(name.text(), "second");
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::None);
}

TEST_P(FieldBinderTest, CheckAndComboBoxesWriteTheirFields)
{
    openTable();
    QCheckBox active;
    QComboBox name, kind;
    name.setEditable(true);
    name.addItems({QStringLiteral("first"), QStringLiteral("other")});
    kind.addItems({QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two")});
    binder.setRecordset(rs.get());
    binder.bind(&active, QStringLiteral("UI Active YN"));
    binder.bind(&name, QStringLiteral("UI Name"));
    binder.bind(&kind, QStringLiteral("UI Kind"), FieldBinder::ComboMode::Index);
    EXPECT_EQ(name.currentText(), "first");
    EXPECT_EQ(kind.currentIndex(), -1); // a null index
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::None);

    active.setChecked(true);
    name.setCurrentIndex(1);
    kind.setCurrentIndex(2);
    rs->update();
    const QSqlRecord r = db().recordOf(QStringLiteral("SELECT [UI Active YN], [UI Kind] FROM [UI Sample] WHERE [UI Name] = ?"),
                                       {QStringLiteral("other")});
    ASSERT_FALSE(r.isEmpty());
    EXPECT_TRUE(DbValue::toFlag(r.value(0)));
    EXPECT_EQ(r.value(1).toInt(), 2);

    UiDriver::typeInto(&name, QStringLiteral("typed"), Typing::Replace);
    EXPECT_EQ(rs->text(QStringLiteral("UI Name")), "typed");
}

TEST_P(FieldBinderTest, ReadOnlyBoxesRefuseTheUserButNotTheProgram)
{
    openTable();
    QLineEdit name;
    QCheckBox active;
    binder.setRecordset(rs.get());
    binder.bind(&name, QStringLiteral("UI Name"));
    binder.bind(&active, QStringLiteral("UI Active YN"));
    binder.setReadOnly(&name, true);
    binder.setReadOnly(&active, true);
    EXPECT_TRUE(binder.isReadOnly(&name));
    EXPECT_FALSE(active.isEnabled());

    UiDriver::typeInto(&name, QStringLiteral("zzz"));
    EXPECT_EQ(name.text(), "first");
    EXPECT_EQ(rs->editMode(), Recordset::EditMode::None);

    name.setText(QStringLiteral("total"));
    EXPECT_EQ(rs->text(QStringLiteral("UI Name")), "total");
}

TEST_P(FieldBinderTest, TypingWithoutACurrentRowIsReported)
{
    db().exec(QStringLiteral("DELETE FROM [UI Sample]"));
    openTable();
    QLineEdit name;
    binder.setRecordset(rs.get());
    binder.bind(&name, QStringLiteral("UI Name"));
    QSignalSpy failed(&binder, &FieldBinder::writeFailed);
    UiDriver::typeInto(&name, QStringLiteral("a"));
    EXPECT_EQ(name.text(), "a");
    ASSERT_EQ(failed.count(), 1);
    EXPECT_FALSE(failed[0][2].toString().isEmpty());

    // AddNew gives the boxes a row to write to.
    rs->addNew();
    EXPECT_EQ(name.text(), "");
    UiDriver::typeInto(&name, QStringLiteral("new one"));
    rs->update();
    EXPECT_EQ(countOf(), 1);
    EXPECT_EQ(stored(QStringLiteral("UI Amount"), QStringLiteral("new one")).toLongLong(), 0); // the column's default
}

TORVIK_ON_EVERY_BACKEND(FieldBinderTest);

// A window of boxes with their labels, shown and active, for what the binder says about a box.
class LabelledBoxes : public QWidget {
public:
    LabelledBoxes()
    {
        for (const auto& [name, caption] : {std::pair{"date", "&Date:"}, std::pair{"name", "Name:"}}) {
            auto* label = new QLabel(QString::fromLatin1(caption), this);
            auto* box = new QLineEdit(this);
            box->setObjectName(QString::fromLatin1(name));
            label->setBuddy(box);
            boxes << box;
        }
        auto* label = new QLabel(QStringLiteral("Note:"), this);
        note = new QPlainTextEdit(this);
        note->setTabChangesFocus(true);
        label->setBuddy(note);
        auto* layout = new QVBoxLayout(this);
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            layout->addWidget(w);
    }
    QLineEdit* date() const { return boxes[0]; }
    QLineEdit* name() const { return boxes[1]; }
    QList<QLineEdit*> boxes;
    QPlainTextEdit* note = nullptr;
};

class FieldBinderWindowTest : public FieldBinderTest {
protected:
    void SetUp() override
    {
        FieldBinderTest::SetUp();
        window = std::make_unique<LabelledBoxes>();
        binder.setRecordset(rs.get());
        binder.bind(window->date(), QStringLiteral("UI Date"), "shortdate");
        binder.bind(window->name(), QStringLiteral("UI Name"));
        binder.bind(window->note, QStringLiteral("UI Note"));
        ASSERT_TRUE(UiDriver::showActive(window.get()));
        rs->setValue(QStringLiteral("UI Date"), QDate(2026, 12, 15));
        rs->update();
    }
    void TearDown() override
    {
        window.reset();
        FieldBinderTest::TearDown();
    }
    QDate storedDate() { return DbValue::toDate(stored(QStringLiteral("UI Date"), QStringLiteral("first"))); }
    std::unique_ptr<LabelledBoxes> window;
};

// A date box left with a date that does not exist says so once, naming the box, keeps the focus and
// writes nothing: tabbing on to the next box does not bring the message back, nor a second one.
TEST_P(FieldBinderWindowTest, ADateBoxLeftWithNoDateSaysSoOnceAndKeepsTheFocus)
{
    for (const QString& typed : {QStringLiteral("13/01/2026"), QStringLiteral("02/30/2026"), QStringLiteral("00/00/0000")}) {
        SCOPED_TRACE(typed.toStdString());
        QLineEdit* date = window->date();
        UiDriver::typeInto(date, typed, Typing::Replace);
        EXPECT_TRUE(UiDriver::tabOutRefused(date, QStringLiteral("The date [%1] in \"Date\" is not a valid date.").arg(typed)));
        EXPECT_EQ(date->text(), typed);
        EXPECT_EQ(rs->date(QStringLiteral("UI Date")), QDate(2026, 12, 15));
        // Mended, the box is left in peace.
        UiDriver::typeInto(date, QStringLiteral("1/2/2026"), Typing::Replace);
        {
            MessageScript none;
            UiDriver::press(date, Qt::Key_Tab);
        }
        EXPECT_FALSE(date->hasFocus());
        EXPECT_EQ(rs->date(QStringLiteral("UI Date")), QDate(2026, 1, 2));
        rs->cancelUpdate();
    }
    EXPECT_EQ(storedDate(), QDate(2026, 12, 15));
}

// A row is not saved while a date box holds no date: not as no date, not as the date it had. Once the
// box holds a date the row saves.
TEST_P(FieldBinderWindowTest, ARowIsNotSavedWhileADateBoxHoldsNoDate)
{
    window->name()->setFocus();
    UiDriver::typeInto(window->name(), QStringLiteral("renamed"), Typing::Replace);
    window->date()->setText(QStringLiteral("00/00/0000"));
    try {
        rs->update();
        ADD_FAILURE() << "saved with no date";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("The date [00/00/0000] in \"Date\" is not a valid date. Nothing was saved."));
    }
    EXPECT_TRUE(window->date()->hasFocus());
    EXPECT_EQ(stored(QStringLiteral("UI Name"), QStringLiteral("first")).toString(), QStringLiteral("first"));
    EXPECT_EQ(storedDate(), QDate(2026, 12, 15));
    window->date()->setText(QStringLiteral("03/04/2026"));
    rs->update();
    EXPECT_EQ(DbValue::toDate(stored(QStringLiteral("UI Date"), QStringLiteral("renamed"))), QDate(2026, 3, 4));
}

// A NUL character typed or pasted into a text box is dropped at the box; the rest is written and saved.
TEST_P(FieldBinderWindowTest, ANulCharacterIsDroppedAtTheBox)
{
    const QString withNul = QStringLiteral("ab") + QChar(0) + QStringLiteral("c");
    window->name()->setText(withNul);
    window->note->setPlainText(withNul + QChar(0));
    EXPECT_EQ(window->name()->text(), QStringLiteral("abc"));
    EXPECT_EQ(window->note->toPlainText(), QStringLiteral("abc"));
    rs->update();
    EXPECT_EQ(stored(QStringLiteral("UI Note"), QStringLiteral("abc")).toString(), QStringLiteral("abc"));
    // A box no field is bound to, with a text limit of its own, drops it as it is typed.
    QLineEdit unbound;
    TextLimit::apply(&unbound, 10);
    unbound.insert(withNul);
    EXPECT_EQ(unbound.text(), QStringLiteral("abc"));
}

// A text too long for its column is refused naming the box by its label, not the column.
TEST_P(FieldBinderWindowTest, ATooLongTextNamesTheBoxByItsLabel)
{
    window->note->setPlainText(QString(256, QLatin1Char('x')));
    try {
        rs->update();
        ADD_FAILURE() << "saved a text too long";
    } catch (const DbError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("The value of \"Note\" is too long: at most 255 characters."));
    }
}

TORVIK_ON_EVERY_BACKEND(FieldBinderWindowTest);
