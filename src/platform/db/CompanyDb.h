// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Database.h"

// The connection string of the open company, in the ADO key=value form; empty when none is open.
extern QString gConnectionString;

// The one company connection of a program run. Forms and modules reach the open company through it.
// On a server long reports read their rows on a second, read-only connection the company connection
// keeps (ReportRead): the one exception.
namespace CompanyDb {
// Opens the company the string names, closing any other first. Throws DbError.
void open(const ConnectionString& cs);
void close();
bool isOpen();
// The open company. Throws DbError (NotFound) when no company is open.
Database& db();
} // namespace CompanyDb
