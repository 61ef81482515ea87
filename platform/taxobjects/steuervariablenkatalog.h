#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// The variable catalogue of the tax computation objects (the file
// resources/taxvars/steuervariablen.tsv, whose head describes the format):
// name, type, source, meaning and inputs of every variable. TSteuer and
// TLohnsteuerBeide make their variables from it; the tax meter, the slider
// and the notice check find the names there.
struct SteuerVariablenDef
{
    QString name;      // "{p}" replaced by the person
    int typ = 0;       // SteuerVariable::Typ
    QString source;    // "{p}" replaced by the person
    QString meaning;
    QStringList inputs;  // data paths, "{P}" replaced by M or F
    int person = -1;   // 0 or 1 for rows written with {p}, else -1

    bool isDelta() const { return source.startsWith(QLatin1String("delta:")); }
    bool isWage() const { return source.startsWith(QLatin1String("wage:")); }
    // The category code of a delta variable (TaxCalc::WhatIfCategory).
    int deltaCategory() const { return source.mid(6).toInt(); }
};

class SteuerVariablenKatalog
{
public:
    // The program's catalogue (":/taxvars/steuervariablen.tsv"), read on
    // first use; errors are logged and leave the rows that were readable.
    static const SteuerVariablenKatalog& instance();
    // Reads the text of a catalogue; errors as "<line>: <text>".
    static SteuerVariablenKatalog read(const QByteArray& text, QStringList* errors);

    const QVector<SteuerVariablenDef>& rows() const { return m_rows; }
    // A variable by its name, written with "." or "\" (null when unknown).
    const SteuerVariablenDef* find(const QString& name) const;
    // The catalogue's form of a name: groups separated by ".".
    static QString normalized(const QString& name);

private:
    QVector<SteuerVariablenDef> m_rows;
    QHash<QString, int> m_index;
};
