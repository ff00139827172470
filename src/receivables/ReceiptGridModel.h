#pragma once
#include "receivables/CashReceipts.h"

#include <QAbstractTableModel>
#include <functional>

class Database;

// The cash receipt grid over [Cash Receipts Work]: Reference, Date, Orig Amount, Amount Paid, Discount,
// Write Off, Applied Amount, Balance. While editable, Discount, Write Off and Applied Amount take typed
// amounts, each checked and stored by CashReceipts::EditRow (a refusal is shown and the cell keeps its value).
class ReceiptGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ReceiptGridModel(QObject* parent = nullptr);

    void setDatabase(Database* db) { db_ = db; }
    // The receipt amount the applied amounts may not exceed.
    void setReceiptAmount(std::function<Money()> amount) { amount_ = std::move(amount); }
    void setEditable(bool on) { editable_ = on; }
    bool editable() const { return editable_; }
    void reload();
    const QList<ReceiptWorkRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void amountsChanged();

private:
    Database* db_ = nullptr;
    std::function<Money()> amount_;
    bool editable_ = false;
    QList<ReceiptWorkRow> rows_;
};
