// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The pop-up calendar writes the picked date into the control its caller's code names.
#include "FrameFixture.h"
#include "support/MessageScript.h"
#include "support/UiDriver.h"

#include "platform/ui/Menu_Calendar.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A form with date boxes by the names the callers use.
QWidget* dateForm(const QString& name, const QStringList& boxes)
{
    auto* form = new QWidget;
    form->setObjectName(name);
    form->setWindowTitle(name);
    auto* layout = new QVBoxLayout(form);
    for (const QString& box : boxes) {
        auto* edit = new QLineEdit(QStringLiteral("old"), form);
        edit->setObjectName(box);
        layout->addWidget(edit);
    }
    return form;
}

QString textOf(QWidget* form, const QString& box)
{
    return form->findChild<QLineEdit*>(box)->text();
}

} // namespace

class CalendarTest : public FrameFixture {
protected:
    // Shows the calendar for a caller and, once it is up, picks the date the way given.
    enum class Gesture { Click, EnterKey, CloseBox };
    void pick(int code, QDate date, Gesture gesture = Gesture::Click)
    {
        QTimer::singleShot(0, [date, gesture] {
            Menu_Calendar* cal = Menu_Calendar::instance();
            ASSERT_TRUE(cal->isModal());
            ASSERT_TRUE(cal->waiting());
            EXPECT_EQ(cal->calendar()->selectedDate(), QDate::currentDate()) << "opens on today";
            cal->calendar()->setSelectedDate(date);
            switch (gesture) {
            case Gesture::Click: cal->Calendar1_Click(); break;
            case Gesture::EnterKey:
                QTest::keyClick(cal->calendar()->findChild<QTableView*>("qt_calendar_calendarview"), Qt::Key_Return);
                break;
            case Gesture::CloseBox: cal->close(); break;
            }
        });
        QPointer<Menu_Calendar> before = Menu_Calendar::instance();
        Menu_Calendar::PickFor(code);
        EXPECT_FALSE(before) << "the calendar is gone after the pick";
    }
};

TEST_F(CalendarTest, CodesOfTheActiveFormWriteItsBox)
{
    main().show();
    QWidget* gl = dateForm("frm_GL_Entry", {"txtFields(0)"});
    QWidget* production = dateForm("frm_INV_Production", {"txtFields(0)"});
    main().ShowChild(gl);
    main().ShowChild(production);

    pick(1302, QDate(2024, 3, 15));
    EXPECT_EQ(textOf(production, "txtFields(0)"), "03/15/2024");
    EXPECT_EQ(textOf(gl, "txtFields(0)"), "old");

    main().ShowChild(gl);
    pick(1302, QDate(2024, 1, 5), Gesture::EnterKey);
    EXPECT_EQ(textOf(gl, "txtFields(0)"), "01/05/2024");
}

TEST_F(CalendarTest, CodesOfANamedFormWriteThatFormWhereverItIs)
{
    main().show();
    std::unique_ptr<QWidget> sales(dateForm("frm_AR_Sales_Entry", {"txtFields(4)", "txtFields(6)", "txtFields(20)"}));
    sales->show(); // not a child window, and not the active one
    main().ShowChild(dateForm("frm_GL_Entry", {"txtFields(4)"}));

    pick(1625, QDate(2024, 3, 15));
    pick(1626, QDate(2024, 4, 14));
    pick(1627, QDate(2024, 12, 1));
    EXPECT_EQ(textOf(sales.get(), "txtFields(4)"), "03/15/2024");
    EXPECT_EQ(textOf(sales.get(), "txtFields(6)"), "04/14/2024");
    EXPECT_EQ(textOf(sales.get(), "txtFields(20)"), "12/01/2024");
    EXPECT_EQ(textOf(main().ActiveForm(), "txtFields(4)"), "old");
}

TEST_F(CalendarTest, GridCodesWriteTheCurrentRow)
{
    std::unique_ptr<QWidget> form(new QWidget);
    form->setObjectName("frm_Customer_Beginning_Balances");
    auto* grid = new QTableView(form.get());
    grid->setObjectName("grdDataGrid");
    QStandardItemModel model(3, 4);
    grid->setModel(&model);
    grid->setCurrentIndex(model.index(1, 0));
    form->show();

    pick(1611, QDate(2023, 7, 4));
    EXPECT_EQ(model.index(1, 2).data().toString(), "07/04/2023");
    EXPECT_FALSE(model.index(0, 2).data().isValid());
}

TEST_F(CalendarTest, AnUnknownCodeOrTheCloseBoxWritesNothing)
{
    main().show();
    QWidget* gl = dateForm("frm_GL_Entry", {"txtFields(0)"});
    main().ShowChild(gl);
    pick(1008, QDate(2024, 3, 15));
    EXPECT_EQ(textOf(gl, "txtFields(0)"), "old");
    pick(1302, QDate(2024, 3, 15), Gesture::CloseBox);
    EXPECT_EQ(textOf(gl, "txtFields(0)"), "old");
    // An active-form code with no active form writes nothing and still closes.
    main().mdiArea()->closeAllSubWindows();
    UiDriver::processDeferredDeletes();
    pick(1302, QDate(2024, 3, 15));
}

TEST_F(CalendarTest, TheDeskCalendarWaitsForNoCaller)
{
    main().show();
    QWidget* gl = dateForm("frm_GL_Entry", {"txtFields(0)"});
    main().ShowChild(gl);
    pick(1302, QDate(2024, 3, 15)); // a caller used it just before
    EXPECT_EQ(textOf(gl, "txtFields(0)"), "03/15/2024");
    gl->findChild<QLineEdit*>("txtFields(0)")->setText("old");

    main().toolButton("Calendar")->trigger();
    Menu_Calendar* cal = main().findChild<Menu_Calendar*>();
    ASSERT_TRUE(cal);
    EXPECT_FALSE(cal->isModal());
    EXPECT_FALSE(cal->waiting());
    // It opens on today, not on the day just picked, and today stands out whichever day is selected.
    EXPECT_EQ(cal->calendar()->selectedDate(), QDate::currentDate());
    EXPECT_TRUE(cal->calendar()->dateTextFormat(QDate::currentDate()).fontUnderline());
    EXPECT_FALSE(cal->calendar()->dateTextFormat(QDate(2024, 3, 15)).fontUnderline());
    cal->calendar()->setSelectedDate(QDate(2024, 6, 1));
    cal->Calendar1_Click();
    EXPECT_TRUE(cal->isVisible());
    EXPECT_EQ(cal->calendar()->selectedDate(), QDate(2024, 6, 1));
    EXPECT_EQ(textOf(gl, "txtFields(0)"), "old");

    // A caller while the desk calendar is open takes it over as its modal pick.
    pick(1302, QDate(2024, 2, 29));
    EXPECT_EQ(textOf(gl, "txtFields(0)"), "02/29/2024");
}
