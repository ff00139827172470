// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/NumberInput.h"

#include "platform/ui/BoxRefusal.h"
#include "platform/ui/KeyFilters.h"

#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The rule a watched box keeps, as a child of the box.
class NumberRule : public QObject {
public:
    NumberRule(QLineEdit* box, const NumberInput::Limits& limits, const QString& caption, const DisplayFormat& format,
               ColumnInfo::Kind kind)
        : QObject(box), limits(limits), caption(caption), format(format), kind(kind)
    {
        // ruleOf finds the rule by this name. The class has no Q_OBJECT, so findChild cannot tell
        // it from another QObject by type: the name must match the one there, and no other direct
        // child of the box may use it.
        setObjectName(QStringLiteral("NumberRule"));
    }
    NumberInput::Limits limits;
    QString caption;
    DisplayFormat format;
    ColumnInfo::Kind kind;
};

// Null for a null box and for a box without a rule. The pointer lasts only until the next setRule
// on the box, which deletes the rule.
const NumberRule* ruleOf(const QLineEdit* box)
{
    return box ? box->findChild<NumberRule*>(QStringLiteral("NumberRule"), Qt::FindDirectChildrenOnly) : nullptr;
}

// Either the column or the format is enough: an Integer column shown as currency is an amount too.
bool isAmount(const DisplayFormat& format, ColumnInfo::Kind kind)
{
    return kind == ColumnInfo::Kind::Money || format.kind() == DisplayFormat::Kind::Currency;
}

// The decimals a money box stores: those it shows (in whole cents, or to its number format's decimals),
// else the four money holds.
int amountDecimals(const DisplayFormat& format)
{
    // A number format of 2 decimals gives 2 and one of 6 gives 4, as money holds no more.
    if (format.kind() == DisplayFormat::Kind::Currency)
        return DisplayFormat::kCurrencyDecimals;
    return format.kind() == DisplayFormat::Kind::Number ? std::min(format.decimals(), 4) : 4;
}

// A box of a number format shows its number to the format's decimals: it stores no more than it shows.
bool showsFewerDecimals(const QString& text, const DisplayFormat& format)
{
    return format.kind() == DisplayFormat::Kind::Number && DisplayText::hasMoreDecimalsThan(text, format.decimals());
}

// 2 gives "two"; a count outside the table, such as 7, is written in digits.
QString decimalsWord(int decimals)
{
    static const char* const kWords[] = {"none", "one", "two", "three", "four"};
    return decimals >= 0 && decimals < int(std::size(kWords)) ? QString::fromLatin1(kWords[decimals]) : QString::number(decimals);
}

} // namespace

namespace NumberInput {

// The format is asked first, so a numeric column shown as a date or as yes/no is not a number box.
bool isNumber(const DisplayFormat& format, ColumnInfo::Kind kind)
{
    if (format.kind() == DisplayFormat::Kind::ShortDate || format.kind() == DisplayFormat::Kind::YesNo)
        return false;
    return kind == ColumnInfo::Kind::Money || kind == ColumnInfo::Kind::Integer || kind == ColumnInfo::Kind::Real;
}

// The checks run in order and the first that fails gives the reason. A value is returned only when
// all of them pass, so callers can test either the value or the reason.
Reading read(const QString& typed, const DisplayFormat& format, ColumnInfo::Kind kind, const Limits* limits)
{
    QString text = typed.trimmed();
    // "6.2%" is read as "6.2" here. The sign must go before parsing, where it would otherwise take
    // part in the value.
    if (limits && limits->percentUnit && text.endsWith(QLatin1Char('%')))
        text.chop(1);
    const bool amount = isAmount(format, kind);
    // A currency sign belongs to an amount: "$5" in an hours, quantity or days box is no number of them.
    if (!amount && text.contains(QLatin1Char('$')))
        return {std::nullopt, Refusal::NotANumber};
    const std::optional<QVariant> v = format.parse(text, kind);
    // A failed parse does not yet tell why. Text that is no number at all is sorted out first; of
    // the rest, too many decimals is tested before size, so "1.234" in a box of whole cents is
    // refused for its decimals and not as too large.
    if (!v) {
        // A number all the same: one the box cannot hold.
        if (!DisplayText::parseNumber(text))
            return {std::nullopt, Refusal::NotANumber};
        const bool decimals = amount ? DisplayText::hasMoreDecimalsThan(text, amountDecimals(format))
                                     : DisplayText::hasMoreDecimalsThanMoney(text);
        return {std::nullopt, decimals ? Refusal::MoreDecimals : Refusal::TooLarge};
    }
    // Empty text leaves before the limits are compared, so a minimum does not make a box required.
    if (v->isNull())
        return {v, Refusal::None};
    // With a format of no decimals, "2.5" is told that it must be a whole number, which says more
    // than a count of decimals would.
    if (showsFewerDecimals(text, format))
        return {std::nullopt, format.decimals() == 0 ? Refusal::NotWhole : Refusal::MoreDecimals};
    // Stored as another number: a double keeps 15 digits, a whole-number column no fraction.
    if (kind == ColumnInfo::Kind::Real && DisplayText::hasMoreDigitsThanANumber(text))
        return {std::nullopt, Refusal::MoreDigits};
    // Currency counts as money even when the parsed value is not a Money. An Integer column shown
    // as currency then skips the whole-number test, so cents are allowed in it.
    const bool money = v->metaType() == QMetaType::fromType<Money>() || format.kind() == DisplayFormat::Kind::Currency;
    if (kind == ColumnInfo::Kind::Integer && !money) {
        const std::optional<double> d = DisplayText::parseNumber(text);
        // In a percent format a number typed without its sign stands for a hundredth of itself:
        // "200" is 2 and passes for a whole-number column, while "50" is 0.5 and is refused.
        const bool percent = format.kind() == DisplayFormat::Kind::Percent && !text.endsWith(QLatin1Char('%'));
        if (d && std::floor(percent ? *d / 100.0 : *d) != (percent ? *d / 100.0 : *d))
            return {std::nullopt, Refusal::NotWhole};
    }
    if (limits) {
        // The limits are in the units the user types. An Integer column shown as currency yields
        // money units, which are turned back into an amount before the comparison.
        const double n = v->metaType() == QMetaType::fromType<Money>() ? v->value<Money>().toDouble()
                         : money && kind == ColumnInfo::Kind::Integer  ? Money::fromUnits(v->toLongLong()).toDouble()
                                                                       : v->toDouble();
        // Both bounds are themselves allowed: with 0 to 100, 100 passes and 100.5 does not.
        if ((limits->min && n < *limits->min) || (limits->max && n > *limits->max))
            return {std::nullopt, Refusal::OutOfRange};
    }
    return {v, Refusal::None};
}

QString refusal(const QString& typed, const QString& caption, Refusal why, const DisplayFormat& format, ColumnInfo::Kind kind,
                const Limits* limits)
{
    const QString in = caption.isEmpty() ? QString() : QStringLiteral(" in \"%1\"").arg(caption);
    // Both texts go in with one arg call, which replaces the markers in a single pass, so a "%2"
    // typed by the user stays as typed. For the same reason the sentences below fill in their own
    // markers before they are joined to this text.
    const QString number = QStringLiteral("The number [%1]%2 ").arg(typed.trimmed(), in);
    // Fixed notation with the fewest digits needed: 100 is shown as "100" and 0.5 as "0.5", with
    // no exponent for large bounds.
    const auto bound = [](double d) { return QString::number(d, 'f', QLocale::FloatingPointShortest); };
    switch (why) {
    case Refusal::None: return {};
    case Refusal::NotANumber: return number + QStringLiteral("is not a valid number.");
    case Refusal::TooLarge:
        if (isAmount(format, kind))
            return number + QStringLiteral("is too large: an amount is at most %1.").arg(Money::max().toNumberString(2));
        return number + QStringLiteral("is too large.");
    case Refusal::MoreDigits: return number + QStringLiteral("has more digits than it can hold (%1).").arg(DisplayText::kNumberDigits);
    case Refusal::MoreDecimals:
        if (!isAmount(format, kind) && format.kind() == DisplayFormat::Kind::Number)
            return number + QStringLiteral("has more decimals than the box shows (%1).").arg(decimalsWord(format.decimals()));
        // A box that is neither an amount nor of a number format is held to the four decimals of
        // money, the same test read makes when parsing fails.
        return number
               + QStringLiteral("has more decimals than an amount can hold (%1).")
                     .arg(decimalsWord(isAmount(format, kind) ? amountDecimals(format) : 4));
    case Refusal::NotWhole: return number + QStringLiteral("must be a whole number.");
    case Refusal::OutOfRange:
        // Without limits there are no bounds to name, so the general sentence at the end is used.
        if (!limits)
            break;
        if (limits->min && limits->max)
            return number + QStringLiteral("must be from %1 to %2.").arg(bound(*limits->min), bound(*limits->max));
        // Only a lone minimum of 0 gets this wording; 0 to 100 has already been answered as a
        // range.
        if (limits->min && *limits->min == 0.0)
            return number + QStringLiteral("cannot be negative.");
        if (limits->min)
            return number + QStringLiteral("cannot be below %1.").arg(bound(*limits->min));
        return number + QStringLiteral("cannot be above %1.").arg(bound(limits->max.value_or(0.0)));
    }
    return QStringLiteral("The value [%1]%2 is not one the box can take.").arg(typed.trimmed(), in);
}

void setRule(QLineEdit* box, const Limits& limits, const QString& caption, const DisplayFormat& format, ColumnInfo::Kind kind)
{
    if (!box)
        return;
    // The old rule is deleted at once and not later from the event loop, so the lookup by name
    // cannot find it in place of the new one. Deleting null is harmless for a box that had none.
    delete const_cast<NumberRule*>(ruleOf(box));
    new NumberRule(box, limits, caption, format, kind);
    // A key dropped on the way would change what was typed without a word ("1e20" into "120").
    KeyFilters::setJudgedWhenLeft(box, true);
}

// May be called again to change the rule of a box: the rule is replaced each time, but the signal
// is connected only once.
void watch(QLineEdit* box, const Limits& limits, const QString& caption, const DisplayFormat& format, ColumnInfo::Kind kind)
{
    if (!box)
        return;
    setRule(box, limits, caption, format, kind);
    if (box->property("torvikNumberWatched").toBool())
        return;
    // Without this mark a second call would connect again, and one bad text would be refused
    // twice.
    box->setProperty("torvikNumberWatched", true);
    // The rule is looked up when the signal comes, not captured, so a rule set later applies. The
    // box is also the context object, which ends the connection with it.
    QObject::connect(box, &QLineEdit::editingFinished, box, [box] {
        if (const QString why = refusalOf(box); !why.isEmpty())
            BoxRefusal::refuseLeft(box, why);
    });
}

Reading readBox(const QLineEdit* box)
{
    if (!box)
        return {std::nullopt, Refusal::NotANumber};
    const NumberRule* rule = ruleOf(box);
    // A box without a rule is read as money in whole cents and without limits. refusalOf falls
    // back to the same format and kind, and the two must agree or the message would not fit the
    // reading.
    const DisplayFormat format = rule ? rule->format : DisplayFormat::currency();
    const ColumnInfo::Kind kind = rule ? rule->kind : ColumnInfo::Kind::Money;
    return read(box->text(), format, kind, rule ? &rule->limits : nullptr);
}

QString refusalOf(const QLineEdit* box)
{
    const Reading r = readBox(box);
    if (r.why == Refusal::None)
        return {};
    const NumberRule* rule = ruleOf(box);
    // The caption given with the rule comes first; the box's own is looked up only when that is
    // empty.
    const QString caption = rule && !rule->caption.isEmpty() ? rule->caption : BoxRefusal::captionOf(box);
    return refusal(box->text(), caption, r.why, rule ? rule->format : DisplayFormat::currency(),
                   rule ? rule->kind : ColumnInfo::Kind::Money, rule ? &rule->limits : nullptr);
}

// The order of the list is the order of asking. It stops at the first refused box, so one call
// gives at most one message, and false means that every box's text is taken.
bool refuseFirst(std::initializer_list<QLineEdit*> boxes)
{
    for (QLineEdit* box : boxes)
        if (const QString why = refusalOf(box); !why.isEmpty()) {
            BoxRefusal::refuse(box, why);
            return true;
        }
    return false;
}

// An empty box and a refused one are kept apart: the first gives a zero amount, the second no
// value, which a caller must not treat as 0.
std::optional<Money> amountOf(const QLineEdit* box)
{
    const Reading r = readBox(box);
    if (!r.value)
        return std::nullopt;
    if (r.value->isNull())
        return Money();
    return Money::fromVariant(*r.value);
}

} // namespace NumberInput
