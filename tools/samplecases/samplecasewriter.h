#pragma once

#include "samplecases/samplecasedescription.h"

#include <QStringList>

class FormCatalog;
class Steuer;

// Builds the case a description gives and writes it through the case store
// (so it carries this build's file version) into every file it names.
// Sections:
//   [case]        file (may repeat: the same case in each), folder
//                 ("resources": the resource directory; "home": the
//                 program's home; "examples": its folder "Beispiele"), mode
//                 (program mode, "0x..." or decimal), program (optional:
//                 the program id of the header, for the profit program's
//                 files), year (tax year), sample (optional: 0 leaves the
//                 mark Musterfall out)
//   [properties]  name = typed value as in options.ini ("S:text", "I:2017");
//                 every case also gets Musterfall = I:1 unless sample = 0
//   [values]      data path of a field of the form catalogue = its value in
//                 the stored text form ("38400.00", "1990-03-14", "1")
//   [filing]      a return filed with the local tax office (ElsterFiling):
//                 owner (1, 2, 3), time (ISO), email, noticeBack (0/1); the
//                 forms are those that hold values
//   [notice]      an assessment notice of the owner's list (owner 1 or 2):
//                 source, received (ISO), record = a line of the notice
//                 record format (steuerbescheiddata.h), in order
//   [retrieval]   pre-filled data fetched from the tax office and not taken
//                 over yet: retrieved (ISO); the [receipt] sections after it
//   [receipt]     id, kind, idnr, person (0, 1), sender, value = field path =
//                 stored value (the receipt format, taxofficereceipt.h)
//   [account]     a bank account of the banking service: id, name, bank,
//                 bic, iban (checked), holder; booking = date | amount |
//                 counterpart | purpose | category id (may be empty)
// The bookings of all accounts become the case's bookings (booking store,
// Ad_[M]\Sks0001_\sks1_Buchungen and sks1_SichtbareKonten).
//   [bookkeeping] the profit determination's accounts database (konten/
//                 kontodb.h), in order: key = value sets a setting
//                 ("UstPflicht = 0"); booking = date | account |
//                 counter-account | amount | tax key | document | text
//                 posts into the journal (the account in debit)
//   [logbook]     the vehicle logbook's database (logbook/fabudb.h): table
//                 = the row's values separated by "|", in column order
//                 ("fabuFahrer = 1 | Muster | Anna | ...")
class SampleCaseWriter
{
public:
    SampleCaseWriter(const FormCatalog& catalog, const QString& homeDir, const QString& resourceDir,
                     const QString& taxOfficeDir);

    // The files written; false with "<file>:<line>: <text>" in error.
    bool write(const SampleCaseDescription& description, QStringList* written, QString* error);
    // From now on every description is written into this one file with
    // this year and mode (0: the description's) and without the mark
    // Musterfall.
    void writeAs(const QString& path, int year, quint32 mode);
    // "0x..." hexadecimal, else decimal.
    static quint32 number(const QString& text, bool* ok);

private:
    bool fill(Steuer* steuer, const SampleCaseDescription& description, bool sample, QString* error);
    bool setValue(Steuer* steuer, const SampleCaseEntry& entry, QString* error);
    bool addFiling(Steuer* steuer, const SampleCaseSection& section, QString* error);
    bool addNotice(Steuer* steuer, const SampleCaseSection& section, QString* error);
    bool addRetrieval(Steuer* steuer, const QList<SampleCaseSection>& sections, int at, QString* error);
    bool addBookings(Steuer* steuer, const QList<SampleCaseSection>& accounts, QString* error);
    bool addBookkeeping(Steuer* steuer, const SampleCaseSection& section, QString* error);
    bool addLogbook(Steuer* steuer, const SampleCaseSection& section, QString* error);
    bool fail(const SampleCaseEntry& entry, const QString& text, QString* error) const;
    bool fail(int line, const QString& text, QString* error) const;

    const FormCatalog& m_catalog;
    QString m_homeDir;
    QString m_resourceDir;
    QString m_taxOfficeDir;
    QString m_file;
    QString m_asPath;
    int m_asYear = 0;
    quint32 m_asMode = 0;
};
