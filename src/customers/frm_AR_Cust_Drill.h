// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/DocumentDrill.h"

// The sales documents of a customer (or with lines charged to a project), read only: date, type,
// external number and amount. A double-click opens the document in its entry window; a click on a
// heading sorts by that column.
using CustomerDrill = DocumentDrill;

class frm_AR_Cust_Drill : public DocumentDrill {
    Q_OBJECT
public:
    explicit frm_AR_Cust_Drill(QWidget* parent = nullptr);
};

class frm_AR_Cust_Proj_Drill : public DocumentDrill {
    Q_OBJECT
public:
    explicit frm_AR_Cust_Proj_Drill(QWidget* parent = nullptr);
};
