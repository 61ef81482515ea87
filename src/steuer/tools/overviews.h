#pragma once

#include "taxcalc/assessment/assessmentresult.h"

#include <QString>
#include <QVector>

#include <functional>

struct ToolCase;

// The overviews of "Extras › Übersichten": the figures of one subject of the
// case and its computation (the joint assessment of a couple), per person
// where the law keeps them per person. They show and store nothing else.
namespace Overviews {

struct Row
{
    enum Kind { Section, PerPerson, Amount };
    Kind kind = Amount;
    QString label;
    // PerPerson: the taxpayer's and the spouse's figure; the sum is the
    // amount.
    TaxCalc::Cents person[2] = {0, 0};
    TaxCalc::Cents amount = 0;
    // How the figures read: an amount in cents, a whole number, a rate in
    // millionths (shown as a percentage with four decimals).
    enum Format { Money, Number, Millionths };
    Format format = Money;
    // A result line (shown bold).
    bool result = false;
};

struct Overview
{
    int id = 0;  // the tool's command id
    QString title;
    QString introduction;
    std::function<QVector<Row>(const ToolCase& source)> rows;
    // Under the table; empty: that it shows the program's computation.
    QString remark;
};

// Every overview, in the order of the menu. (9632 shows the overview of
// 9424 under a second name.)
const QVector<Overview>& all();
// Null for an id of no overview.
const Overview* find(int id);

// The dialog path of an overview's form ("WERKZEUG[M]\U9264").
QString dialogPath(int id);

} // namespace Overviews
