// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "setup/frm_LIST_Project_Types.h"

#include <QFrame>
#include <QVBoxLayout>

namespace {

// Describes a record form over the project types as plain data and hands it to RecordForm, whose
// constructor runs before this window adds anything. The type itself and its description are the
// two boxes; the one control of the window's own is a sunken line, put at the end of the content
// layout once the base has been built.
RecordForm::Config projectTypesConfig()
{
    RecordForm::Config c;
    // A setting not named here keeps the default that RecordForm::Config gives it.
    c.formName = QStringLiteral("frm_LIST_Project_Types");
    c.caption = QStringLiteral("Maintain Project Types");
    c.variant = RecordForm::Variant::Full;
    c.extendedAdd = true;
    c.source = QStringLiteral("projLProjT");
    c.updateTable = QStringLiteral("LIST Project Types");
    c.boxes = {{0, QStringLiteral("LIST PROJECT Types"), QStringLiteral("Project Type"), {}, false, 20},
               {1, QStringLiteral("LIST PROJECT Description"), QStringLiteral("Project Description"), {}, true, 0}};
    c.maxLengthFromColumns = true;
    c.displayName = QStringLiteral("Project Types");
    c.duplicateMessage = QStringLiteral("Item with that description already exists, enter different description!");
    c.focusKeyOnAdd = false;
    // A saved Update shows Delete and Refresh again but leaves them as enabled as they were.
    c.updateEnablesDeleteRefresh = false;
    return c;
}

} // namespace

frm_LIST_Project_Types::frm_LIST_Project_Types(QWidget* parent) : RecordForm(projectTypesConfig(), parent)
{
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    contentLayout()->addWidget(line);
}
