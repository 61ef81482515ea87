#pragma once

#include "elster/taxoffice/taxofficefolder.h"
#include "gui/print/epa.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <functional>

class FormCatalog;
class TaxOfficeSubmission;

// The settings of the local tax office: the file "office.json" in its root.
//
//   {"delayMinutes": {"min": 1, "max": 3},   the answer comes after a delay
//                                           drawn between the two (minutes)
//    "rules": [{"field": "N_[M]\\N0002_\\n2_Arbeitsmittel",  a filed value
//                                           (data path; [M] also stands for
//                                           the spouse's [F])
//               "action": "deny" | "cap" | "reduce",   deny: not recognised;
//                                           cap: at most "amount"; reduce: by
//                                           "percent" per cent
//               "amount": "110.00", "percent": 50,
//               "explanation": <text of the notice for an adjusted value>}],
//    "note": <the office's note for the filer, plain text; empty or missing:
//            none>,   the reception gives it back with every ticket
//                     (TaxOfficeReception::note)
//    "blocked": true}   the office takes no filings for now: the program's
//                     checks before a send say so (isElsterBlocked)
//
// Missing or unreadable: the defaults (1 to 3 minutes, one rule that
// recognises work equipment up to 110 euros), and the reason is logged.
struct TaxOfficeSettings
{
    struct Rule
    {
        QString field;
        QString action;
        qint64 amountCents = 0;
        int percent = 0;
        QString explanation;
    };

    int minDelaySeconds = 60;
    int maxDelaySeconds = 180;
    QList<Rule> rules;

    static TaxOfficeSettings defaults();
    static TaxOfficeSettings read(const TaxOfficeFolder& folder);
    static TaxOfficeSettings fromContent(const QByteArray& content, QString* problem);
};

// What the office does with the submissions in its outbox
// (taxofficesubmission.h). Each gets a due time when the office first sees
// it (received + a delay drawn from the settings); once due it is answered
// in "inbox/bescheide" (taxofficeanswer.h): rejected with the reasons, or
// assessed: the filed values go into a scratch case, the settings' rules
// adjust them, the tax computation (platform/taxobjects) computes, and when
// the submission asked for it ("ElsterBescheidrueck") the notice holds every
// notice variable (resources/bescheid/bescheidvariablen.tsv), the assessed
// amount (negative: a refund), the tax number, the dates, the explanations
// of the adjustments and the change count 0680000853 (1).
//
// The office's state is "state.json" in its root:
//   {"submissions": [{"ticket", "file", "received", "due": <ISO time>,
//                     "state": "waiting" | "notice" | "assessed" | "rejected"
//                              | "test",
//                     "changes": <n>, "amount": <the assessed amount>,
//                     "reasons": [<text>],
//                     "dataType": <EPA_::ElsterSteuerart; missing: 1>}]}
// ("assessed": answered without an electronic notice; "test": a test filing,
// marked "test" or signed with the office's test certificate, taken and
// never processed; "filed": a VAT advance declaration or its permanent
// extension, checked for the year (ElsterAPI::Service) and the tax number
// and kept, without a notice).
//
// Objections (einsprueche/, taxofficeobjection.h) join the state with
// their file "einsprueche/<ticket>.json" and the ticket of the notice they
// answer ("notice"): once due the office checks again that the holder of the
// notice sent it and acknowledges it ("acknowledged"), else "rejected" with
// the reason; a test send is "test" at once and never processed.
class TaxOfficeProcessing
{
public:
    struct Entry
    {
        QString ticket;
        QString file;
        QDateTime received;
        QDateTime due;
        QString state = QStringLiteral("waiting");
        int changes = 0;
        QString amount;
        QStringList reasons;
        QString notice;
        // The ELSTER data type of a submission (EPA_::ElsterSteuerart).
        int dataType = EPA_::Einkommensteuer;

        bool isObjection() const;
    };
    using Clock = std::function<QDateTime()>;

    TaxOfficeProcessing(const TaxOfficeFolder& folder, const FormCatalog& catalog, Clock clock = Clock());

    // One round: takes new submissions in and answers those due. The
    // tickets answered in this round.
    QStringList process(QString* problem);
    // Makes every waiting submission due now and processes.
    QStringList release(QString* problem);
    // Assesses the filing again and sends a changed notice (change count 4,
    // then 5 ...). False with the reason for an unknown or unanswered ticket.
    bool amend(const QString& ticket, QString* problem);
    QList<Entry> entries() const;

private:
    QList<Entry> loadState() const;
    bool saveState(const QList<Entry>& entries, QString* problem) const;
    bool answer(Entry& entry, QString* problem);
    void acknowledge(Entry& entry) const;
    QStringList rejectionReasons(const TaxOfficeSubmission& submission) const;

    TaxOfficeFolder m_folder;
    const FormCatalog& m_catalog;
    Clock m_clock;
};
