#pragma once

#include <QChar>
#include <QList>
#include <QString>

// The notice variables: the values of an assessment notice that the
// assessment check compares with the program's own, read once from
// ":/bescheid/bescheidvariablen.tsv" (its header describes the fields).
// Rows with a person ("{P}") come once for each person, the taxpayer's
// first.
struct BescheidVariablenDef
{
    enum Kind { Amount, Integer, Text };
    // Small differences are judged apart (evaluations 3 and 4).
    static constexpr qint64 kGeringCents = 1000;

    QString name;
    QString record;      // number in the notice record format
    QString part;        // "Bds004_" ... "Bds008_"
    QString taxVariable; // variable of the tax computation
    QChar favour;        // '+', '-' or '0'
    int person = -1;     // 0, 1, or -1 for a value of the case

    Kind kind() const;
    // "BDS_TXT", "BDS_INT" or "BDS_EURO": the type name the check reads.
    QString typeName() const;

    static const QList<BescheidVariablenDef>& all();
    // Null for a name that is no notice variable.
    static const BescheidVariablenDef* find(const QString& name);
    // The variables kept in that part, in table order.
    static QList<const BescheidVariablenDef*> ofPart(const QString& part);
    // Reads a table in the file's format; malformed lines are logged and
    // skipped.
    static QList<BescheidVariablenDef> fromText(const QString& text);
};
