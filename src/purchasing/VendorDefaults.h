// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <map>

class Database;
class DocumentForm;

// What a purchase document takes from its vendor when the vendor is chosen: the vendor's Default Terms,
// else the company's purchase terms, and the company's purchase ship via and payment method (a vendor
// record holds neither). Only boxes that are empty, or still hold what the last choice put there, are
// filled: what the user chose stays.
class VendorDefaults {
public:
    // The lists' boxes of the window: empty names for lists the window does not have.
    struct Boxes {
        QString terms, shipVia, paymentMethod;
    };
    explicit VendorDefaults(Boxes boxes) : boxes_(std::move(boxes)) {}

    // Hears the user's choices in the window's lists: a list he chose in is his from then on.
    void watch(DocumentForm& window);
    // Fills the window's free boxes for the vendor; answers whether the terms box changed. Throws DbError.
    bool fill(DocumentForm& window, Database& db, const QString& vendorId);
    // A new document starts with nothing filled by a choice.
    void forget() { filled_.clear(); }

private:
    bool put(DocumentForm& window, const QString& box, const QString& value);

    Boxes boxes_;
    std::map<QString, QString> filled_; // box -> what the last choice put there
};
