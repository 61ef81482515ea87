#pragma once

#include "elster/taxoffice/taxofficefolder.h"

#include <QDate>
#include <QList>
#include <QString>

// The tax office's side of the retrieval service: persons registered for it
// by identification number, each sent an unlock letter whose code completes
// the set-up.
//
// A registration, "<root>/abrufservice/<key>.json", is the office's own:
//
//   {"format": "fenu-abrufservice", "version": 1, "key": "AST-<16 hex>",
//    "account": <storage account id>, "registered": "yyyy-MM-dd",
//    "persons": [{"idnr": <11 digits>, "name": <text>, "salt": <hex>,
//                 "codeHash": <hex SHA-256 of salt and code>,
//                 "unlocked": <bool>}]}
//
// The office keeps no code in the clear. The letters go into the inbox's
// folder "freischaltung", "<key>-<idnr>.json", for the person to read
// (fenu-taxoffice letter):
//
//   {"format": "fenu-freischaltbrief", "version": 1, "key": <key>,
//    "idnr": <11 digits>, "name": <text>, "date": "yyyy-MM-dd",
//    "code": "XXXX-XXXX-XXXX"}
//
// A code is 12 of the letters and digits "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
// blanks and hyphens in an entered code and its case do not count.
class TaxOfficeRetrievalService
{
public:
    struct Person
    {
        QString idnr;
        QString name;
    };

    struct Letter
    {
        QString fileName;
        QString key;
        QString idnr;
        QString name;
        QDate date;
        QString code;
    };

    enum class Unlock { Unlocked, WrongCode, UnknownRegistration, Failed };

    explicit TaxOfficeRetrievalService(const TaxOfficeFolder& folder) : m_folder(folder) {}

    // Registers the persons (each a valid identification number, at most
    // two) for the account and writes a letter for each. The new key, or
    // empty with the German reason.
    QString registerPersons(const QString& account, const QList<Person>& persons, QString* problem) const;
    // Checks the code of the person's letter and marks the person unlocked.
    // A key not of the office's form is an unknown registration.
    Unlock unlock(const QString& key, const QString& idnr, const QString& code, QString* problem) const;
    // The letters in the inbox, in the order of their names; files that are
    // no letter are left out.
    QList<Letter> letters() const;

    static bool isKey(const QString& key);
    // The code without blanks and hyphens, in capitals.
    static QString normalizedCode(const QString& code);

private:
    QString registrationPath(const QString& key) const;

    TaxOfficeFolder m_folder;
};
