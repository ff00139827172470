#pragma once
#include "lookups/PickList.h"

class HandBackTable;

// Picks one of a customer's ship-to addresses of [AR Ship To]. The document windows take the address
// into their ship-to boxes; the ship-to window takes the ID and moves to that address.
class frm_LookupShipping : public PickList {
    Q_OBJECT
public:
    explicit frm_LookupShipping(QWidget* parent = nullptr);

    // Stores the opener's name and the customer whose addresses the next showing lists.
    void OpenLookupShipping(const QString& Name, const QString& st);
    QString openerName() const { return name_; }
    QString customerId() const { return st_; }

    static const HandBackTable& targets();
    static bool lookup(QWidget* opener, const QString& customerId);

private:
    QString name_;
    QString st_;
};
