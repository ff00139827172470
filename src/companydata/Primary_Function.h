// SPDX-FileCopyrightText: 2026 The Torvik developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/db/Money.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

class Database;

// Single-value queries and sums over the open company, and the amount in words of a check.
//
// The pieces of a query (expression, table, condition) are the program's own SQL text: bracketed names
// and a condition with "?" placeholders. Every value goes in `params`, never into the text.
namespace Primary_Function {

// "Select <expression> From <table> Where <condition>": the first column added up over all rows, nulls
// skipped; 0 when there is no row. For quantities and rates.
double SumField(const QString& expression, const QString& table, const QString& condition, const QVariantList& params = {});
// "Select Count (<field>)  From <table> Where <condition>"; 0 when the count comes back null.
qlonglong CountRecords(const QString& field, const QString& table, const QString& condition, const QVariantList& params = {});
// The column <field> (a plain column name, bracketed or not) of the first row; " " when there is no row
// or the value is null. An empty condition reads the first row of the table (the one-row settings tables).
// Values come typed by their column (a money column gives Money, a date column QDate).
QVariant LookupField(const QString& field, const QString& table, const QString& condition = {}, const QVariantList& params = {});
// The value unless it is null; for null the default (the whole number 0 when none is given).
QVariant NullToValue(const QVariant& value, const QVariant& defaultValue = QVariant(0));
// "[Name]" gives "Name": when the first character is "[", the first and the last character go.
QString StripBrackets(const QString& name);
// A check amount in words: "One Thousand Two Hundred Thirty Four and 56/100". The amount is rounded to
// cents first (RoundCents). A negative amount is written as its size after "Minus ".
QString AmountInWords(Money amount);
QString AmountInWords(double amount);
// floor(100 x + 0.5) / 100: an exact half cent goes up.
Money RoundCents(Money amount);
double RoundCents(double amount);
// The words of a group of one to three digits ("" for 0).
QString HundredsWords(const QString& group);
// The words of two digits: "Ten" to "Nineteen", or a tens word and a digit word.
QString TensWords(const QString& digits);
// "One" to "Nine"; "" for anything else.
QString DigitWord(const QString& digit);

} // namespace Primary_Function
