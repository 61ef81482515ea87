#include "mainapp/fenuiomuster.h"

#include "mainapp/fenu.h"
#include "mainapp/opendialog/opendialogrules.h"

#include "core/commands/wmcommand.h"
#include "core/files/vnfilepaths.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/vnibandialog.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/interaction/userinteraction.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr QFileDevice::Permissions kAnyWrite
    = QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther;

QByteArray digestOf(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result();
}

} // namespace

void SampleCaseFiles::loadMusterfall()
{
    const PROGRAM_MODE mode = KVO::Project::getCurrentModi();
    const QString path = vnFhoMainWindow::musterFallDateiname(mode, true);
    if (path.isEmpty()) {
        // The income tax's sample cases are the open dialog's own page: the
        // sample chosen there goes on with this command's passage.
        if (KVO::Project::isModiActive(PROGRAM_MODE::EST_MODUL)) {
            if (const std::optional<CasePassage> passage = m_window.passCaseGate())
                m_window.showOpenDialog(mode, OpenDialogRules::SampleCaseKind, false, passage);
        } else {
            kvoMessageHinweis(&m_window,
                              QStringLiteral("Für diesen Programmteil gibt es keinen Musterfall; Musterfälle gibt es "
                                             "für die Einkommensteuererklärung, die Einnahmen-Überschuss-Rechnung "
                                             "und das Fahrtenbuch."),
                              false, QStringLiteral("Musterfall"));
        }
        return;
    }
    // A load answers a missing file without a word.
    if (!QFileInfo::exists(path) && !m_window.fileExists(mode, false)) {
        kvoMessageError(&m_window, QStringLiteral("Der Musterfall ist in dieser Installation nicht vorhanden."), false,
                        QStringLiteral("Musterfall"));
        return;
    }
    const std::optional<CasePassage> passage = m_window.passCaseGate();
    if (!passage)
        return;
    // The working copy is made only once the user chose to open it.
    if (!QFileInfo::exists(path)) {
        if (!vn_copyFile(vnFhoMainWindow::musterFallDateiname(mode, false), path, false)) {
            kvoMessageError(&m_window,
                            KvoServices::MessageText(QStringLiteral("Der Musterfall konnte nicht in Ihren Ordner kopiert "
                                                                    "werden."))
                                .withFileName(path),
                            false, QStringLiteral("Musterfall"));
            return;
        }
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteUser);
    }
    m_window.handCasePassageTo(CommandId::LoadCaseFile, *passage);
    PostQtWmCommand(m_window, CommandId::LoadCaseFile, path);
}

bool SampleCaseFiles::restoreWorkingCopy()
{
    const PROGRAM_MODE mode = KVO::Project::getCurrentModi();
    if (!m_window.fileExists(mode, false))
        return false;
    const QString working = vnFhoMainWindow::musterFallDateiname(mode, true);
    const QString master = vnFhoMainWindow::musterFallDateiname(mode, false);
    if (working.isEmpty() || master.isEmpty() || !vn_copyFile(master, working, false))
        return false;
    const QByteArray expected = digestOf(master);
    return !expected.isEmpty() && digestOf(working) == expected
        && QFile::setPermissions(working, QFile::permissions(working) & ~kAnyWrite);
}

void SampleCaseFiles::resetMusterfall()
{
    const PROGRAM_MODE mode = KVO::Project::getCurrentModi();
    const QString working = vnFhoMainWindow::musterFallDateiname(mode, true);
    if (working.isEmpty()) {
        kvoMessageHinweis(&m_window, QStringLiteral("Für diesen Programmteil gibt es keinen Musterfall, der "
                                                    "zurückgesetzt werden könnte."),
                          false, QStringLiteral("Musterfall"));
        return;
    }
    // The open sample case holds its file: it is not replaced under the
    // window, which would go on showing the case as it was.
    const QString open = m_window.getFName(0);
    if (!open.isEmpty() && QFileInfo(open) == QFileInfo(working)) {
        kvoMessageHinweis(&m_window, QStringLiteral("Der Musterfall ist geöffnet. Schließen Sie ihn („Fall schließen“); "
                                                    "danach setzt „Musterfall zurücksetzen“ ihn zurück."),
                          false, QStringLiteral("Musterfall"));
        return;
    }
    if (!restoreWorkingCopy()) {
        kvoMessageError(&m_window, QStringLiteral("Der Musterfall konnte nicht wiederhergestellt werden."), false,
                        QStringLiteral("Fehler"));
        return;
    }
    // A case of the user's own is left as it is.
    kvoMessageHinweis(&m_window,
                      QStringLiteral("Der Musterfall wurde wiederhergestellt. Ihr geöffneter Fall bleibt, wie er ist; "
                                     "„Musterfall öffnen“ zeigt den Musterfall."),
                      false, QStringLiteral("Hinweis"));
}

void SampleCaseFiles::openIbanRechner()
{
    vnIbanDialog dialog(vnCommonApplication::appMainWidget(false));
    const KvoServices::DarkenWidgetRAII darkened;
    KvoServices::runModalDialog(dialog);
}
