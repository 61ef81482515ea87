#include "elster/notices/noticefetch.h"

#include "core/case/steuer.h"
#include "elster/notices/elsterbds.h"
#include "elster/notices/losst.h"
#include "elster/taxoffice/taxofficereceipt.h"
#include "interview/personenlist.h"

#include <QSet>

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
    QSet<QString> tickets;
    for (const kvoAbgabeDaten& filing : request.getAbgaben())
        tickets.insert(filing.getElsterTelenummer());
    tickets.remove(QString());
    const QString holder = holderIdNr(slot, request.getBesitzer());
    QList<TaxOfficeAnswer> notices;
    QList<TaxOfficeAnswer> rejections;
    QList<TaxOfficeAnswer> refused;
    int kept = 0;
    qint64 keptBytes = 0;
    // Runs on the runner's thread: it touches nothing but these lists.
    const auto take = [&](TaxOfficeAnswer& answer) {
        if (!answer.valid) {
            answer.notice = ElsterAPI::Steuerbescheid();
            refused.append(answer);
            return true;
        }
        if (!tickets.contains(answer.ticket))
            return true;
        if (holder.isEmpty() || TaxOfficeReceipt::normalizedIdNr(answer.idnr) != holder) {
            answer.notice = ElsterAPI::Steuerbescheid();
            answer.problem = QStringLiteral("Die Antwort gehört zu einer anderen Person als der des Falls.");
            refused.append(answer);
            return true;
        }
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
