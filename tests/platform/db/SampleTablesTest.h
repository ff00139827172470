// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "SampleTables.h"
#include "support/TestCompany.h"

// A company with no schema but the sample tables.
class SampleTablesTest : public CompanyTest {
protected:
    TestCompany::Schema schema() const override { return TestCompany::Schema::Empty; }
    void SetUp() override
    {
        CompanyTest::SetUp();
        createSampleTables(db());
    }
};
