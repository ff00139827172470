// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "companydata/PaymentWorkTable.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <functional>

class Database;

// The grid of a payment window over its work table: Reference, Date, the document's amount, Amount
// Paid, Discount, Write Off, Applied Amount, Balance. While editable, the window's editable amounts take
// typed amounts, each checked and stored by PaymentWork::EditRow (a refusal is shown and the cell keeps
// its value); the row's Balance and the totals follow each edit.
class PaymentGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Col { Reference, Date, Original, Paid, Discount, WriteOff, Applied, Balance, Count };

    struct Config {
        PaymentWork::Table table;
        QStringList captions; // Count captions
        QList<PaymentWork::Column> editable;
    };

    PaymentGridModel(Config config, QObject* parent = nullptr);

    void setDatabase(Database* db) { db_ = db; }
    // The payment amount the applied amounts may not exceed.
    void setPaymentAmount(std::function<Money()> amount) { amount_ = std::move(amount); }
    void setEditable(bool on) { editable_ = on; }
    bool editable() const { return editable_; }
    void reload();
    void clear();
    const QList<PaymentWorkRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void amountsChanged();

private:
    Config config_;
    Database* db_ = nullptr;
    std::function<Money()> amount_;
    bool editable_ = false;
    QList<PaymentWorkRow> rows_;
};
