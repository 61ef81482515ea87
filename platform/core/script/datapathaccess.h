#pragma once

#include <QString>

class DatenTyp;
class parseStruct;

// How the script built-ins get, set and isEdit and the macro $GET reach the
// values of a case by data path. A relative path (a bare variable name) refers
// to the context's data object; an absolute one to the case the context
// belongs to, or the active case without a context.
class DataPathAccess
{
public:
    virtual ~DataPathAccess();

    // False with a German error text when the path names no value.
    virtual bool readValue(const parseStruct* ps, const QString& path, DatenTyp& value, QString& error) const = 0;
    // False with an error text when the path names no value or the text does
    // not fit its type; the value is then unchanged.
    virtual bool writeValue(const parseStruct* ps, const QString& path, const QString& text, QString& error) = 0;
    // Whether the value or record at the path holds an entry.
    virtual bool isEdited(const parseStruct* ps, const QString& path, bool& edited, QString& error) const = 0;

    // The installed access (null: there is no case data to reach). Not owned.
    static DataPathAccess* instance();
    static void setInstance(DataPathAccess* access);
};
