#include "mainapp/fenutest/returntransmissioncheck.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/model/besitzertype.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "core/text/datehelper.h"
#include "elster/history/prt.h"
#include "elster/notices/elsterbdsliste.h"
#include "elster/notices/losst.h"

#include <QRegularExpression>

namespace {

const char* const kSource = "mainapp/fenutest";

// A record of the submission list as the check reads it.
struct Submission
{
    QString description;
    QString date;
    QString ticket;
    QString report;
    int kind = 0;

    bool isReal() const
    {
        return !description.contains(QLatin1String("Ausdruck")) && !description.contains(QLatin1String("Test"));
    }
};

QList<Submission> submissions()
{
    QList<Submission> records;
    vnOptionsDict* properties = vnOptionsGlobal::getOptionsDict(QStringLiteral("FileProperties"));
    const QString list = properties ? properties->getData(QStringLiteral("AbgabeAbgabeliste")).toQString() : QString();
    for (const QString& record : list.split(QLatin1Char('#'), Qt::SkipEmptyParts)) {
        const QStringList fields = record.split(QLatin1Char(','));
        if (fields.size() < 15)
            continue;
        records.append({fields.at(0), fields.at(1), fields.at(3), fields.at(4), fields.at(14).toInt()});
    }
    return records;
}

bool hasNotice(Steuer& steuer, int person)
{
    const ElsterBDSListe_* notices = steuer.Losst()->GetElsterBDSListe(person);
    return notices && notices->count() > 0;
}

} // namespace

QString ReturnTransmissionCheck::ticketOfReport(const QString& rtf, bool* found)
{
    static const QRegularExpression label(QStringLiteral("\\\\b Telenummer\\\\b0 \\\\line(.*?)\\\\line"));
    const QRegularExpressionMatch match = label.match(rtf);
    *found = match.hasMatch();
    return *found ? match.captured(1).trimmed() : QString();
}

void ReturnTransmissionCheck::run(const QString& caseFile)
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer)
        return;
    const QString shownCase = QStringLiteral("\"%1\"").arg(caseFile);
    const struct
    {
        int owner;
        const char* label;
    } persons[] = {{BesitzerMann, "Mann"}, {BesitzerFrau, "Frau"}};
    for (int index = 0; index < 2; ++index) {
        const QString label = QLatin1String(persons[index].label);
        const bool notice = hasNotice(*steuer, index);
        const kvoAbgabeDaten filing = steuer->Prt()->getLastAbgabe(1, persons[index].owner);
        const bool pending = !notice && !filing.isEmpty() && filing.getElsterBescheidRueck()
            && !filing.getElsterTelenummer().isEmpty() && filing.getZeitpunkt().isValid();
        bool found = false;
        bool signedRequest = false;
        if (pending) {
            const QString date = DateHelper::getString(filing.getZeitpunkt().date());
            for (const Submission& record : submissions()) {
                QString ticket = record.ticket;
                if (ticket.isEmpty() && (record.kind == 4 || record.kind == 2) && record.isReal()) {
                    bool inReport = false;
                    ticket = ticketOfReport(record.report, &inReport);
                    if (!inReport)
                        kvo_logAssert(kSource, __LINE__,
                                      QStringLiteral("NULL && \"Telenummer konnte nicht aus dem Sendebericht ermittelt werden.\""));
                }
                if (record.date != date || !ticket.contains(filing.getElsterTelenummer()))
                    continue;
                found = true;
                if (record.kind == 4 && record.isReal()) {
                    signedRequest = true;
                    break;
                }
            }
        }
        if (notice)
            vn_logError(QStringLiteral("ELSTER-Bescheid (%1) vorhanden. Datei: %2").arg(label, shownCase));
        else if (found && !signedRequest)
            vn_logError(QStringLiteral("ELSTER-Rückübermittlung (%1) wurde ohne Signatur angefordert. "
                                       "[ELSTER-Versanddatum:%2 | Datei:%3]")
                            .arg(label, DateHelper::getString(filing.getZeitpunkt().date()),
                                 shownCase));
        if (index == 0) {
            const kvoVaStDaten vast = steuer->Prt()->getLastVaStDaten();
            if (!vast.isEmpty() && !vast.getBelegeList().isEmpty())
                vn_logError(QStringLiteral("%1 ELSTER-VaSt-Belege vorhanden. Datei: %2")
                                .arg(vast.getBelegeList().size())
                                .arg(shownCase));
        }
    }
}
