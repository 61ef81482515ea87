#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// One receipt of pre-filled tax-office data (a wage certificate, a pension
// notice ...) as it was taken over into a case: who it is for, what it is,
// and the receipt itself (its JSON, taxoffice/taxofficereceipt.h).
class kvoVaStBeleg
{
public:
    QString getBelegID() const { return m_id; }
    QString getBelegart() const { return m_kind; }
    int getJahr() const { return m_year; }
    QString getSteuerIdNr() const { return m_idnr; }
    // Running number of the receipt in its retrieval, from 1.
    int getLfdNr() const { return m_number; }
    // 0 the taxpayer, 1 the spouse.
    int getPerson() const { return m_person; }
    // SHA-256 of the receipt file, hexadecimal.
    QString getHashwert() const { return m_hash; }
    QDateTime getAbholzeitpunkt() const { return m_retrieved; }
    // The receipt's file name in the tax office's inbox.
    QString getTransferticket() const { return m_file; }
    // 1 new, 2 a corrected receipt replacing one of the same id.
    int getDataAction() const { return m_dataAction; }
    bool isAssumed() const { return m_assumed; }
    // The receipt as the tax office delivered it.
    QJsonObject getData() const { return m_data; }
    // Where the receipt came from (0 for receipts stored before the source
    // was kept; 3 the retrieval through an account of the retrieval
    // service), the public key and the account name of that retrieval, and
    // the kind of person it was retrieved for (2 the taxpayer, 3 the spouse).
    int getDataSource() const { return m_dataSource; }
    QString getPublicKey() const { return m_publicKey; }
    QString getAccountName() const { return m_accountName; }
    int getPersonType() const { return m_personType; }

    void setBelegID(const QString& id) { m_id = id; }
    void setBelegart(const QString& kind) { m_kind = kind; }
    void setJahr(int year) { m_year = year; }
    void setSteuerIdNr(const QString& idnr) { m_idnr = idnr; }
    void setLfdNr(int number) { m_number = number; }
    void setPerson(int person) { m_person = person; }
    void setHashwert(const QString& hash) { m_hash = hash; }
    void setAbholzeitpunkt(const QDateTime& time) { m_retrieved = time; }
    void setTransferticket(const QString& file) { m_file = file; }
    void setDataAction(int action) { m_dataAction = action; }
    void setAssumed(bool assumed) { m_assumed = assumed; }
    void setData(const QJsonObject& data) { m_data = data; }
    void setDataSource(int source) { m_dataSource = source; }
    void setPublicKey(const QString& key) { m_publicKey = key; }
    void setAccountName(const QString& name) { m_accountName = name; }
    void setPersonType(int type) { m_personType = type; }

    QJsonObject toJson() const;
    static bool fromJson(const QJsonObject& object, kvoVaStBeleg* beleg);
    bool operator==(const kvoVaStBeleg& o) const { return toJson() == o.toJson(); }

    // Writes the receipt as the tax office delivered it (the inbox's JSON,
    // taxoffice/taxofficereceipt.h) into the folder as "<receipt id>.json",
    // so that the local tax office can take it back ("fenu-taxoffice
    // receipt --file"); an existing file is replaced. False when there is
    // nothing to write, the id is no receipt id or the file is not written.
    bool exportDataToXMLFile(const QString& folder) const;
    // The receipt kinds of the developer's templates, in their order.
    static const QStringList& sampleKinds();
    // Writes a valid receipt of this receipt's kind (one of sampleKinds) with
    // sample values of the form catalogue into the folder as "<kind>.json".
    // False for another kind or when the file is not written.
    bool createXMLSample(const QString& folder) const;

private:
    QString m_id;
    QString m_kind;
    int m_year = 0;
    QString m_idnr;
    int m_number = 0;
    int m_person = 0;
    QString m_hash;
    QDateTime m_retrieved;
    QString m_file;
    int m_dataAction = 1;
    bool m_assumed = false;
    QJsonObject m_data;
    int m_dataSource = 0;
    QString m_publicKey;
    QString m_accountName;
    int m_personType = 0;
};

// A value of a receipt that was not taken over because the user had entered
// another one in that field: the user's value stays, this hint says so.
class kvoVaStDUEHintInfo
{
public:
    QString datenpfad;      // data path of the value in the case
    QString feld;           // the field's caption
    QString formular;       // the form's title
    QString dlgPath;        // the form that shows the field
    QString wertFall;       // the user's value, stored text form
    QString wertBeleg;      // the receipts' value, stored text form
    QString textFall;       // the same as shown in the form
    QString textBeleg;
    QStringList belegIds;   // the receipts the value comes from

    // "<form>: <field>: eingetragen <case>, laut Beleg <receipt>".
    QString getText() const;

    QJsonObject toJson() const;
    static kvoVaStDUEHintInfo fromJson(const QJsonObject& object);
    bool operator==(const kvoVaStDUEHintInfo& o) const { return toJson() == o.toJson(); }
};

// One retrieval of pre-filled tax-office data: the receipts taken over and
// the hints it left.
class kvoVaStDaten
{
public:
    bool isEmpty() const { return m_belege.isEmpty(); }
    QDateTime getAbholzeitpunkt() const { return m_retrieved; }
    void setAbholzeitpunkt(const QDateTime& time) { m_retrieved = time; }
    QList<kvoVaStBeleg> getBelegeList() const { return m_belege; }
    void setBelegeList(const QList<kvoVaStBeleg>& belege) { m_belege = belege; }
    int countAssumedBelege() const;
    QList<kvoVaStDUEHintInfo> getVastDUEHintInfoList() const { return m_hints; }
    void setVastDUEHintInfoList(const QList<kvoVaStDUEHintInfo>& hints) { m_hints = hints; }

    QJsonObject toJson() const;
    static bool fromJson(const QJsonObject& object, kvoVaStDaten* daten);
    bool operator==(const kvoVaStDaten& o) const { return toJson() == o.toJson(); }

private:
    friend class Prt_;
    QDateTime m_retrieved;
    QList<kvoVaStBeleg> m_belege;
    QList<kvoVaStDUEHintInfo> m_hints;
    qint64 m_rowId = 0;
};
