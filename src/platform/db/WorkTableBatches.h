// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// A work table written a batch of whole parties at a time, so that a report's first page shows before
// the last party is written. Its writer writes the first batch before the report runs; the report's read
// then runs again on each batch and takes the rows as one read. That holds only where the read keeps the
// batches' order: it names the table once (no total over the whole table) and orders first by one of
// `orderKeys`. Any other read, and any page rendered from all its rows at once, has the whole table
// written first.
struct WorkTableBatches {
    QString table;               // the work table the template reads
    QStringList orderKeys;       // columns that are in the batches' order (the party, the writing order)
    std::function<bool()> next;  // the next batch's rows in place of these; false when none is left
    std::function<void()> whole; // every row in one, in place of what the table holds

    // Whether the data source's statement reads the table batch by batch in its own order.
    bool readsInBatches(const QString& sql) const;

    // Parties a batch: the first few for the first page, then four times as many each time (each batch
    // costs a read of the documents, whatever its size).
    static constexpr qint64 kFirstBatch = 100;
    static qint64 grown(qint64 size) { return size * 4; }

    // A table whose rows crowd into a few groups (a ledger's lines by account, a register's items by bank)
    // is cut by a finer key, within a group, in the read's order: its first batch holds this many rows,
    // enough for the first page, which is cut inside a group at twice its size (some 500 rows of a
    // ledger's lines). The rest follows as one batch: a batch bounded inside a group costs a pass over the
    // group's source, whatever its size, so further cuts would only add passes.
    static constexpr qint64 kFirstRows = 2000;
};
