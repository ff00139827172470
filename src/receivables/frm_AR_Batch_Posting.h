// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/BatchPostingWindow.h"

// AR Batch Posting: every unposted sales document but quotes, each ticked for posting; the bookkeeper
// unticks rows, opens a listed document in its own window, refreshes the list and posts the ticked ones.
class frm_AR_Batch_Posting : public BatchPostingWindow {
    Q_OBJECT
public:
    explicit frm_AR_Batch_Posting(QWidget* parent = nullptr);

    // Rebuilds the list and shows it.
    void LoadBatchSalesDetail() { LoadList(); }
};
