#include "mainapp/filingwizard/filingreturns.h"

#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/checks/kvoelsterversion.h"
#include "elster/filing/kvoelsterstapeldata.h"
#include "gui/message/vnmessagebox.h"
#include "gui/print/vnprintdialog.h"
#include "interview/personenlist.h"
#include "plausi/vnplausicollector.h"

namespace FilingReturns {

namespace {

bool separateReturns()
{
    const PersonenList* persons = PN(ProjektIndex::activeIndex(), 0);
    return persons && persons->getBeideErklaerungenAbgabe();
}

} // namespace

QList<int> ownersOf(BesitzerType owner)
{
    if (owner == BesitzerBeide && separateReturns())
        return {BesitzerMann, BesitzerFrau};
    return {owner};
}

QStringList obstacles(BesitzerType owner)
{
    if (!IsElsterSupported())
        return {QStringLiteral("Dieses Programm übermittelt keine Erklärungen per ELSTER.")};
    const vnElsterCheckOptions options = vnElsterCheckOptions::getDefaultValuesFromOtherData();
    QString unreachable;
    if (kvoElsterVersion::checkElster(options, unreachable) == 0)
        return {QStringLiteral("Das Finanzamt ist nicht erreichbar: ") + unreachable};
    QStringList reasons;
    if (isElsterBlocked(options))
        reasons << QStringLiteral("Das Finanzamt nimmt zurzeit keine Übermittlungen per ELSTER an.");
    const ProjektIndex slot = ProjektIndex::activeIndex();
    bool anyForm = false;
    for (int person : ownersOf(owner))
        anyForm = anyForm || !kvoElsterJahressteuerData::formsWithData(slot, person).isEmpty();
    if (!anyForm)
        reasons << QStringLiteral("Der Fall enthält noch keine Angaben, die per ELSTER übermittelt werden können.");
    const int blocking = vnPlausiCollector(slot).collect(vnPlausiCollector::ElsterView, owner).size();
    if (blocking > 0)
        reasons << QStringLiteral("Die Eingabenprüfung findet %1 Angabe(n), die eine Übermittlung verhindern.")
                       .arg(blocking);
    return reasons;
}

kvoElsterJahressteuerData returnOf(int owner, bool withCertificate)
{
    const ProjektIndex slot = ProjektIndex::activeIndex();
    const QStringList forms = kvoElsterJahressteuerData::formsWithData(slot, owner);
    const ElsterAPI::SteuerbescheidRequest request(
        vnPrintDialog::noticeBackRequested());
    return kvoElsterJahressteuerData(slot, owner, forms, withCertificate, withCertificate && !forms.isEmpty(), true,
                                     separateReturns(), request);
}

QString storeOnBatch(QWidget* parent, const kvoElsterJahressteuerData& data)
{
    QString problem;
    const QString id = kvoElsterStapelData().storeProjekt(data, &problem);
    if (!id.isEmpty())
        return id;
    kvoMessageError(parent, KvoServices::MessageText(QStringLiteral("Die Erklärung wurde nicht auf den ELSTER-Stapel "
                                                                    "gelegt. %1"))
                                .arg(problem));
    return QString();
}

} // namespace FilingReturns
