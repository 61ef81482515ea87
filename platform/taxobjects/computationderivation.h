#pragma once

#include "core/data/eurotype.h"

#include <QList>
#include <QString>

class TSteuer;

// The derivation of a computation as lines, in the order of the variable
// catalogue (steuervariablen.tsv): every amount the computation holds other
// than zero, with its meaning, its person and its step. It follows the
// catalogue, so a variable added there shows here without more work.
namespace ComputationDerivation {

struct Line
{
    // The step the line belongs to ("Einkünfte aus nichtselbständiger Arbeit");
    // empty for a group without a title of its own (it stays under the last).
    QString step;
    QString name;
    // The meaning, beginning with a capital.
    QString text;
    // 0 taxpayer, 1 spouse, -1 the case as a whole.
    int person = -1;
    EuroType amount;
    // A total of the derivation (sum of income, taxable income, tax due ...).
    bool total = false;
};

QList<Line> lines(const TSteuer& computation);

} // namespace ComputationDerivation
