// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ui/DisplayFormat.h"

#include <QString>
#include <QVariant>
#include <initializer_list>
#include <optional>

class QLineEdit;

// The one rule of every number box and grid cell, bound to a field or not: what is stored is exactly what
// was typed, or the text is refused naming the box. A money box shown in whole cents takes whole cents;
// a comma stands only between groups of three digits; a box with limits takes nothing outside them.
namespace NumberInput {

// What a number box or cell takes beyond what its column holds.
struct Limits {
    std::optional<double> min;
    std::optional<double> max;
    // The value is a percent ("6.2" is 6.2 %): a typed "%" is its unit, not a division by 100.
    bool percentUnit = false;
};
// Amounts, costs, limits, bases and hours: never below 0.
inline Limits nonNegative()
{
    return {0.0, std::nullopt, false};
}
// A rate in percent: 0 to 100.
inline Limits percentRate()
{
    return {0.0, 100.0, true};
}

// Why typed text is no value a number box can take.
enum class Refusal { None, NotANumber, TooLarge, MoreDigits, MoreDecimals, NotWhole, OutOfRange };

struct Reading {
    std::optional<QVariant> value; // none: refused; a null value: the text is empty
    Refusal why = Refusal::None;
};

// Whether a box or cell of the column kind shown in the format is a number box (this rule's).
bool isNumber(const DisplayFormat& format, ColumnInfo::Kind kind);

// The value typed text stands for in a number box of the column kind shown in the format, or why it
// stands for none.
Reading read(const QString& typed, const DisplayFormat& format, ColumnInfo::Kind kind, const Limits* limits = nullptr);

// What a box or cell known as `caption` says of text refused for `why`: "The number [12,34] in "Hours"
// is not a valid number." Without a caption the box is not named.
QString refusal(const QString& typed, const QString& caption, Refusal why, const DisplayFormat& format, ColumnInfo::Kind kind,
                const Limits* limits = nullptr);

// A number box that no binder serves (a figure a window works with before anything is stored): it takes
// every key (what it holds is what was typed), and left holding text the rule refuses it says so once,
// naming itself by its label, and keeps the focus. An empty box passes. Money by default, in whole cents.
// `caption` names the box where its label does not (empty: its label's text).
void watch(QLineEdit* box, const Limits& limits = {}, const QString& caption = {}, const DisplayFormat& format = DisplayFormat::currency(),
           ColumnInfo::Kind kind = ColumnInfo::Kind::Money);
// The first of the boxes whose text is refused says so (naming it) and takes the focus back: true then.
// A window's action that reads them (Print, Post) asks it first.
bool refuseFirst(std::initializer_list<QLineEdit*> boxes);
// The rule alone, for a box whose window judges it itself when it is left: it takes every key, and its
// text reads (readBox, refusalOf) by the rule given.
void setRule(QLineEdit* box, const Limits& limits = {}, const QString& caption = {},
             const DisplayFormat& format = DisplayFormat::currency(), ColumnInfo::Kind kind = ColumnInfo::Kind::Money);
// What a watched box's text reads as (any line edit: as money in whole cents).
Reading readBox(const QLineEdit* box);
// What a watched box says of its text; empty when the text is one it takes.
QString refusalOf(const QLineEdit* box);
// The amount in a watched money box: 0 when it is empty, none when its text is refused.
std::optional<Money> amountOf(const QLineEdit* box);

} // namespace NumberInput
