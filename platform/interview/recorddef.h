#pragma once

#include "core/data/datentyp.h"
#include "core/model/besitzertype.h"
#include "core/model/recordschema.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The records of the form catalogue (formcatalog.h) with their fields.

// One value of a record.
struct FieldDef
{
    QString name;
    DatenTyp::Typ typ = DatenTyp::Text;
    QString caption;
    // Choices of a field shown as a choice box: stored value and text.
    QList<QPair<QString, QString>> choices;
    // Start value as the catalogue writes it (stored text form of the type).
    QString startText;
    DatenTyp startValue;
    bool derived = false;
    int arraySize = 0;
    QStringList subValues;
    // Format check beyond the type: "idnr", "iban", "bic", "plz"; empty for none.
    QString check;
    // For a postcode field (check "plz"): the fields of its town and state,
    // filled from the postcode table while they are empty.
    QString townField;
    QString stateField;
    // Allowed range of a number: both empty for none.
    QString minimum;
    QString maximum;
    // Help text shown with the field.
    QString hint;
    // Script conditions, run on the field's record: shown and editable only
    // while they give a value other than 0 (empty: always).
    QString visibleIf;
    QString enabledIf;
    // A rule on the record while the field holds a value, and the hint when
    // it fails (empty: none).
    QString validIf;
    QString invalidHint;
    int line = 0;
};

// One record (or one record per person, or one per list entry).
struct RecordDef
{
    // Data path with "{n}" for the entry number of a list record.
    QString path;
    QString className;
    // Main-filter key of the topic the record belongs to; empty for none.
    QString topic;
    // For records kept per person: the owners besides the one in the path
    // (the path is written with [M]; "F" gives the same record below [F]).
    QStringList persons;
    // Whose data the record holds when the path does not say it (the
    // spouse's personal record lies below [M]); BesitzerKeiner: the path's.
    BesitzerType owner = BesitzerKeiner;
    QList<FieldDef> fields;
    RecordSchema schema;
    QString file;
    int line = 0;

    const FieldDef* field(const QString& name) const;
    // The field of a value name, which may name an array element
    // ("aa_Abgabe_ETin[1]") or a sub-value ("ad31_Steuernummer.Beide");
    // null when the name does not fit a field of the record.
    const FieldDef* fieldOfValue(const QString& valueName) const;
    bool isListEntry() const { return path.contains(QLatin1String("{n}")); }
};
