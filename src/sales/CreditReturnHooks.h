#pragma once
#include "common/DocumentConfig.h"
#include "sales/engine/SalesPosting.h"

#include <QStringList>
#include <functional>

class Database;
class SalesDocumentForm;

// What the credit memo and return windows share on top of the sales document window: the boxes they
// lack, their totals and their Post button.
namespace CreditReturnHooks {

// Takes the named controls out of the configuration (the ship-to and payment-at-entry boxes).
void dropFields(DocumentConfig& c, const QStringList& controls);
// The field definition of a control; the configuration must have it.
DocumentConfig::Field& fieldOf(DocumentConfig& c, const QString& control);
// The ship-to boxes, and the payment taken with a document, which neither window has.
QStringList shipToAndPayment();

// A new document carries no payment: its amount paid and balance due start at 0, never empty.
void zeroPayment(DocumentForm& w);

// Recomputes the totals from the saved lines into the boxes and the document; a document without
// saved lines keeps what it shows.
void applyTotals(SalesDocumentForm& w, bool creditMemo);

// What the Post button of each window says and calls.
struct PostTexts {
    QString noLines;        // the subtotal reads zero
    QString title;          // of that message and of the duplicate posting
    QString question;
    QString questionTitle;
    SalesPosting::Poster poster;
};
// The Post button: saves, then refuses in this order a zero subtotal, an empty required field, a posted
// document and what `validate` refuses; asks; checks the company's sales accounts; posts. The posting
// writes the posted flag and the next recurrence date in its transaction: a refusal or failure leaves
// the document as it was saved and says "Transaction NOT Posted.".
void post(SalesDocumentForm& w, const PostTexts& texts, const std::function<bool()>& validate);

// The pre-post check of both windows: the amount in the box must be above zero.
bool ValidateAmount(SalesDocumentForm& w, const QString& box);

} // namespace CreditReturnHooks
