// The takeover into the profit determination and the pre-release mark.
#include "mainapp/fenuafterdue.h"

#include "core/data/datentyp.h"
#include "mainapp/fenu.h"
#include "mainapp/fenu_p.h"

#include "accounts/konten/eurstartassi.h"
#include "accounts/konten/kontoglobal.h"
#include "base/dirs/directories.h"
#include "base/window/osversioninfo.h"
#include "core/case/casehandover.h"
#include "core/case/steuer.h"
#include "core/files/vnfilepaths.h"
#include "core/global/fileversioninfo.h"
#include "core/global/globalinst.h"
#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/startcode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "kvoservices/update/scopedupdateblocker.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QCoreApplication>
#include <QFile>

namespace {

const QLatin1String kIsAfterDue("IsAfterDUE");
const QLatin1String kNuvNoNuv("NuvNoNuv");

// Takes the non-persistent update, unlike the kIsAfterDue mark below. doAfterDueLoad raises the
// hold before the reload and lowers it afterwards.
void setRecurringBookingsHeldBack(bool held)
{
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(held ? 1 : 0), OptionKey::DoEueDueNotCallRegelmaessigBuchen,
                                                   OptionSection::Private);
}

} // namespace

QString TakeoverFollowUp::temporaryCaseFile()
{
    // The home folder ends with a separator, so the file lies inside it.
    const QString home = KVO_ApplicationDirectories::getWriteableHomeDir();
    const QString extension = vnCommonApplication::getCurrentFileExtensionWithPoint(nullptr, true);
    QString path = home + QStringLiteral("eurtmp") + extension;
    // With eurtmp and eurtmp1 both taken, the loop tries eurtmp, then eurtmp1, and ends at
    // eurtmp2. The file itself comes into being when doAfterDueLoad saves.
    for (int counter = 1; QFile::exists(path); ++counter)
        path = home + QStringLiteral("eurtmp") + QString::number(counter) + extension;
    return path;
}

int TakeoverFollowUp::doAfterDueLoad(int kind, PROGRAM_MODE mode, PROGRAM_MODE previousMode, const QString& path)
{
    const ProjektIndex active = ProjektIndex::activeIndex();
    // The open case comes back when the assistant builds none.
    std::unique_ptr<Steuer> previousCase = CaseSlots::take(active);
    vn_neuesProjekt(active);
    const int result = vn_eurStartAssi(kind, path, nullptr);
    if (result != 1) {
        // Without a case before the call there is nothing to put back, and the slot stays as the
        // assistant left it.
        if (previousCase)
            CaseSlots::install(active, std::move(previousCase));
        return result;
    }
    // The old case is given up here and no earlier: up to this point a result other than 1 could
    // still bring it back.
    previousCase.reset();
    const KvoServices::ScopedUpdateBlocker blocker;
    const Steuer* steuer = GetSteuerPtr(active);
    // A case that needs no saving ends the takeover here with result 1, without a temporary file,
    // a mode switch or a reload.
    if (!steuer || !steuer->SichernNoetig())
        return result;

    const QString file = temporaryCaseFile();
    CaseHandOver::handOver(file);
    m_window.setFName(file);
    if (m_window.save(nullptr, ProjektIndex::defaultIndex(), 0, QString()) == 0) {
        // Nothing was stored: no later save may write to the temporary name,
        // and the case keeps its changed mark.
        m_window.setFName(QString());
        // Together with the emptied file name this undoes both steps taken before the save, so the
        // hand-over does not point to a file that was not written.
        CaseHandOver::clear();
        return 0;
    }
    if (KontoGlobal* accounts = GetKontoGlobal(active, false))
        accounts->Clear();
    const QString importDatabase = KontoGlobal::getImportDatenbankNameProg();
    if (!importDatabase.isEmpty()) {
        QFile::remove(importDatabase);
        QFile::remove(vn_changeFileExt(importDatabase, QStringLiteral("vj")));
    }
    const QString startcode = vn_getStartcodeForProgrammmode(mode);
    // The switch below has to start from the mode the user came from; takeOverRecentFile sets the
    // profit mode before it calls this method.
    KVO::Project::setCurrentModi(previousMode);
    m_window.d->m_caseFromTakeover = true;
    m_window.d->takeoverTemporaryFile = file;
    vnOptionsGlobal::updateOptionData(DatenTyp(1), kIsAfterDue, OptionSection::Private);
    // From here the temporary name lives on in takeoverTemporaryFile and as the last case, which
    // the ReopenLastCase command below opens.
    m_window.setFName(QString());
    CaseHandOver::setLastCase(file);
    setRecurringBookingsHeldBack(true);
    m_window.slotHandleModiSelection(mode, CommandId::ReopenLastCase, startcode);
    // Events the switch has posted are handled while the temporary file still exists; deleting it
    // first would take the file away from them.
    QCoreApplication::processEvents();
    m_window.deleteFileAfterDue();
    // Queued, so the booking runs from the event loop after the hold is lowered in the next
    // statement. A direct call would still meet the hold.
    QMetaObject::invokeMethod(&m_window, "doRegelmaessigBuchenAfterLoad", Qt::QueuedConnection);
    setRecurringBookingsHeldBack(false);
    return result;
}

void TakeoverFollowUp::checkPreReleaseEdition()
{
    if (!vnOptionsGlobal::isProg(QStringLiteral("NV*")) && !vnOptionsGlobal::isProg(QStringLiteral("HQ*")))
        return;
    if (!KvoPlatformApi::OSVersionInfo::isPlatform(KvoPlatformApi::OSVersionInfo::CustomFrameDesktop))
        return;
    const FileVersionInfo* version = GetGlobal()->exeFileVersionData();
    if (!version || !version->isPreRelease())
        return;
    // The mark is set to 1 when the edition, the platform and the pre-release build all fit; it is
    // not reset to 0 here in the other cases.
    if (vnOption* option = vnOptionsGlobal::getOption(kNuvNoNuv, OptionSection::Private))
        option->setData(DatenTyp(1));
}
