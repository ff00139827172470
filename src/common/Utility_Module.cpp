#include "common/Utility_Module.h"

#include "platform/db/CompanyDb.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/ui/Messages.h"

#include <cmath>
#include <limits>

namespace Utility_Module {

namespace {

constexpr int kErrorStringLength = 255;
constexpr int kNameLength = 50; // [Form Name] and [Module Name]

// The first n characters, never splitting a surrogate pair.
QString leftChars(const QString& text, int n)
{
    if (text.size() <= n)
        return text;
    QString out = text.left(n);
    if (out.at(n - 1).isHighSurrogate())
        out.chop(1);
    return out;
}

// A failure text may quote a connection string: the password never reaches the log.
QString withoutSecrets(QString text)
{
    QStringList passwords;
    if (CompanyDb::isOpen())
        passwords << CompanyDb::db().connectionString().value(ConnKeys::Password);
    try {
        passwords << ConnectionString::parse(gConnectionString).value(ConnKeys::Password);
    } catch (const DbError&) {
    }
    for (const QString& pw : std::as_const(passwords))
        if (!pw.isEmpty())
            text.replace(pw, QStringLiteral("********"));
    return text;
}

} // namespace

void LogError(const QString& moduleLabel, const QString& procName, const QDateTime& when, int errNumber,
              const QString& errText, bool silent)
{
    const QString text = withoutSecrets(errText);
    if (!silent)
        Messages::show(QStringLiteral("The following unexpected error has occurred:\n") + text
                           + QStringLiteral("\n\nPlease check data and setup parameters."),
                       QStringLiteral("Error"), Messages::Icon::None, Messages::Buttons::Ok);
    try {
        CompanyDb::db().exec(
            QStringLiteral("INSERT INTO [Error Log] ([Form Name], [Module Name], [When], [Error Code], [Error String]) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {leftChars(moduleLabel, kNameLength), leftChars(procName, kNameLength), when, errNumber,
             leftChars(text, kErrorStringLength)});
    } catch (...) {
        // The logger does not log its own failure: one message, and the caller goes on.
        Messages::show(QStringLiteral("An unexpected error has occurred."), QStringLiteral("Error"),
                       Messages::Icon::None, Messages::Buttons::Ok);
    }
}

void LogError(const QString& moduleLabel, const QString& procName, const std::exception& error, bool silent)
{
    int code = 0;
    QString text = QString::fromStdString(error.what());
    if (const auto* db = dynamic_cast<const DbError*>(&error)) {
        code = db->nativeCode().toInt();
        text = db->text();
    }
    LogError(moduleLabel, procName, QDateTime::currentDateTime(), code, text, silent);
}

Money Round(Money amount)
{
    // Whole cents are 100 units; floor((units + 50) / 100) sends every exact half up.
    const std::int64_t units = amount.units();
    std::int64_t shifted = units + 50;
    std::int64_t cents = shifted / 100;
    if (shifted % 100 != 0 && shifted < 0)
        --cents;
    return Money::fromCents(cents);
}

double Round(double amount)
{
    // Beyond about 9.2e14 the money scale no longer holds the amount.
    constexpr double kLimit = double(std::numeric_limits<std::int64_t>::max() / Money::kScale) - 1.0;
    if (!std::isfinite(amount) || std::fabs(amount) > kLimit) {
        LogError(QStringLiteral("AAccess"), QStringLiteral("Round"), QDateTime::currentDateTime(), 6,
                 QStringLiteral("Overflow"), true);
        return amount;
    }
    return Round(Money::fromDouble(amount)).toDouble();
}

double GetBreakQty(const QVariant& item, const QVariant& unit)
{
    return GetBreakQty(CompanyDb::db(), item, unit);
}

double GetBreakQty(Database& db, const QVariant& item, const QVariant& unit)
{
    if (item.isNull() || !item.isValid() || unit.isNull() || !unit.isValid())
        return 1;
    const QString itemId = item.toString();
    const QString unitName = unit.toString();
    if (itemId.trimmed().isEmpty() || unitName.trimmed().isEmpty())
        return 1;
    // The row of the line's own unit: an item with several break rows has one per unit. Item IDs and
    // units compare without letter case, as the item window keeps them.
    const QVariant qty = db.scalar(
        QStringLiteral("SELECT [INV Break Qty] FROM [INV Items Break] WHERE LOWER([INV BREAK ID]) = LOWER(?) "
                       "AND LOWER([INV BREAK Unit]) = LOWER(?)"),
        {itemId, unitName});
    if (!qty.isValid() || qty.isNull())
        return 1;
    const double q = qty.toDouble();
    return q == 0 ? 1 : q;
}

} // namespace Utility_Module
