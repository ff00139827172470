// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The single-record variant on a settings row: a missing row is started at load and made by Update,
// Refresh drops a pending change, Esc is the only key, closing records the checklist flag.
#include "SetupFixture.h"
#include "platform/ui/TextLimit.h"

namespace {

class CompanyNameForm : public RecordForm {
public:
    static RecordForm::Config makeConfig()
    {
        RecordForm::Config c;
        c.formName = QStringLiteral("frm_Test_Settings");
        c.caption = QStringLiteral("Settings");
        c.variant = RecordForm::Variant::SingleRecord;
        c.source = QStringLiteral("SELECT [SYS COM ID], [SYS COM Company Name] FROM [SYS Company]");
        c.updateTable = QStringLiteral("SYS Company");
        c.boxes = {{0, QStringLiteral("SYS COM Company Name"), QStringLiteral("Company Name")}};
        c.maxLengthFromColumns = true;
        c.displayName = QStringLiteral("Company");
        c.checklistColumn = QStringLiteral("Company");
        return c;
    }
    CompanyNameForm() : RecordForm(makeConfig()) {}
};

class SingleRecordTest : public SetupFormTest {};

TEST_P(SingleRecordTest, AMissingRowIsMadeByTheFirstUpdate)
{
    db().exec("DELETE FROM [SYS Company]");
    setSetupFlag("Company", false);
    CompanyNameForm* f = nullptr;
    {
        MessageScript script;
        script.expect("Company is empty. Creating new Company.", "Information");
        f = open<CompanyNameForm>();
    }
    EXPECT_EQ(usable(f), (QStringList{"cmdUpdate", "cmdRefresh", "cmdClose"}));
    EXPECT_EQ(f->findChild<QWidget*>("picStatBox"), nullptr);
    EXPECT_EQ(TextLimit::of(box(f, 0)), 50);
    type(f, 0, "Northwind");
    click(f, "cmdUpdate");
    EXPECT_EQ(column("SELECT [SYS COM Company Name] FROM [SYS Company]"), QStringList{"Northwind"});

    type(f, 0, "Southwind");
    {
        MessageScript script; // it asks before dropping what was typed
        script.expect(RecordForm::kRefreshDrops, "Confirmation", Messages::Icon::Question, Messages::Buttons::YesNo, Messages::Answer::Yes);
        click(f, "cmdRefresh");
    }
    EXPECT_EQ(box(f, 0)->text(), "Northwind");
    QPointer<QWidget> alive(f);
    UiDriver::press(box(f, 0), Qt::Key_Down); // no navigation here
    UiDriver::press(box(f, 0), Qt::Key_Escape);
    UiDriver::processDeferredDeletes();
    EXPECT_FALSE(alive);
    EXPECT_EQ(setupFlag("Company"), true);
}

} // namespace

TORVIK_ON_EVERY_BACKEND(SingleRecordTest);
