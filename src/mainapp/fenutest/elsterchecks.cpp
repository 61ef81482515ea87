#include "mainapp/fenutest/elsterchecks.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/ini/fenuini.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "elster/objection/kvoelstertaxcore.h"
#include "gui/print/epa.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "interview/formularinhalt.h"
#include "mainapp/fenu.h"
#include "mainapp/fenutest/elstertestsend.h"

namespace {

const QString kSchemaCheck = QStringLiteral("ERiCSchemaValidierung");
const QString kPrinter = QStringLiteral("Printer");
const QString kTestFlags = QStringLiteral("TestFlags");
const quint32 kElsterTestFlags = 512;
const unsigned long kDataTypeFlags = 0x78000000;

// The ELSTER data types of the profit determination's returns, with their
// flag in the form contents: 4 the VAT return, 6 the trade-tax return, 2 the
// Anlage EÜR.
struct DataType
{
    int type;
    unsigned long flag;
};
const DataType kDataTypes[] = {{4, 0x10000000}, {6, 0x8000000}, {2, 0x40000000}};

bool accepts(const FormularTypeBase& content, int type)
{
    switch (type) {
    case 4: return content.containsUST(3);
    case 2: return content.containsEUR(3);
    default: return (content.getFlags() & 0x8000200) == 0x8000200;
    }
}

// The declarations under a record: the record itself for "Va0031_", the
// entries of its list for the others.
QList<DatenBase*> declarations(Steuer& steuer, const QString& path, bool single)
{
    DatenBase* record = steuer.GetDB(path);
    if (!record)
        return {};
    return single ? QList<DatenBase*>{record} : record->children();
}

} // namespace

void ElsterChecks::run(bool withoutSending)
{
    const quint32 flags = vn_getTestFlags();
    vn_setTestFlags(kElsterTestFlags);
    FenuIni().writeInt(kTestFlags, int(kElsterTestFlags), true);
    const bool schemaCheck = vnOptionsGlobal::getOptionData(kSchemaCheck, kPrinter).toBool();
    vnOptionsGlobal::updateOptionData(DatenTyp(true), kSchemaCheck, kPrinter);

    dispatch(withoutSending);

    vnOptionsGlobal::updateOptionData(DatenTyp(schemaCheck), kSchemaCheck, kPrinter);
    FenuIni().writeInt(kTestFlags, int(flags), true);
    vn_setTestFlags(0);
}

void ElsterChecks::dispatch(bool withoutSending)
{
    kvoElsterTaxCore core;
    ElsterTestRun elster(core);
    const auto runOnce = [withoutSending, &elster](DatenBase* elsterRecord) {
        if (withoutSending)
            elster.runElsterCheckInteractive(elsterRecord);
        else
            elster.runElsterTestSend(elsterRecord);
    };
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    const auto eachDeclaration = [&](const QString& path, bool single) {
        for (DatenBase* declaration : declarations(*steuer, path, single))
            runOnce(declaration->GetDB(QStringLiteral("Va0000_"), true));
    };
    if (steuer && KVO::Project::isModiActive(0x101BD)) {
        runOnce(nullptr);
    } else if (steuer && KVO::Project::isModiActive(0x20200)) {
        EPA_* print = m_window.getViewControllerBase() ? m_window.getViewControllerBase()->getPrintInfo() : nullptr;
        if (print && KVO::Project::isModiActive(PROGRAM_MODE::EUE)) {
            for (const DataType& type : kDataTypes) {
                FormularTypeBase* content = print->getFInhalt(false);
                if (!content)
                    break;
                const unsigned long flags = (content->getFlags() & ~kDataTypeFlags) | type.flag;
                // Contents made anew start without flags: the type chosen goes with them.
                FormularTypeBase* refreshed = print->getFInhalt(true);
                refreshed->setFlags(flags);
                if (accepts(*refreshed, type.type))
                    runOnce(nullptr);
            }
        }
        if (DatenBase* form = steuer->GetDB(QStringLiteral("Va_[M]\\Va0001_")); form && !form->isAllEmpty())
            runOnce(form->GetDB(QStringLiteral("Va0000_"), true));
        eachDeclaration(QStringLiteral("Va_[M]\\Va0010_"), false);
        eachDeclaration(QStringLiteral("Va_[M]\\Va0020_"), false);
        eachDeclaration(QStringLiteral("Va_[M]\\Va0031_"), true);
        eachDeclaration(QStringLiteral("Va_[M]\\Va0040_"), false);
    } else if (steuer && KVO::Project::isModiActive(0x100000)) {
        eachDeclaration(QStringLiteral("Zmm_[M]\\Va0020_(16)"), false);
    } else {
        vn_logWarning(withoutSending ? QStringLiteral("CALC_elster_check wird für dieses Modul nicht unterstützt.")
                                     : QStringLiteral("CALC_elster_versand wird für dieses Modul nicht unterstützt."));
    }
}
