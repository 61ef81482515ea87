#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QString>

#include "core/case/projektindex.h"
#include "elster/api/sendingresponsedata.h"

class Prt_;
class vnFviewTreeNode;

// One filing of a case (a record of the e-filing history, Prt_): what was
// done (process kind), for whom, when, and the files kept of it by document
// type and index. A value: the history hands out copies and takes changed
// ones back (Prt_::saveAbgabe, Prt_::update). Its readable properties (the
// Q_PROPERTY names) are what report macros may ask for by name.
class kvoAbgabeDaten
{
    Q_GADGET
    Q_PROPERTY(qint64 Id READ getId)
    Q_PROPERTY(int Vorgangstyp READ getVorgangstyp)
    Q_PROPERTY(int Besitzer READ getBesitzer)
    Q_PROPERTY(QDateTime Zeitpunkt READ getZeitpunkt)
    Q_PROPERTY(QString Description READ getDescription)
    Q_PROPERTY(int Status READ getStatus)
    Q_PROPERTY(QString ElsterTelenummer READ getElsterTelenummer)
    Q_PROPERTY(QString ElsterSteuernummer READ getElsterSteuernummer)
    Q_PROPERTY(bool ElsterBescheidRueck READ getElsterBescheidRueck)
    Q_PROPERTY(QString SteuerBescheidEmail READ getSteuerBescheidEmail)
    Q_PROPERTY(int BescheidZertifikatType READ getBescheidZertifikatType)
    Q_PROPERTY(QString FallSpeicherort READ getFallSpeicherort)
    Q_PROPERTY(QString ProgrammVersion READ getProgrammVersion)
    Q_PROPERTY(bool OXUVersand READ isOXUVersand)

public:
    // Process kinds.
    enum Vorgangstyp {
        KeinVorgang = 0,
        ElsterVersand = 1,   // filed with ELSTER (here: put into the tax office's outbox)
        Druck = 3,           // printed
        ElsterStapel = 7,    // waiting on the ELSTER stack
        Einspruch = 8,       // not used: an objection is kind 9 whichever way it went
        EinspruchElster = 9, // an objection: by letter, by e-mail or through ELSTER
    };
    // Document types of the files.
    enum Dokumenttyp {
        Begleitschreiben = 1,     // cover letter
        ElsterDokument = 2,       // the documents of the return (the tax office's record)
        Anlagen = 3,              // attachments
        Sendebericht = 4,         // send report
        BescheidSchluesselOeffentlich = 5,  // public notice key file
        BescheidSchluesselPrivat = 6,       // private notice key file
        FormulareEigeneUnterlagen = 7,
        Steuerberechnung = 8,
        EinspruchDokument = 9,
    };
    // The largest file kept (the case file's limit of a value).
    static constexpr int kMaxFileBytes = 1 << 20;

    kvoAbgabeDaten() = default;
    explicit kvoAbgabeDaten(int vorgangstyp, int besitzer = 3);

    // No filing (what the history answers when it has none).
    bool isEmpty() const { return m_vorgangstyp == KeinVorgang; }
    bool isFilled() const { return !isEmpty(); }

    qint64 getId() const { return m_id; }
    int getVorgangstyp() const { return m_vorgangstyp; }
    void setVorgangstyp(int kind) { m_vorgangstyp = kind; }
    int getBesitzer() const { return m_besitzer; }
    void setBesitzer(int owner) { m_besitzer = owner; }
    QDateTime getZeitpunkt() const { return m_zeitpunkt; }
    void setZeitpunkt(const QDateTime& time) { m_zeitpunkt = time; }
    QString getDescription() const { return m_description; }
    void setDescription(const QString& text) { m_description = text; }
    // 0 none, 1 prepared, 2 done.
    int getStatus() const { return m_status; }
    void setStatus(int status) { m_status = status; }
    // The transfer ticket of a filing.
    QString getElsterTelenummer() const { return m_telenummer; }
    void setElsterTelenummer(const QString& ticket) { m_telenummer = ticket; }
    QString getElsterSteuernummer() const { return m_steuernummer; }
    void setElsterSteuernummer(const QString& number) { m_steuernummer = number; }
    bool getElsterBescheidRueck() const { return m_bescheidRueck; }
    void setElsterBescheidRueck(bool back) { m_bescheidRueck = back; }
    QString getSteuerBescheidEmail() const { return m_bescheidEmail; }
    void setSteuerBescheidEmail(const QString& email) { m_bescheidEmail = email; }
    // The PIN of the notice key: it unlocks the private key file (kind 6)
    // that reads the notice when it comes.
    QString getSteuerBescheidPIN() const { return m_bescheidPin; }
    void setSteuerBescheidPIN(const QString& pin) { m_bescheidPin = pin; }
    // Keeps the notice key pair of the reception's answer: its PIN and its
    // two files (kinds 5 and 6). False when a file is too large.
    bool setSteuerbescheidKey(const ElsterAPI::SteuerbescheidKey& key);
    int getBescheidZertifikatType() const { return m_zertifikatType; }
    void setBescheidZertifikatType(int type) { m_zertifikatType = type; }
    QString getFallSpeicherort() const { return m_fallSpeicherort; }
    void setFallSpeicherort(const QString& path) { m_fallSpeicherort = path; }
    QString getProgrammVersion() const { return m_programmVersion; }
    void setProgrammVersion(const QString& version) { m_programmVersion = version; }
    // Filed through the maker's user account (never here: there is none).
    bool isOXUVersand() const { return m_oxuVersand; }
    void setOXUVersand(bool oxu) { m_oxuVersand = oxu; }

    // An ELSTER filing's kind ("Abgabeart": 2 without certificate, 4 with
    // one; 0 for other processes), the values it filed by data path (stored
    // text) and the balance the program computed then (positive a back
    // payment, negative a refund, as "1234.56"), as they went to the tax
    // office.
    int getAbgabeart() const { return m_abgabeart; }
    void setAbgabeart(int kind) { m_abgabeart = kind; }
    QMap<QString, QString> getFiledValues() const { return m_filedValues; }
    void setFiledValues(const QMap<QString, QString>& values) { m_filedValues = values; }
    QString getFiledBalance() const { return m_filedBalance; }
    void setFiledBalance(const QString& balance) { m_filedBalance = balance; }

    // Files by document type and index (from 0).
    bool hasFile(int type, int index = 0) const { return m_files.contains({type, index}); }
    QByteArray getFile(int type, int index = 0) const { return m_files.value({type, index}).content; }
    QString getFileTitle(int type, int index = 0) const { return m_files.value({type, index}).title; }
    // Writes the file to the path, readable by the user only, complete or
    // not at all (an existing file stays as it was on failure); gives its
    // stored title. False when there is no such file or it cannot be written.
    bool writeFile(int type, const QString& path, int index = 0, QString* title = nullptr) const;
    // Keeps a copy of the file at the path (replacing the one of that type
    // and index). False for a missing, unreadable or too large file.
    bool saveFile(int type, const QString& path, int index, const QString& title);
    bool saveFileData(int type, int index, const QByteArray& content, const QString& title);

    // The documents of a print package from its page tree: those for the
    // user's own records (kind 7, the forms of the owner that hold values,
    // and kind 8, the tax computation, when the option "Printer" /
    // "AusdruckEigeneUnterlagen" is on) and those for the tax office (kind 3,
    // the forms, and kind 1, the cover letter). Only when a page of the tree
    // is marked; the documents are of the case in the slot and this
    // filing's owner. False when a document could not be made.
    bool addAkteEigeneUnterlagen(const vnFviewTreeNode& tree, ProjektIndex slot);
    bool addAkteFinanzamt(const vnFviewTreeNode& tree, ProjektIndex slot);

    bool operator==(const kvoAbgabeDaten& o) const;

private:
    friend class Prt_;
    struct StoredFile
    {
        QString title;
        QByteArray content;
        qint64 documentId = 0;  // row of the case file's documents, 0 until kept
        bool operator==(const StoredFile& o) const { return title == o.title && content == o.content; }
    };
    using FileKey = QPair<int, int>;

    qint64 m_id = 0;
    int m_vorgangstyp = KeinVorgang;
    int m_besitzer = 3;
    QDateTime m_zeitpunkt;
    QString m_description;
    int m_status = 0;
    QString m_telenummer;
    QString m_steuernummer;
    bool m_bescheidRueck = false;
    QString m_bescheidEmail;
    QString m_bescheidPin;
    int m_zertifikatType = 0;
    QString m_fallSpeicherort;
    QString m_programmVersion;
    bool m_oxuVersand = false;
    int m_abgabeart = 0;
    QMap<QString, QString> m_filedValues;
    QString m_filedBalance;
    QMap<FileKey, StoredFile> m_files;
};

Q_DECLARE_METATYPE(kvoAbgabeDaten)
