#include "mainapp/casefilecheck.h"

#include "mainapp/fenu.h"

#include "core/case/casefileerror.h"
#include "core/case/hortelprojectinfo.h"
#include "core/params/testmode.h"
#include "gui/application/vncommonapplication.h"
#include "gui/message/vnmessagebox.h"

#include "core/global/globalinst.h"
#include "core/project/programmode.h"
#include "core/project/project.h"

namespace {

// Income tax, wage-tax reduction, determination, VAT, trade tax, profit,
// 0x800, gross-net, forecast, VAT advance returns and the logbook.
constexpr unsigned long kSecondLineFileModes =
    PROGRAM_MODE::EST | PROGRAM_MODE::FREIBETRAG | PROGRAM_MODE::GEF_ONLY | PROGRAM_MODE::UST | PROGRAM_MODE::GEWST
    | PROGRAM_MODE::EUE | PROGRAM_MODE::UNNAMED_800 | PROGRAM_MODE::BRUTTO_NETTO | PROGRAM_MODE::EST_VORSCHAU
    | PROGRAM_MODE::UST_VA | PROGRAM_MODE::FAHRTENBUCH;
// The same with the tax planning, 0x1000 and the two add-ons.
constexpr unsigned long kFirstLineFileModes = kSecondLineFileModes | PROGRAM_MODE::STEUERPLANUNG
                                              | PROGRAM_MODE::UNNAMED_1000 | PROGRAM_MODE::ZUZAHLUNGSBEFREIUNG
                                              | PROGRAM_MODE::MINIJOB;
// The developer flag that lets pre-release files open and first-line files
// into the Korvenna mode.
constexpr quint32 kPreReleaseTestFlag = 4;
// Files of the first product line's program, which a developer may open in
// the Korvenna mode (4) after a question.
constexpr quint32 kFirstLineProgramId = 0x10111;

} // namespace

TemporaryModes::TemporaryModes()
    : m_available(KVO::Project::getAvailibleModi()), m_current(KVO::Project::getCurrentModi())
{
}

void TemporaryModes::set(unsigned long available, unsigned long current)
{
    m_changed = true;
    KVO::Project::setAvailibleModi(available);
    KVO::Project::setCurrentModi(current);
}

void TemporaryModes::restore()
{
    if (!m_changed)
        return;
    m_changed = false;
    KVO::Project::setAvailibleModi(m_available);
    KVO::Project::setCurrentModi(m_current);
}

unsigned long TemporaryModes::editionFileModes()
{
    return GetGlobal()->isNUVVersion() ? kSecondLineFileModes : kFirstLineFileModes;
}

bool isLoadableFile(int error)
{
    return error == CaseFileOk || error == CaseFileNewerVersion
           || (error == CaseFilePreRelease && (vn_getTestFlags() & kPreReleaseTestFlag) != 0);
}

KvoServices::MessageText previousYearFileText(const QString& path)
{
    return KvoServices::MessageText(
               QStringLiteral("Die Datei %1 kann nicht geladen werden, da es sich um eine Vorjahresdatei handelt. Bitte "
                              "benutzen Sie die Datenübernahme um die Daten aus dieser Vorjahresdatei in eine neue "
                              "Datei zu übernehmen."))
        .arg(path);
}

int headerRefusal(vnFhoMainWindow& window, const HortelProjectInfo& info, bool& admittedAsKorvenna)
{
    admittedAsKorvenna = false;
    const int error = info.getErrorValue(0);
    if (error == CaseFileNewerVersion) {
        vnCommonMainWindow* common = vnCommonApplication::commonMainWidget();
        auto* steuerWindow = dynamic_cast<vnSteuerMainWindow*>(common);
        if (!steuerWindow)
            return CaseFileOk;
        const int tested = steuerWindow->testDVersionTooNew(error, info, info.getModiToLoadWithAbs(), true);
        return tested == CaseFileNewerVersion ? CaseFileOk : tested;
    }
    if (error == CaseFileOtherProgram && (vn_getTestFlags() & kPreReleaseTestFlag) != 0
        && info.getProgID() == kFirstLineProgramId && KVO::Project::isModiActive(PROGRAM_MODE::EST_KORVENNA)) {
        admittedAsKorvenna = kvoMessageQuestion(&window,
                                                QStringLiteral("Hortel-Dateien können normalerweise nicht in Korvenna "
                                                               "geladen werden. Trotzdem fortfahren?"),
                                                false, QStringLiteral("Frage"))
                                 .isYes();
        return admittedAsKorvenna ? CaseFileOk : error;
    }
    return error;
}

quint32 loadModeOf(const HortelProjectInfo& info, bool admittedAsKorvenna)
{
    const quint32 modes = info.getModiToLoadWith();
    if (modes & PROGRAM_MODE::EST)
        return PROGRAM_MODE::EST;
    return admittedAsKorvenna ? quint32(PROGRAM_MODE::EST_KORVENNA) : modes;
}
