// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "payments/engine/PayManySelection.h"

#include <QAbstractTableModel>
#include <functional>

class Database;

// The vendor grid of the Pay Many Vendors window over the connection's selection: "Pay" (Yes/No, turned
// over by a click), "Vendor ID", "Vendor Name", "Owed", "Payment" (typed), "Latest Due Date".
class PayManyVendorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Pay, VendorId, VendorName, Owed, Payment, LatestDue, ColumnCount };

    explicit PayManyVendorModel(QObject* parent = nullptr);
    void setDatabase(Database* db) { db_ = db; }
    void reload();

    const QList<PayMany::VendorRow>& vendors() const { return rows_; }
    int rowOf(const QString& vendorId) const;
    void togglePay(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A Pay or Payment cell changed what the run pays.
    void amountsChanged(const QString& vendorId);
    // A typed payment that was not taken, and why.
    void refused(const QString& text);

private:
    Database* db_ = nullptr;
    QList<PayMany::VendorRow> rows_;
};

// The document grid: the current vendor's listed documents, read only.
class PayManyDocumentModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PayManyDocumentModel(QObject* parent = nullptr);
    void setDatabase(Database* db) { db_ = db; }
    // The vendor's documents; an empty ID empties the grid.
    void showVendor(const QString& vendorId);
    const QString& vendorId() const { return vendorId_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Database* db_ = nullptr;
    QString vendorId_;
    QList<PayMany::DocumentRow> rows_;
};
