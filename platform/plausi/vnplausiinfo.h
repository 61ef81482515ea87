#pragma once

#include <QString>

// One entry of the input check: what was found, for which form and person.
class vnPlausiInfo
{
public:
    // The filter bit of the entry's kind (vnPlausiCollector).
    int kind = 0;
    // The class of a check ("Fehler", "ELSTER" ...) or of the entry.
    QString klass;
    // The form that shows it; opening the entry opens it.
    QString dlgPath;
    // The data path of the form's record.
    QString dbPath;
    // The field the entry is about (its name in the record); opening the
    // entry puts the focus there. Empty: the form as a whole.
    QString field;
    // The form's title.
    QString name;
    // What the entry says.
    QString text;
    // More about it (a note's text).
    QString details;
    // 1 the taxpayer, 2 the spouse, 3 both.
    int owner = 3;
    // A mark of the form: "bookmark" or "note"; empty for other entries.
    QString important;

    QString getImportant() const { return important; }
    QString getDBPath() const { return dbPath; }
    QString getName() const { return name; }
    QString getDetails() const { return details; }
};
