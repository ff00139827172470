// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SalesFixture.h"
#include "sales/frm_AR_Credit_Entry.h"
#include "sales/frm_AR_Order_Entry.h"
#include "sales/frm_AR_Quote_Entry.h"
#include "sales/frm_AR_Return_Entry.h"
#include "support/UiDriver.h"

#include <QComboBox>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

namespace {

struct WindowTips {
    const char* window;
    std::function<DocumentForm*(std::unique_ptr<DocumentForm>&)> open;
    QList<std::pair<const char*, const char*>> tips; // control, tool tip as the bookkeeper reads it
};

template <class F> std::function<DocumentForm*(std::unique_ptr<DocumentForm>&)> opener()
{
    return [](std::unique_ptr<DocumentForm>& holder) { return UiDriver::openWindow<F>(holder); };
}

const char* const kCalculationTip = "Calculation/Refresh after change Discount Percent,Tax Freight,Freight ";

// The tips differ from window to window in letter case and blanks; each is kept as its window has it.
QList<WindowTips> windowTips()
{
    return {
        {"quote",
         opener<frm_AR_Quote_Entry>(),
         {{"cmdUpdatedua(244)", "Update the Salesperson"},
          {"cmdUpdatedua(1)", "Update the Sales Tax"},
          {"cmdUpdatedua(5)", "Update the Payment Terms"},
          {"cmdUpdatedua(2)", "Update the Ship Via"},
          {"cmdLookupOrderDocument", "Find and open order document"},
          {"cmdCalculation", kCalculationTip}}},
        {"order",
         opener<frm_AR_Order_Entry>(),
         {{"cmdLookupAdd", "Find and add customer"},
          {"cmdAddNewCust", "Add new  customer"},
          {"cmdUpdatedua(244)", "Update the Salesperson"},
          {"cmdUpdatedua(1)", "Update the Sales Tax"},
          {"cmdUpdatedua(5)", "Update the Payment Terms"},
          {"cmdUpdatedua(2)", "Update the Ship Via"},
          {"cmdUpdatedua(15)", "Update the Recurring"},
          {"cmdUpdatedua(16)", "Update the Payment Methods"},
          {"cmdLookupOrderDoc", "Find and open order document"},
          {"cmdLookupPurchaseOrder", "Find and open Purchase order"},
          {"cmdCalculation", kCalculationTip}}},
        {"credit memo",
         opener<frm_AR_Credit_Entry>(),
         {{"cmdLookupAdd", "Find and add customer"},
          {"cmdAddNewCust", "Add new  customer"},
          {"cmdLookupCust", "Find and open Customer"},
          {"cmdUpdatedua(6)", "Update the Salesperson"},
          {"cmdUpdatedua(1)", "Update the Sales Tax"},
          {"cmdUpdatedua(5)", "Update the Payment Terms"},
          {"cmdUpdatedua(2)", "Update the Ship Via"},
          {"cmdUpdatedua(15)", "Update the Recurring"},
          {"cmdLookupOrderDoc", "Find and Open Order document"},
          {"cmdLookupPurchaseOrder", "Find and open Purchase document"},
          {"cmdCalculation", kCalculationTip}}},
        {"return",
         opener<frm_AR_Return_Entry>(),
         {{"cmdLookupAdd", "Find and add customer"},
          {"cmdAddNewCust", "Add  new  customer"},
          {"cmdLookupCust", "Find and open customer"},
          {"cmdUpdatedua(244)", "Update the salesperson"},
          {"cmdUpdatedua(1)", "Update the Sales Tax"},
          {"cmdUpdatedua(5)", "Update the Payment Terms"},
          {"cmdUpdatedua(2)", "Update the Ship Via"},
          {"cmdUpdatedua(15)", "Update the Recurring"},
          {"cmdLookupOrderDoc", "Find and open Order document"},
          {"cmdLookupPurchaseOrder", "Find and open Purchase order"},
          {"cbPurchase(5)", "Update Payment Terms"},
          {"cmdCalculation", kCalculationTip}}},
    };
}

} // namespace

class SalesToolTipsTest : public SalesTest {
protected:
    void TearDown() override
    {
        UiDriver::discardWindow(form);
        SalesTest::TearDown();
    }
    void expectTips(const WindowTips& w)
    {
        for (const auto& [name, tip] : w.tips) {
            QWidget* c = form->control(QString::fromLatin1(name));
            ASSERT_NE(c, nullptr) << w.window << ": " << name;
            EXPECT_EQ(c->toolTip().toStdString(), std::string(tip)) << w.window << ": " << name;
        }
        // No list's reload button is left with the template's general tip.
        for (const QPushButton* b : form->findChildren<QPushButton*>()) {
            if (b->objectName().startsWith(QStringLiteral("cmdUpdatedua("))) {
                EXPECT_NE(b->toolTip(), QStringLiteral("Refresh the list")) << w.window << ": " << b->objectName().toStdString();
            }
        }
    }

    std::unique_ptr<DocumentForm> form;
};

TEST_P(SalesToolTipsTest, EachWindowsControlsCarryTheirToolTipsAfterTheListsAreFilledAgain)
{
    const Messages::Handler previous = Messages::setHandler([](const Messages::Message&) { return Messages::Answer::Ok; });
    for (const WindowTips& w : windowTips()) {
        w.open(form);
        expectTips(w);
        // Refilling a list, the payment terms' above all, leaves every tip as it was.
        for (const char* reload : {"cmdUpdatedua(5)", "cmdUpdatedua(1)", "cmdUpdatedua(2)"})
            UiDriver::click(form->button(QString::fromLatin1(reload)));
        expectTips(w);
        form->close();
        form.reset();
    }
    Messages::setHandler(previous);
}

TORVIK_ON_EVERY_BACKEND(SalesToolTipsTest);
