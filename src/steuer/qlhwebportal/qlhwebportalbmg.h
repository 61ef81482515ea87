#pragma once

#include "core/data/eurotype.h"

#include <QList>
#include <QString>
#include <QStringList>

// One amount that went into the membership-fee basis: the form, the person
// label with the line's caption, and the amount counted (never negative).
struct KVO_QlhWebPortalBmgZeile
{
    QString anlage;
    QString bezeichnung;
    EuroType betrag;
};

// One line of the fee basis as the association defines it: form, caption,
// how its sign counts, and where its amount comes from. The amount of a
// person is the sum of the case fields (the person's case total) plus the
// computation value when that is greater than zero.
struct KVO_QlhWebPortalBmgPosten
{
    QString anlage;
    QString caption;
    // True: a negative amount counts 0. False: its absolute value counts.
    bool positiveOnly;
    // Data paths of the case with "{P}" for the person's record (M or F).
    QStringList fields;
    // A variable of the tax computation with "{p}" for the person (0 or 1);
    // empty for none.
    QString computation;
};

// The 31 lines in the order they are added for each person.
const QList<KVO_QlhWebPortalBmgPosten>& vn_qlhBmgPosten();

// Adds one amount to the running total: positiveOnly counts a negative
// amount as 0, otherwise a negative amount counts with its absolute value;
// 0 adds nothing. A counted amount appends its line, labelled "label,
// caption" (the caption alone without a label). The new total.
EuroType addBmgZeile(const EuroType& total, EuroType amount, const QString& label, const QString& caption,
                     const QString& anlage, QList<KVO_QlhWebPortalBmgZeile>& lines, bool positiveOnly);
