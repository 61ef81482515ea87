#pragma once

#include "taxcalc/money/cents.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

struct ToolCase;

// The calculators of "Extras › Rechner": each a small form whose values
// start from the case and whose result follows every change. They compute
// with the law of 2017 (TaxCalc::lawFor) and store nothing in the case; only
// the gross-net mode's own page keeps its values there (CalculatorPage).
namespace Calculators {

// One value the user enters. Amounts are cents, counts whole numbers, a
// flag 0 or 1, a choice the index of its text.
struct Field
{
    // An amount is never negative, a signed amount may be (an income).
    enum Kind { Amount, SignedAmount, Count, Flag, Choice };
    Field(Kind kind, const QString& label, qint64 maximum = 0, const QStringList& choices = {})
        : kind(kind), label(label), maximum(maximum), choices(choices)
    {
    }
    Kind kind;
    QString label;
    qint64 maximum;            // Count: the largest number allowed
    QStringList choices;       // Choice: the texts
};

// One line of the result; the last line is the result itself.
struct Line
{
    QString label;
    TaxCalc::Cents amount = 0;
};

struct Calculator
{
    int id = 0;                // the tool's command id
    QString title;
    QString introduction;
    QVector<Field> fields;
    // The values the form starts with, from the case (person 0 taxpayer,
    // 1 spouse), in the order of the fields.
    std::function<QVector<qint64>(const ToolCase& source, int person)> start;
    // The result of the values, in the order of the fields.
    std::function<QVector<Line>(const QVector<qint64>& values)> compute;
    // A remark under the result (what the calculator leaves out).
    QString remark;
};

// Every calculator, in the order of the menu.
const QVector<Calculator>& all();
// Null for an id of no calculator.
const Calculator* find(int id);

// The dialog path of a calculator's form ("WERKZEUG[M]\R9232").
QString dialogPath(int id);

} // namespace Calculators
