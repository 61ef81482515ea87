#include "mainapp/filingwizard/filingreturns.h"

#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/filing/kvoelsterstapeldata.h"
#include "gui/message/vnmessagebox.h"
#include "gui/print/vnprintdialog.h"
#include "interview/personenlist.h"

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
