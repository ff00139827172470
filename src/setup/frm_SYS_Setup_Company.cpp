// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_SYS_Setup_Company.h"

#include "common/SettingsConfig.h"
#include "common/SetupControls.h"
#include "companydata/CompanySettings.h"
#include "platform/ui/KeyFilters.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using C = CompanySettings::Col;

// Edits the company's single row through a settings form: the configuration selects the identity
// columns and lays out the text boxes, and the constructor adds a heading, key filters and four
// check boxes that beforeOpen() binds to their columns. The check boxes are stored at positions 0
// to 3 but are known outside by the numbers in this array, which chkFields() translates. Array,
// captions and bindings must therefore keep the same order.
const int kCheckIndex[4] = {0, 1, 12, 13};

RecordForm::Config companyConfig()
{
    // Column names contain spaces, so each is put in brackets before joining: two names A and B
    // would give "[A], [B]".
    QStringList quoted;
    for (const QString& col : CompanySettings::IdentityColumns())
        quoted << QLatin1Char('[') + col + QLatin1Char(']');
    RecordForm::Config c = SettingsConfig(
        QStringLiteral("frm_SYS_Setup_Company"), QStringLiteral("Maintain Company Information"),
        QStringLiteral("SELECT %1 FROM [SYS Company] Order by [SYS COM ID]").arg(quoted.join(QStringLiteral(", "))));
    // The leading number is the one txtFields() and lblLabels() take. The numbers have gaps, so a
    // box cannot be found by its position in this list.
    c.boxes = {{0, C::ID, QStringLiteral("Company ID")},
               {1, C::CompanyName, QStringLiteral("Company Name")},
               {2, C::Address1, QStringLiteral("Company Address 1")},
               {3, C::Address2, QStringLiteral("Company Address 2")},
               {4, C::City, QStringLiteral("Company City")},
               {5, C::State, QStringLiteral("Company State")},
               {6, C::Postal, QStringLiteral("Company Zip Code")},
               {7, C::Country, QStringLiteral("Company Country")},
               {8, C::Phone, QStringLiteral("Company Phone")},
               {9, C::Fax, QStringLiteral("Company Fax")},
               {11, C::FontName, QStringLiteral("Default Font Name")},
               {15, C::Notes, QStringLiteral("N o t e s"), {}, true}};
    c.maxLengthFromColumns = true;
    c.displayName = QStringLiteral("Company");
    c.checklistColumn = QStringLiteral("Company");
    return c;
}

} // namespace

frm_SYS_Setup_Company::frm_SYS_Setup_Company(QWidget* parent) : RecordForm(companyConfig(), parent)
{
    contentLayout()->insertWidget(0, SetupControls::label(this, QStringLiteral("Label1(3)"),
                                                          QStringLiteral("C o m p a n y      I n f o r m a t i o n")));
    // The font name is kept, not offered.
    txtFields(11)->setVisible(false);
    lblLabels(11)->setVisible(false);
    // Postal code, phone and fax.
    for (int i : {6, 8, 9})
        KeyFilters::install(txtFields(i), QStringLiteral("0123456789./- ()"));

    const QString captions[4] = {QStringLiteral("Department (Y/N)"), QStringLiteral("Use Passwords (Y/N)"),
                                 QStringLiteral("Show Tips (Y/N)"), QStringLiteral("Use Departments (Y/N)")};
    auto* checks = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        chk_[i] = SetupControls::check(this, QStringLiteral("chkFields(%1)").arg(kCheckIndex[i]), captions[i]);
        checks->addWidget(chk_[i], i, 0);
    }
    // The switch is stored with the company, but no window of this program asks for a password.
    QLabel* note = SetupControls::label(this, QStringLiteral("lblPasswordsNote"),
                                        QStringLiteral("(stored only: this program does not ask for passwords)"));
    // Row 1 is the row of the password switch, so the note stands beside it.
    checks->addWidget(note, 1, 1);
    contentLayout()->addLayout(checks);
}

// Looks the number up in kCheckIndex: 12 is found at position 2 and gives the Show Tips box, while
// a number not listed, such as 2, gives a null pointer.
QCheckBox* frm_SYS_Setup_Company::chkFields(int index) const
{
    for (int i = 0; i < 4; ++i)
        if (kCheckIndex[i] == index)
            return chk_[i];
    return nullptr;
}

void frm_SYS_Setup_Company::beforeOpen()
{
    binder().bind(chk_[0], C::DepartmentYN);
    binder().bind(chk_[1], C::UsePasswordsYN);
    binder().bind(chk_[2], C::ShowTipsYN);
    binder().bind(chk_[3], C::UseDepartmentsYN);
}
