#pragma once

#include "core/case/caserecords.h"

#include <QMap>
#include <QString>
#include <QStringList>

class DatenBase;
class ElsterKennziffernTabelle;
class Steuer;

// The case's ELSTER data container (kvoERiCDataContainer::of): the case's values as
// ELSTER fields, in groups (the forms of the identifier table,
// resources/elster/kennziffern.tsv), each field an identifier with the text
// of its value. It is filled from the case and fills the case through the
// identifier table. What it holds is derived from the case values, so it
// adds nothing to the case file.
class kvoERiCDataContainer : public CaseRecordKeeper
{
public:
    kvoERiCDataContainer();
    explicit kvoERiCDataContainer(const ElsterKennziffernTabelle& table);

    // The container of the case, made on first use and kept with it.
    static kvoERiCDataContainer& of(Steuer& steuer);

    void clear() { m_groups.clear(); }
    bool isEmpty() const { return m_groups.isEmpty(); }
    void setValue(const QString& group, const QString& id, const QString& value);
    // Empty when no group holds the identifier.
    QString value(const QString& id) const;
    QStringList groups() const { return m_groups.keys(); }
    // Identifier -> value of one group.
    QMap<QString, QString> fields(const QString& group) const { return m_groups.value(group); }
    QMap<QString, QString> allFields() const;

    // Takes the values of the case (its root): every identifier whose field
    // holds a value, in the group the table names.
    void fillFrom(const DatenBase& root);
    // Stores the fields in the case, whole or not at all (the problems).
    QStringList writeTo(DatenBase& root) const;

    // Fills the case through the container: takes its values, empties the
    // fields of the table in the case and stores the values back, so that
    // what is read afterwards went through the container (the problems).
    QStringList refill(DatenBase& root);

    // Self-test: every identifier of the table gets a value its field takes,
    // goes through a scratch case and must come back unchanged; each
    // failure is an error line. Answers the number of failures.
    int unittest();

    bool writeRecords(CaseRecordTables*) const override { return true; }

private:
    const ElsterKennziffernTabelle& m_table;
    QMap<QString, QMap<QString, QString>> m_groups;
};
