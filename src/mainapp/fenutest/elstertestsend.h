#pragma once

#include "elster/checks/elstererrorzeile.h"

#include <QList>
#include <QString>

class DatenBase;
class EPA_;
class kvoElsterJahressteuerData;
class kvoElsterTaxCore;
class vnElsterCheckOptions;

// The ELSTER runs of a regression test over the open case, through the
// e-filing core (kvoElsterTaxCore; tests hand in one that records):
//   runElsterCheckInteractive  checks and previews the return of every
//     owner without sending; each preview's PDF must exist
//   runElsterTestSend  files the return of every owner with the local tax
//     office as a test ("ElsterTestversandAnwender" 1) in the ways a user
//     can (unsigned or signed, with and without the notice sent back),
//     signed with the test certificate "elster.test/test-vast-soft-pse.pfx"
//     of the working folder, prints each filing (into a temporary PDF that
//     is removed at once) and checks its PDFs
// A record (the ELSTER record "Va0000_" of an advance VAT declaration)
// names the declaration's data type; the service takes no such type yet, so
// such a run ends with the warning that says so.
// Both change options of section "Printer" for the run and put back what
// they are to; the certificate's PIN goes into "HerstellerID" and
// "ElsterSigSelectionPIN" only for the running process and never into a
// log or the option file.
class ElsterTestRun
{
public:
    explicit ElsterTestRun(kvoElsterTaxCore& core) : m_core(core) {}
    virtual ~ElsterTestRun() = default;

    void runElsterCheckInteractive(DatenBase* record);
    void runElsterTestSend(DatenBase* record);

    // Logs each line (a line with a hint record as information, the others
    // as errors) and returns how many it logged.
    static int logElsterErrorLines(const QList<ElsterErrorZeile>& lines);

    // The check options of a run: the send check, the data type of the record
    // or of the program mode, the tax year, a corrected declaration, the
    // next year's cash accounting (mode 0x200 after 2017).
    vnElsterCheckOptions checkOptions(bool send, DatenBase* record) const;

protected:
    // Whether the owner's filing must be signed (kvoElsterTaxData).
    virtual bool isAuthenticationNecessary(int owner, EPA_& printInfo) const;
    // Whether the tax office's service takes the data type for the year.
    virtual bool isDataTypeSupported(int dataType, int taxYear) const;

private:
    bool isSupported(const vnElsterCheckOptions& options) const;
    void checkAndPreview(EPA_& printInfo);
    void sendAll(EPA_& printInfo);
    void sendAs(int owner, bool both, EPA_& printInfo);
    bool send(kvoElsterJahressteuerData& data, bool signedFiling);
    // Prints the filing; then the checks of its send result (with
    // withSendResult; else of its PDFs) and of its print package.
    void printAndCheck(kvoElsterJahressteuerData& data, int owner, bool withSendResult);
    void checkPdfs(const kvoElsterJahressteuerData& data, const QString& call) const;
    void logFailure(const QString& call);

    kvoElsterTaxCore& m_core;
    QString m_certificate;
    QString m_pin;
};
