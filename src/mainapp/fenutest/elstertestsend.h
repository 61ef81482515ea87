#pragma once

#include "elster/checks/elstererrorzeile.h"
#include "elster/preview/kvoelsterjahressteuerdata.h"

#include <QList>
#include <QString>

#include <optional>

class DatenBase;
class EPA_;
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
// With a record (the ELSTER record "Va0000_" of a VAT declaration) the run
// is over that declaration alone: checked and previewed, or filed signed
// and without a notice, its PDFs checked and printed.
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
    void checkAndPreview(DatenBase& record);
    // The declaration's e-filing data; none (logged) when it cannot be filed.
    std::optional<kvoElsterJahressteuerData> declarationData(DatenBase& record) const;
    void validateAndPreview(kvoElsterJahressteuerData& data);
    void sendAll(EPA_& printInfo, DatenBase* record);
    void sendAs(int owner, bool both, EPA_& printInfo);
    void sendDeclaration(DatenBase& record);
    bool send(kvoElsterJahressteuerData& data, bool signedFiling);
    void print(kvoElsterJahressteuerData& data, int owner, int copyKinds);
    // Prints the filing; then the checks of its send result (with
    // withSendResult; else of its PDFs) and of its print package.
    void printAndCheck(kvoElsterJahressteuerData& data, int owner, bool withSendResult);
    void checkPdfs(const kvoElsterJahressteuerData& data, const QString& call) const;
    void logFailure(const QString& call);

    kvoElsterTaxCore& m_core;
    QString m_certificate;
    QString m_pin;
};
