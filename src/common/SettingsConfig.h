// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/RecordForm.h"

// The frame of a company settings window: one record of the company row, written back by its key.
RecordForm::Config SettingsConfig(const QString& formName, const QString& caption, const QString& source);
