// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/SettingsConfig.h"

#include "companydata/CompanySettings.h"

// Fills a single-record form configuration from the caller's form name, caption and source, always
// with the company table as update target and its ID column as key.
RecordForm::Config SettingsConfig(const QString& formName, const QString& caption, const QString& source)
{
    RecordForm::Config c;
    c.formName = formName;
    c.caption = caption;
    c.variant = RecordForm::Variant::SingleRecord;
    c.source = source;
    c.updateTable = CompanySettings::Table();
    c.keyFields = {CompanySettings::Col::ID};
    return c;
}
