// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/TallContents.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowNote.h"
#include "support/UiDriver.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Built as a record window is: a column of boxes above a button, of a fixed size.
class BoxesWindow : public QWidget {
public:
    explicit BoxesWindow(int rows)
    {
        auto* outer = new QVBoxLayout(this);
        outer->setSizeConstraint(QLayout::SetFixedSize);
        auto* part = new QVBoxLayout;
        outer->addLayout(part);
        TallContents::scrollWhenTall(this, outer, part);
        for (int i = 0; i < rows; ++i) {
            auto* box = new QLineEdit(this);
            box->setObjectName(QStringLiteral("txtFields(%1)").arg(i));
            part->addWidget(box);
        }
        auto* close = new QPushButton(QStringLiteral("&Close"), this);
        close->setObjectName(QStringLiteral("cmdClose"));
        outer->addWidget(close);
    }
};

class frm_Test_FewBoxes : public BoxesWindow {
public:
    frm_Test_FewBoxes() : BoxesWindow(4) {}
};

class frm_Test_ManyBoxes : public BoxesWindow {
public:
    frm_Test_ManyBoxes() : BoxesWindow(30) {}
};

// What of the window lies outside its child window or outside the area's visible part.
std::string outOfSight(QMdiArea& area, QWidget* form)
{
    QMdiSubWindow* sub = Forms::subWindowOf(form);
    std::string out;
    if (!area.viewport()->rect().contains(sub->geometry()))
        out += "the child window; ";
    auto* close = form->findChild<QPushButton*>(QStringLiteral("cmdClose"));
    if (!sub->rect().contains(QRect(close->mapTo(sub, QPoint(0, 0)), close->size())))
        out += "cmdClose; ";
    return out;
}

} // namespace

class TallContentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        area_.resize(800, 400);
        area_.show();
        Forms::setMdiArea(&area_);
    }
    void TearDown() override
    {
        Forms::closeAll();
        Forms::setMdiArea(nullptr);
        UiDriver::processDeferredDeletes();
    }
    QMdiArea area_;
};

// A window taller than the area scrolls its boxes and keeps its button in sight, as it opens and after a
// note at its foot has made it taller; one that fits is left as it was built.
TEST_F(TallContentsTest, AWindowTallerThanTheAreaScrollsItsBoxesAndKeepsItsButtons)
{
    auto* tall = Forms::get<frm_Test_ManyBoxes>();
    Forms::showForm(tall);
    QApplication::processEvents();
    auto* scroll = tall->findChild<TallContents*>();
    ASSERT_TRUE(scroll);
    EXPECT_EQ(outOfSight(area_, tall), "");
    EXPECT_TRUE(scroll->isAncestorOf(tall->findChild<QLineEdit*>(QStringLiteral("txtFields(29)"))));
    // The last box, reached by the keys, is scrolled into sight.
    tall->findChild<QLineEdit*>(QStringLiteral("txtFields(29)"))->setFocus();
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scroll->verticalScrollBar()->maximum());
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);

    WindowNote::say(tall, QStringLiteral("Many Boxes is empty.\nCreating new Many Boxes.\nA third line."));
    QApplication::processEvents();
    EXPECT_EQ(outOfSight(area_, tall), "");

    auto* small = Forms::get<frm_Test_FewBoxes>();
    const QSize built = small->sizeHint();
    Forms::showForm(small);
    QApplication::processEvents();
    EXPECT_FALSE(small->findChild<TallContents*>());
    EXPECT_EQ(small->size(), built);
    EXPECT_EQ(outOfSight(area_, small), "");
}
