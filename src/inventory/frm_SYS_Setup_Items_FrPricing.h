// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

class FieldBinder;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class Recordset;
class RecordsetModel;

// The price breaks of one item (modal over the item window): unit, how many stock units it holds, the
// amount per stock unit and the selling price they give, and whether it is the item's default. The
// window closes only when the item has exactly one default break with a price.
class frm_SYS_Setup_Items_FrPricing : public QDialog {
    Q_OBJECT
public:
    explicit frm_SYS_Setup_Items_FrPricing(QWidget* parent = nullptr);
    ~frm_SYS_Setup_Items_FrPricing() override;

    // Opens the item's breaks; an item without breaks starts a new one.
    void OpenPricing(const QString& itemId, const QString& description);
    // Opens the breaks (an empty clause: all of the item's breaks).
    void ItemPrice(const QString& clause = {});
    // The close check: saves the current break, then refuses with its message unless the item has
    // exactly one default break with a price.
    bool ValidateItemsPricing();
    // Selling price = quantity x amount per unit; a box without a number is warned about on leaving it.
    void RecalcSellingPrice(bool warn = true);

    void cmdAddPricing_Click();
    void cmdUpdatePricing_Click();
    void cmdBackPricing_Click();

    Recordset* ADOsecondaryRS() const { return rs_; }

protected:
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setUnlocked(bool unlocked);
    void showDefault();
    void startEditing(bool adding);
    void endEditing();
    void onRowMoved();
    bool saveCurrent();
    void reportError(const QString& text);

    QString itemId_;
    QString description_;
    Recordset* rs_ = nullptr;
    FieldBinder* binder_ = nullptr;
    RecordsetModel* model_ = nullptr;
    QLineEdit* txtItemId_ = nullptr;
    QLineEdit* txtDescription_ = nullptr;
    QLineEdit* txtUnit_ = nullptr;
    QLineEdit* txtQuantity_ = nullptr;
    QLineEdit* txtAmountUnit_ = nullptr;
    QLineEdit* txtSellingPrice_ = nullptr;
    QComboBox* cbPrice_ = nullptr;
    QTableView* grid_ = nullptr;
    QPushButton* cmdAdd_ = nullptr;
    QPushButton* cmdUpdate_ = nullptr;
    QPushButton* cmdRefresh_ = nullptr;
    QPushButton* cmdBack_ = nullptr;
    bool addingBreak_ = false; // the boxes were opened by Add
    bool unlocked_ = false;
    bool closing_ = false;
    bool accepted_ = false;
};
