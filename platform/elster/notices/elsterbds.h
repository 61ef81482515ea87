#pragma once

#include "elster/api/steuerbescheid.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class ElsterBDSListe_;

// One assessment notice kept in a case (in a list of notices).
class ElsterBDS
{
public:
    explicit ElsterBDS(const ElsterAPI::Steuerbescheid& bescheid);

    const ElsterAPI::Steuerbescheid& getSteuerbescheid() const { return m_bescheid; }
    const ElsterAPI::SteuerbescheidData& getData() const { return m_bescheid.getData(); }
    ElsterAPI::Error getError() const { return m_bescheid.getError(); }
    bool hasError() const { return !m_bescheid.getError().isEmpty(); }

    // The record of that number (empty when the notice lacks it) and its
    // value as plain or decorated text (empty then).
    ElsterAPI::SteuerbescheidRecord getRecord(const QString& number) const { return getData().getRecord(number); }
    QString getRecordValueString(const QString& number) const { return getRecord(number).toString(); }
    QString getRecordValueStringDecorated(const QString& number) const { return getRecord(number).toDecoratedString(); }

    QDate getBescheiddatum() const { return m_bescheid.getBescheiddatum(); }
    // Names the notice by its values (records and explanations): the same
    // notice fetched or imported again has the same one, another notice
    // another.
    QString getKennung() const;
    // Changes mark the case as changed.
    void setBescheiddatum(const QDate& date);
    void setUebermittlungsZeitpunkt(const QDateTime& time);

private:
    friend class ElsterBDSListe_;
    friend class Losst_;
    void changed();

    ElsterAPI::Steuerbescheid m_bescheid;
    ElsterBDSListe_* m_list = nullptr;
    qint64 m_rowId = 0;
    QString m_created;
};
