#include "mainapp/noticerecordsetup.h"

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/model/besitzertype.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsdict.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/notices/bds003.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"

namespace {

// The record's source while a notice sent back is read, and for one entered
// by hand.
const int kSourceReturned = 2;
const int kSourceManual = 0;

const QString kManualReading = QStringLiteral("BescheidpruefungManuell");

int read(const vnOptionsDict* options, const char* key)
{
    return options->getData(QLatin1String(key), DatenTyp()).toInt();
}

Bds003_* findRecord(Steuer& steuer, int owner)
{
    return dynamic_cast<Bds003_*>(steuer.GetDB(Bds003_::path(owner), false, true, false, false));
}

Bds003_* readReturned(Steuer& steuer, int owner)
{
    QList<TBescheidEinspruch> objections;
    if (Bds003_* old = findRecord(steuer, owner))
        objections = old->getEinsprueche();
    Bds003_* record = Bds003_::buildAfresh(steuer, owner);
    if (!record)
        return nullptr;
    record->setModus(kSourceReturned);
    record->readDaten(0, record, record->namen(), true, true);
    for (const QString& part : Bds003_::teile()) {
        if (auto* child = dynamic_cast<BdsTeil_*>(record->GetDB(part, true)))
            record->readDaten(0, child, child->namen(), true, true);
    }
    record->readSteuerbescheid(KVO::BescheidpruefungWizardData::currentNotice(owner),
                               KVO::BescheidpruefungWizardData::programmWerte(owner));
    if (!objections.isEmpty())
        record->setEinsprueche(objections);
    return record;
}

Bds003_* readManual(Steuer& steuer, int owner, bool build)
{
    Bds003_* record = findRecord(steuer, owner);
    // Read as a fresh record only when it is made here.
    const bool fresh = !record && build;
    if (!record && build)
        record = dynamic_cast<Bds003_*>(steuer.GetDB(Bds003_::path(owner), true, true, false, false));
    if (!record)
        return nullptr;
    record->setModus(kSourceManual);
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), kManualReading, OptionSection::Private);
    record->readDaten(1, record, record->namen(), fresh, fresh);
    for (const QString& part : Bds003_::teile()) {
        if (auto* child = dynamic_cast<BdsTeil_*>(record->GetDB(part, false)))
            record->readDaten(1, child, child->namen(), fresh, fresh);
    }
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(0), kManualReading, OptionSection::Private);
    return record;
}

} // namespace

int NoticeRecordSetUp::run(vnOptionsDict* options)
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer)
        return 1;
    const bool returned = options && read(options, "vnBescheidAgent_bescheidrueckuebermittlung") != 0;
    const int count = options ? read(options, "vnBescheidAgent_countBescheide") : 0;
    const int owner = options ? read(options, "vnBescheidAgent_BesitzerType") : BesitzerBeide;
    const bool build = options && read(options, "build_bds3") != 0;
    Bds003_* record = nullptr;
    if (returned && count >= 1)
        record = readReturned(*steuer, owner);
    // A build asked for while no notice came back reads the paper notice.
    if (!returned || (build && count == 0))
        record = readManual(*steuer, owner, build);
    if (record) {
        record->CreateViews(1);
        record->calcDeltaSteuer();
    }
    return 1;
}
