#pragma once

#include "core/data/datentyp.h"
#include "core/model/vnpath.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// What the program knows of the values of one record class: the name, type
// and start value of each. Records of a class with a schema read a value
// nobody entered as the start value of its type; values outside the schema
// are kept as they are.
struct FieldSchema
{
    QString name;
    DatenTyp::Typ typ = DatenTyp::Generic;
    // The value read while nothing is stored (an empty value of the type
    // unless the definition gives a start value).
    DatenTyp startValue;
    // Array values ("aa_Abgabe_ETin[1]"): the number of elements; 0 for a
    // plain value.
    int arraySize = 0;
    // Sub-values ("ad31_Steuernummer.Beide"): their names; empty for none.
    QStringList subValues;
    // Filled by the computation, never by the user.
    bool derived = false;
};

class RecordSchema
{
public:
    QString className;
    QHash<QString, FieldSchema> fields;

    // The field a value segment names ("aa1_Name", "aa_Abgabe_ETin[1]",
    // "ad31_Steuernummer.Beide"), or null when the segment does not fit one.
    const FieldSchema* field(const DatenPathSegment& value) const;
};

// Where records find their schema. The interview library installs the
// lookup from its form catalogue; without one no record has a schema.
namespace RecordSchemas {

// recordPath in the generic form of vnPath::genericText ("Ki_[M]\Ki0000_\Ki0001_{n}").
using Lookup = std::function<const RecordSchema*(const QString& genericRecordPath)>;

void install(const Lookup& lookup);
const RecordSchema* find(const vnPath& recordPath);
// The schema of the value's field, or null.
const FieldSchema* findField(const vnPath& valuePath);

} // namespace RecordSchemas
