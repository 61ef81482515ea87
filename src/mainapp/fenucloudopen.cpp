/*
 * Reads a case file's header up to twice before the case start: first to refuse a file that does
 * not suit the requested mode, then on the cleaned absolute path to find the mode to load in.
 * Temporary modes are set before the first read and restored once the load mode is known. The path
 * and its header are handed over before the mode selection runs.
 */
#include "mainapp/fenucloudopen.h"

#include "core/data/datentyp.h"
#include "mainapp/casefilecheck.h"
#include "mainapp/fenu.h"

#include "core/case/casefileerror.h"
#include "core/case/casehandover.h"
#include "core/case/hortelprojectinfo.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/application/vncommonapplication.h"
#include "gui/message/vnmessagebox.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

bool CloudFileOpening::open(PROGRAM_MODE mode, const QString& givenPath)
{
    if (!QCoreApplication::instance()
        || !qobject_cast<vnFhoMainWindow*>(vnCommonApplication::commonMainWidget()))
        return false;
    const bool anyFileType = mode == PROGRAM_MODE::MODUS_AUS_DATEI;
    TemporaryModes modes;
    modes.set(anyFileType ? TemporaryModes::editionFileModes() : ulong(mode), mode);

    bool admittedAsKorvenna = false;
    // A missing file is no header error: it is refused below, without a message.
    if (!givenPath.isEmpty() && !anyFileType && QFileInfo::exists(givenPath)) {
        // Besides the refusal, this sets admittedAsKorvenna, which loadModeOf needs further down.
        const int refusal = headerRefusal(m_window, HortelProjectInfo(givenPath), admittedAsKorvenna);
        if (refusal != CaseFileOk) {
            m_window.showIoError(refusal, givenPath);
            return false;
        }
    }
    vnOptionsGlobal::updateOptionData(DatenTyp(0), QStringLiteral("ShowAllFileTypes"), OptionSection::Private);
    if (!QFileInfo::exists(givenPath))
        return false;

    const QString path = QDir::toNativeSeparators(QFileInfo(givenPath).absoluteFilePath());
    const HortelProjectInfo info(path);
    // This check also covers MODUS_AUS_DATEI, which skipped the header check above.
    if (info.getErrorValue(0) == CaseFilePreviousYear) {
        kvoMessageError(&m_window, previousYearFileText(path), false, QStringLiteral("Fehler"));
        return false;
    }
    const quint32 loadMode = loadModeOf(info, admittedAsKorvenna);
    // Restored before the slot call, so the temporary modes do not reach into the case start.
    modes.restore();
    CaseHandOver::handOverRead(path, info);
    m_window.slotHandleModiSelection(PROGRAM_MODE(loadMode), CommandId::ReopenLastCase, QStringLiteral("NOTAVAILABLE"));
    return true;
}
