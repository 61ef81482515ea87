#include "mainapp/fenutest/calccompareslots.h"

#include "core/params/testmode.h"
#include "core/project/project.h"
#include "devtest/testobjects.h"
#include "gui/cloud/vnmainprogressbar.h"
#include "gui/message/vnmessagebox.h"
#include "mainapp/fenu.h"

namespace {

const unsigned long kDeterminationMode = 8;
const quint32 kComputeFirst = 0x20000;

} // namespace

QString CalcCompareSlots::hint(CalcCompares::Takeover takeover, bool equal)
{
    return QStringLiteral("%1_Test %2 fehlerfrei durchlaufen")
        .arg(CalcCompares::takeoverName(takeover), equal ? QString() : QStringLiteral("NICHT"));
}

void CalcCompareSlots::compareTakeover(CalcCompares::Takeover takeover)
{
    const bool equal = CalcCompares::compareTakeover(takeover, m_window.getFName(0));
    Hinweis(&m_window, hint(takeover, equal));
}

void CalcCompareSlots::compareDetermination()
{
    if (!KVO::Project::isModiActive(kDeterminationMode))
        return;
    const QString caseFile = m_window.getFName(0);
    if (vn_getTestFlags() & kComputeFirst) {
        GefTest().run(caseFile, CompareTestBase::Compare, {{QStringLiteral("berechnung"), true}});
        return;
    }
    vnMainProgressBar::start(QStringLiteral("CalcCompareGef"), 0, 1, true, true);
    GefTest().run(caseFile, CompareTestBase::Compare, {});
    vnMainProgressBar::close();
}
