#pragma once

#include <QList>
#include <QMap>
#include <QString>

// The portal of the stand-in as a folder store (FENU_QLHPORTAL, default
// "qlhportal" in the data folder; folder 0700, files 0600):
//
//   members.json  {"next": N, "members": [{"centre": "4711",
//                  "fields": {"MGNr": "100001", "NName": "Müller", ...}}]}
//   logins.json   {"4711": {"salt": hex, "rounds": N, "digest": hex}}
//
// Each file is replaced whole on every change. An advice centre sees only
// its own members; a member's number is its "MGNr" field.
struct PortalMember
{
    QString centre;
    QMap<QString, QString> fields;

    QString number() const { return fields.value(QStringLiteral("MGNr")); }
};

class PortalStore
{
public:
    // The folder from FENU_QLHPORTAL, else "qlhportal" in the data folder.
    static QString defaultFolder();

    explicit PortalStore(const QString& folder);

    QString folder() const { return m_folder; }

    // Reads both files (missing ones are empty); false with the reason.
    bool load(QString* error);

    // Logins of advice centres: the password is kept as a salted, iterated
    // digest, never as it was typed.
    bool addLogin(const QString& centre, const QString& password, QString* error);
    bool checkLogin(const QString& centre, const QString& password) const;
    // Tests add logins with this count instead of the real one (0: back to
    // it); a login records its count, so it still checks either way.
    static void setRoundsForTests(int rounds);

    QList<PortalMember> members(const QString& centre) const;
    QList<PortalMember> allMembers() const { return m_members; }
    // The centre's member of that number; null when there is none.
    const PortalMember* member(const QString& centre, const QString& number) const;
    // Adds a member with a new number and saves; the number, or empty with
    // the reason.
    QString addMember(const QString& centre, QMap<QString, QString> fields, QString* error);
    // Sets the fields of the member of that number (of any centre when
    // centre is empty) and saves; false with the reason.
    bool updateMember(const QString& centre, const QString& number, const QMap<QString, QString>& fields,
                      QString* error);

private:
    PortalMember* findMember(const QString& centre, const QString& number);
    bool saveMembers(QString* error) const;
    bool saveLogins(QString* error) const;
    bool makeFolder(QString* error) const;

    struct Login
    {
        QByteArray salt;
        int rounds = 0;
        QByteArray digest;
    };

    QString m_folder;
    qulonglong m_next = 100001;
    QList<PortalMember> m_members;
    QMap<QString, Login> m_logins;
};
