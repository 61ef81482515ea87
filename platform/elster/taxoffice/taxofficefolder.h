#pragma once

#include <QByteArray>
#include <QString>

// The local tax office: a folder on this computer that stands in for the
// tax authority's service. Nothing is transmitted anywhere.
//
//   <root>/inbox/    what the tax office delivers: receipts of pre-filled
//                    data, one JSON file each (taxofficereceipt.h), put
//                    there by the tool "taxoffice" (tools/taxoffice)
//   <root>/inbox/bescheide/  the tax office's answers to filings: notices
//                    and rejections (taxofficeanswer.h), apart from the
//                    receipts so that the receipt retrieval never reads them
//   <root>/inbox/freischaltung/  the unlock letters of the retrieval
//                    service, one per person registered
//                    (taxofficeretrievalservice.h)
//   <root>/outbox/   what the program hands to the tax office: one file
//                    per filing (taxofficereception.h)
//   <root>/einsprueche/  the objections against notices the program hands
//                    to the tax office, one file each (taxofficeobjection.h)
//   <root>/zertifikate/  the public parts of the certificates the office
//                    issued, "<idnr>.json" (taxofficecertificates.h)
//   <root>/abrufservice/  the registrations of the retrieval service,
//                    "<key>.json" (taxofficeretrievalservice.h)
//   <root>/office.json   the office's settings (tools/taxoffice)
//   <root>/state.json    the office's processing state (tools/taxoffice)
//
// The root is the environment variable FENU_TAXOFFICE when set, else
// <data folder>/taxoffice. Folders the program makes and files it writes
// there are readable by the user only.
class TaxOfficeFolder
{
public:
    enum Box { Inbox, Outbox, Notices, Certificates, UnlockLetters, Registrations, Objections };

    static const char* rootVariable() { return "FENU_TAXOFFICE"; }
    static QString defaultRoot();

    TaxOfficeFolder();
    explicit TaxOfficeFolder(const QString& root);

    QString root() const { return m_root; }
    QString path(Box box) const;
    // A file in the root ("office.json").
    QString rootFile(const QString& name) const;

    // Makes the root and every box when missing and checks that they take
    // files. False with the German reason when the tax office cannot be
    // used.
    bool prepare(QString* problem) const;
    // Writes the file into the box (prepared first) under a name not used
    // yet: "<stem><suffix>", else "<stem>-2<suffix>" ...; the stem keeps only
    // letters, digits, "-" and "_". The file is complete or not there. Its
    // path, or empty with the reason.
    QString putFile(Box box, const QString& stem, const QString& suffix, const QByteArray& content,
                    QString* problem) const;

private:
    QString m_root;
};
