// The end of a takeover: its temporary case file and the copies fetched from
// the online storage.
#include "mainapp/fenuiov1.h"

#include "mainapp/fenu.h"
#include "mainapp/fenu_p.h"

#include "base/log/vnlog.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool sameFile(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

void TakeoverFiles::deleteFileAfterDue()
{
    if (KVO::Project::getCurrentModi() != PROGRAM_MODE::EUE)
        return;
    vnFhoMainWindowPrivate& state = *m_window.d;
    const QString file = m_window.getFName(0);
    if (QFile::exists(file)) {
        // Only the file the takeover saved; any other case file stays.
        if (state.m_caseFromTakeover && sameFile(file, state.takeoverTemporaryFile)) {
            QFile::remove(file);
            m_window.setFName(QString());
            for (const char* key : {"FallName", "FallSpeicherort"})
                vnOptionsGlobal::updateOptionData(DatenTyp(QString()), QLatin1String(key), OptionSection::FileProperties);
            state.m_caseFromTakeover = false;
            state.takeoverTemporaryFile.clear();
        } else {
            vn_logWarning(QStringLiteral("Datenübernahme: %1 ist nicht die temporäre Datei, sie bleibt").arg(file));
        }
    }
    m_window.speichernFrageAfterDatenuebernameDialog();
}

void vn_removeCloudDueFiles()
{
    if (!vnTolmCloudUtils::isCloudActive()
        || !vnOptionsGlobal::getBoolOption(OptionKey::DueFromTolmcloud, OptionSection::Private))
        return;
    const QString folder
        = vnOptionsGlobal::getOptionData(OptionKey::TolmcloudDuePath, OptionSection::Private).toQString();
    if (!folder.isEmpty()) {
        const QString takeoverFolder = vnTolmCloudUtils::cloudDueFileDirectory(false);
        if (!takeoverFolder.isEmpty() && QDir(folder) == QDir(takeoverFolder)) {
            const QString caseFolder = vnTolmCloudUtils::cloudFileDirectory(false);
            for (const QString& name : QDir(folder).entryList(QDir::Files)) {
                QFile::remove(QDir(folder).filePath(name));
                if (!caseFolder.isEmpty())
                    QFile::remove(QDir(caseFolder).filePath(name + QStringLiteral(".acc")));
            }
        } else {
            // Only the storage's own takeover folder is ever emptied.
            vn_logWarning(QStringLiteral("Datenübernahme: %1 ist nicht der Übernahmeordner des Online-Speichers, "
                                         "nichts gelöscht")
                              .arg(folder));
        }
    }
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(0), OptionKey::DueFromTolmcloud, OptionSection::Private);
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(QString()), OptionKey::TolmcloudDuePath,
                                                   OptionSection::Private);
}
