#include "mainapp/fenucaption.h"

#include "mainapp/fenu.h"

#include "accounts/konten/kontoglobal.h"
#include "core/case/projektindex.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/params/programvariant.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/files/vnmusterfaelle.h"
#include "gui/ribbon/kvohistory.h"
#include "gui/ribbon/vnbannerbar.h"
#include "gui/ribbon/vntoolbar.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>

namespace {

// The program kind of the start program for the other tax modules.
constexpr int kStartProgramKind = 17;
constexpr quint32 kFullPathsTestFlag = 4;
// The toolbar action the profit determination shows.
constexpr unsigned long kEuerToolbarAction = 0x40000000;
constexpr int kProgramTaxYear = 2017;

QString withoutTags(QString text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    return text.remove(tag);
}

} // namespace

namespace CaptionRules {

Caption build(const CaptionInputs& in)
{
    // The file part is kept twice: as HTML for the title bar, as written for
    // the window title.
    QString plain;
    bool filePartShown = false;
    if (in.sampleCase && in.fileName.isEmpty()) {
        plain = QStringLiteral("Musterfall");
    } else if ((!in.startCentreShown && in.editionNV) || (in.editionHQ && !in.fileName.isEmpty())) {
        filePartShown = true;
        if (in.fileName.isEmpty()) {
            if (in.planning)
                plain = in.editionNV ? QStringLiteral(" (Änderungsmodus)") : QStringLiteral(" (Planspiel-Modus)");
        } else {
            if (in.fullPaths && in.sampleName.isEmpty() && !in.cloudCase)
                plain = QStringLiteral("(TF4) ") + QFileInfo(in.fileName).absoluteFilePath();
            else
                plain = caseName(in);
            if (in.restored)
                plain += QStringLiteral(" (Wiederhergestellt)");
            if (in.readOnly)
                plain += QStringLiteral(" (Schreibgeschützt)");
        }
    }
    if (!filePartShown && in.startCentreShown && in.startProgramWithoutMode)
        plain += QStringLiteral("Quenzarium");
    if (in.accountYearDiffers)
        plain += QStringLiteral(" (Buchungsjahr weicht ab)");
    plain += !in.fileName.isEmpty() || in.sampleCase ? QStringLiteral(" - ") : QStringLiteral(" ");

    Caption caption;
    caption.titleBarText = plain.toHtmlEscaped();
    if (in.frameless) {
        caption.titleBarProgramName = in.strongTag + in.programName + QStringLiteral("</strong>");
        caption.windowTitle = plain + withoutTags(caption.titleBarProgramName);
    } else {
        caption.titleBarText += in.programName;
        caption.windowTitle = plain + withoutTags(in.programName);
    }
    return caption;
}

QString caseName(const CaptionInputs& in)
{
    if (in.sampleCase && !in.sampleName.isEmpty())
        return in.sampleName;
    if (in.cloudCase)
        return QFileInfo(in.cloudName).completeBaseName();
    if (in.fileName.isEmpty())
        return QStringLiteral("Neuer Fall");
    return QFileInfo(in.fileName).completeBaseName();
}

} // namespace CaptionRules

CaptionInputs MainCaption::inputs() const
{
    CaptionInputs in;
    in.fileName = m_window.getFName(0);
    in.sampleCase = vnOptionsGlobal::getBoolOption(QStringLiteral("Musterfall"), QStringLiteral("FileProperties"));
    // A sample case opened from its configurator has no file: its kind
    // names it.
    if (in.sampleCase && in.fileName.isEmpty()) {
        const vnMusterfall sample = vnMusterfaelle::byKind(m_window.property("MusterfallType").toInt());
        in.sampleName = sample.isValid() ? sample.shownName() : QStringLiteral("Musterfall");
    } else if (in.sampleCase) {
        in.sampleName = vnMusterfaelle::shownName(in.fileName);
    }
    in.cloudCase = !in.fileName.isEmpty() && vnTolmCloudUtils::isTolmCloudFall(in.fileName);
    if (in.cloudCase)
        in.cloudName = cloudFile::fromAccFile(in.fileName + QStringLiteral(".acc")).humanReadableFileName();
    in.restored = m_window.isFlag(1);
    in.readOnly = m_window.isFlag(2);
    in.planning = m_window.isPlanspielModusActive() != 0;
    in.fullPaths = (vn_getTestFlags() & kFullPathsTestFlag) != 0;
    in.editionNV = vnOptionsGlobal::isProg(QStringLiteral("NV_*"));
    in.editionHQ = vnOptionsGlobal::isProg(QStringLiteral("HQ_*"));
    in.startCentreShown = vn_isBackStageActive();
    const HortelParameter* parameters = vn_getConstHortelParameterPtr();
    in.startProgramWithoutMode = program_is() == kStartProgramKind
                                 && (!parameters
                                     || parameters->getProgramModeFromTaxMode() == PROGRAM_MODE::MODUS_AUS_DATEI);
    in.programName = vn_translate(QStringLiteral("PROGNAMEJAHR"));
    in.frameless = m_window.isFramelessWindow();
    in.strongTag = vn_replaceMacroText(QStringLiteral("<strong style=\"$SEMIBOLD\">"));
    in.accountYearDiffers = m_window.accountYearDiffers();
    return in;
}

void MainCaption::apply()
{
    const Caption caption = CaptionRules::build(inputs());
    m_window.setTitleBarText(caption.titleBarText);
    if (m_window.isFramelessWindow())
        m_window.setTitleBarProgramName(caption.titleBarProgramName);
    // The window system appends the display name to a title that does not
    // end with it; the title ends with the program name itself.
    const QString programName = withoutTags(vn_translate(QStringLiteral("PROGNAMEJAHR")));
    if (QGuiApplication::applicationDisplayName() != programName)
        QGuiApplication::setApplicationDisplayName(programName);
    m_window.setWindowTitle(caption.windowTitle);
}

int MainCaption::updateEuerGui()
{
    if (!KVO::Project::isModiActive(PROGRAM_MODE::EUE))
        return 1;
    vnToolBar* toolbar = vn_getToolBar(1);
    m_window.updateToolbar();
    if (toolbar)
        toolbar->setActionVisible(kEuerToolbarAction, true);
    if (GetGlobal()->isNUVVersion()) {
        m_window.buildMenu();
        m_window.updateLastProject(QString());
    }
    setAccountYearTitle();
    if (vn_getBannerBar(1)) {
        if (KVO::History* history = KVO::HistoryFactory::getHistory(nullptr))
            history->refresh();
    }
    return 1;
}

int MainCaption::updateTitleForAccountYear()
{
    if (KVO::Project::isModiActive(PROGRAM_MODE::EUE))
        setAccountYearTitle();
    return 1;
}

void MainCaption::setAccountYearTitle()
{
    const KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
    m_window.setTitel(0, accounts && accounts->getSteuerjahr() != kProgramTaxYear);
}
