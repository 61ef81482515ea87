#pragma once

#include "core/data/datentyp.h"

#include <QString>

class DatenBase;
struct FieldSchema;

// One named value of a record, as callers that work by variable name see it
// (form fields, the member exchange, the macros). It reads and writes the
// record's value, so a change through it marks the case like any other.
class Variable
{
public:
    Variable(DatenBase* record, const QString& name, const FieldSchema* schema);

    const QString& getName() const { return m_name; }
    DatenBase* getRecord() const { return m_record; }
    // The field definition of the record's schema; null for a value the
    // schema does not know.
    const FieldSchema* schema() const { return m_schema; }

    DatenTyp getDatenTyp() const;
    QString toQString(int flags = 0, const QString& format = QString()) const { return getDatenTyp().toQString(flags, format); }
    bool isEmpty() const { return getDatenTyp().isEmptyValue(); }

    // Stores the value in the variable's type; false (nothing stored) when
    // the text does not fit the type.
    bool DatenTypFromString(const QString& text, const QString& format = QString());
    void SetValue(const DatenTyp& value);

private:
    DatenBase* m_record;
    QString m_name;
    const FieldSchema* m_schema;
};

// A list of named values.
class Varlist
{
public:
    virtual ~Varlist();

    // The variable of that name; sub names a sub-value ("Beide" for
    // "name.Beide"), empty for the value itself. Without create only a value
    // that is stored or that the record's schema knows is found; null
    // otherwise.
    virtual Variable* getVar(const QString& name, const QString& sub, bool create) = 0;
    // True when no value of the list (nor of anything below it) holds content.
    virtual bool IstLeerAll() const = 0;
};
