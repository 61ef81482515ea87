#include "elster/notices/noticefetch.h"

#include "core/case/steuer.h"
#include "core/tax/steuernummer.h"
#include "elster/notices/elsterbds.h"
#include "elster/notices/losst.h"
#include "elster/taxoffice/taxofficereceipt.h"
#include "interview/personenlist.h"

#include <QHash>

#include <algorithm>

namespace {

QString holderIdNr(ProjektIndex slot, int owner)
{
    const Person* person = PN(slot, 0)->getPerson(owner == 2 ? 1 : 0);
    return person ? TaxOfficeReceipt::normalizedIdNr(person->getIdNr()) : QString();
}

bool holds(const ElsterBDSListe_& list, const ElsterAPI::Steuerbescheid& notice)
{
    for (int i = 0; i < list.count(); ++i) {
        if (list.getBescheid(i)->getData() == notice.getData())
            return true;
    }
    return false;
}

} // namespace

NoticeFetch NoticeFetch::run(const TaxOfficeFolder& folder, const kvoElsterSteuerbescheidData& request,
                             ProjektIndex slot, const Runner& runner)
{
    NoticeFetch fetch;
    Steuer* steuer = GetSteuerPtr(slot);
    if (!steuer)
        return fetch;
    // The case's filings by their tickets, with the tax number each was filed under.
    QHash<QString, QString> filedTaxNumbers;
    for (const kvoAbgabeDaten& filing : request.getAbgaben()) {
        if (!filing.getElsterTelenummer().isEmpty())
            filedTaxNumbers.insert(filing.getElsterTelenummer(), filing.getElsterSteuernummer());
    }
    const QString holder = holderIdNr(slot, request.getBesitzer());
    QList<TaxOfficeAnswer> notices;
    QList<TaxOfficeAnswer> rejections;
    QList<TaxOfficeAnswer> refused;
    int kept = 0;
    qint64 keptBytes = 0;
    // Runs on the runner's thread: it touches nothing but these lists.
    const auto refuse = [&refused](TaxOfficeAnswer& answer, const QString& problem) {
        answer.notice = ElsterAPI::Steuerbescheid();
        if (!problem.isEmpty())
            answer.problem = problem;
        refused.append(answer);
        return true;
    };
    const auto take = [&](TaxOfficeAnswer& answer) {
        if (!answer.valid)
            return refuse(answer, QString());
        if (!filedTaxNumbers.contains(answer.ticket))
            return true;
        if (holder.isEmpty() || TaxOfficeReceipt::normalizedIdNr(answer.idnr) != holder)
            return refuse(answer, QStringLiteral("Die Antwort gehört zu einer anderen Person als der des Falls."));
        const QString filedNumber = filedTaxNumbers.value(answer.ticket);
        const QString noticeNumber = answer.notice.getData().getSteuerNr();
        if (answer.kind == TaxOfficeAnswer::Notice && !filedNumber.isEmpty() && !noticeNumber.isEmpty()
            && !KVO_Steuernummer::isSameNumber(filedNumber, noticeNumber))
            return refuse(answer, QStringLiteral("Der Bescheid nennt die Steuernummer %1, die Erklärung wurde unter "
                                                 "der Steuernummer %2 abgegeben.")
                                      .arg(noticeNumber, filedNumber));
        keptBytes += answer.size;
        if (++kept > kMaxAnswers || keptBytes > kMaxAnswerBytes)
            return false;
        (answer.kind == TaxOfficeAnswer::Rejection ? rejections : notices).append(answer);
        return true;
    };
    bool complete = false;
    const auto read = [&](const BackgroundProgress& progress) { complete = TaxOfficeAnswer::readEach(folder, take, progress); };
    if (runner)
        runner(read);
    else
        read(BackgroundProgress());
    if (!complete) {
        fetch.tooMany = kept > kMaxAnswers || keptBytes > kMaxAnswerBytes;
        fetch.cancelled = !fetch.tooMany;
        return fetch;
    }
    fetch.rejections = rejections;
    fetch.refused = refused;
    std::stable_sort(notices.begin(), notices.end(), [](const TaxOfficeAnswer& a, const TaxOfficeAnswer& b) {
        return a.notice.getData().getUebermittlungsZeitpunkt() < b.notice.getData().getUebermittlungsZeitpunkt();
    });
    ElsterBDSListe_* list = steuer->Losst()->createElsterBDSListe(request.getBesitzer() == 2 ? 1 : 0);
    for (const TaxOfficeAnswer& answer : notices) {
        const ElsterBDS* current = list->GetAktuellerBescheid();
        if (holds(*list, answer.notice)
            || (request.getQuery() == kvoElsterSteuerbescheidData::NurNeue && current
                && answer.notice.getData().getUebermittlungsZeitpunkt()
                       <= current->getData().getUebermittlungsZeitpunkt()))
            continue;
        if (!list->append(new ElsterBDS(answer.notice)))
            continue;
        ++fetch.added;
        fetch.latest = answer.notice.getBescheiddatum();
    }
    return fetch;
}
