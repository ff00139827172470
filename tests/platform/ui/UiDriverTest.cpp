// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/UiDriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Checks the UiDriver helpers against a small window of one text box, one combo box and one
// button, each found by its object name. The window keeps pointers to its controls, so a test can
// compare what the driver returned or did with the widget itself. Failures the driver is meant to
// report are caught with EXPECT_NONFATAL_FAILURE. The wait for a signal is tested on a bare timer
// instead.
struct Window : QWidget {
    Window()
    {
        auto* layout = new QVBoxLayout(this);
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("txtFields(0)"));
        combo = new QComboBox(this);
        combo->setObjectName(QStringLiteral("cbfields(1)"));
        combo->addItems({QStringLiteral("Net 30"), QStringLiteral("COD")});
        button = new QPushButton(QStringLiteral("&Update"), this);
        button->setObjectName(QStringLiteral("cmdUpdate"));
        layout->addWidget(name);
        layout->addWidget(combo);
        layout->addWidget(button);
    }
    QLineEdit* name;
    QComboBox* combo;
    QPushButton* button;
};

} // namespace

TEST(UiDriverTest, FindsControlsByNameAndFailsForMissingOnes)
{
    Window w;
    EXPECT_EQ(UiDriver::child<QLineEdit>(&w, QStringLiteral("txtFields(0)")), w.name);
    // Starts out non-null, so the null check below proves that the failed lookup itself returned
    // null.
    QLineEdit* missing = &*w.name;
    EXPECT_NONFATAL_FAILURE(missing = UiDriver::child<QLineEdit>(&w, QStringLiteral("txtFields(9)")), "No control \"txtFields(9)\"");
    EXPECT_EQ(missing, nullptr);
    EXPECT_NONFATAL_FAILURE(UiDriver::child<QLineEdit>(&w, QStringLiteral("cmdUpdate")), "is a QPushButton, not a QLineEdit");
}

TEST(UiDriverTest, DrivesBoxesButtonsAndCombos)
{
    Window w;
    w.show();
    int clicks = 0;
    QObject::connect(w.button, &QPushButton::clicked, [&] { ++clicks; });
    EXPECT_TRUE(UiDriver::click(&w, QStringLiteral("cmdUpdate")));
    // A disabled button makes the driver return false, and the count staying at 1 shows no second
    // clicked signal came.
    w.button->setEnabled(false);
    EXPECT_FALSE(UiDriver::click(&w, QStringLiteral("cmdUpdate")));
    EXPECT_EQ(clicks, 1);

    // Characters beyond ASCII go in as key events of their own.
    UiDriver::typeInto(&w, QStringLiteral("txtFields(0)"), QStringLiteral("M\u00fcller & S\u00f8n"));
    EXPECT_EQ(w.name->text(), QStringLiteral("M\u00fcller & S\u00f8n"));
    UiDriver::typeInto(&w, QStringLiteral("txtFields(0)"), QStringLiteral("x"), UiDriver::Typing::Replace);
    EXPECT_EQ(UiDriver::textOf(&w, QStringLiteral("txtFields(0)")), "x");

    QSignalSpy finished(w.name, &QLineEdit::editingFinished);
    UiDriver::leave(&w, QStringLiteral("txtFields(0)"));
    EXPECT_EQ(finished.count(), 1);

    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so one
    // signal shows the driver picks as a user would.
    QSignalSpy activated(w.combo, &QComboBox::activated);
    EXPECT_TRUE(UiDriver::selectCombo(&w, QStringLiteral("cbfields(1)"), QStringLiteral("COD")));
    EXPECT_EQ(w.combo->currentIndex(), 1);
    EXPECT_EQ(activated.count(), 1);
    // Item texts are matched by case: "cod" does not find "COD".
    EXPECT_NONFATAL_FAILURE(UiDriver::selectCombo(&w, QStringLiteral("cbfields(1)"), QStringLiteral("cod")), "has no item \"cod\"");
}

TEST(UiDriverTest, WaitsForASignalFromTheEventLoop)
{
    QTimer timer;
    timer.setSingleShot(true);
    // The timer is started inside the action, and a zero timeout fires only from a running event
    // loop.
    EXPECT_TRUE(UiDriver::expectSignal(&timer, &QTimer::timeout, [&] { timer.start(0); }));
    // The single-shot timer has already fired and the empty action does not restart it, so the
    // wait runs out.
    EXPECT_FALSE(UiDriver::expectSignal(
        &timer, &QTimer::timeout, [] {}, 50));
}
