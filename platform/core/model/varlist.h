#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class DatenBase;
class DatenTyp;
class vnStatusFlags;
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
    QString toQString(int flags = 0, const QString& format = QString()) const;
    bool isEmpty() const;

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

    // Hands each variable to the receiver: its path from the list (a text
    // valid only during the call), its value and status bits; recursive
    // takes the lists below too. The receiver stops the walk by answering
    // false; false when it was stopped.
    using VariableReceiver = std::function<bool(const QString& path, const DatenTyp& value, unsigned long status)>;
    virtual bool forEachVariable(const VariableReceiver& receive, bool recursive) const = 0;
    // The name that stands for the list itself in listings ("Root" for the
    // root of a case).
    virtual QString getRootName() const = 0;

    // Appends one line per variable of the list, "<name> = <value>": name
    // is rootName, a backslash and the variable's path (the path alone when
    // rootName is empty), value its locale-free stored text (a line break in
    // it written as "\n" or "\r", so that every variable stays one line).
    //   recursive     the lists below too
    //   withType      the value with its type letter in front ("A:12.50")
    //   maxDepth      0 every level; else only variables at most that many
    //                 lists below
    //   statusFilter  no bits: every variable; else only those with all its
    //                 bits set
    //   withEmpty     variables without content too
    //   withStatus    the status bits behind the value, " [0x400]"
    // Lines come in the order of the list.
    static void writeVarlistDatapath(const Varlist* list, QStringList& lines, bool recursive, bool withType,
                                     const QString& rootName, int maxDepth, const vnStatusFlags& statusFilter,
                                     bool withEmpty, bool withStatus);

    // A history point of the developer diagnostics: a snapshot of the
    // values, which replaces the one before. type 2 also takes the status
    // bits of each variable (any other type the values only); recursive
    // the lists below too.
    void pushHistory(int type, bool recursive);
    // Appends one line per variable whose value (or status) differs
    // between the history point and now, "<prefix><path>: <then> -> <now>"
    // in path order, an absent value written "(leer)". False, and no line,
    // when nothing differs or there is no history point.
    bool dumpHistoryDiff(QStringList& lines, const QString& prefix) const;

private:
    QMap<QString, QString> historyValues(int type, bool recursive) const;

    struct HistoryPoint
    {
        int type = 0;
        bool recursive = false;
        QMap<QString, QString> values;
    };
    HistoryPoint m_history;
    bool m_hasHistory = false;
};
