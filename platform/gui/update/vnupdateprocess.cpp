#include "gui/update/vnupdateprocess.h"

#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/message/vnmessagebox.h"
#include "gui/update/updateinformationfile.h"

#include "base/log/vnlog.h"
#include "core/global/fileversioninfo.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"

namespace {

const int bothKinds = 3;
// The flag of the update commands that the user asked for the check.
const int askedByUser = 0x800;
const QLatin1String lastBuildKey("LetzterBuild");

QString entryName(const vnUpdateInfo& entry)
{
    return entry.kind == vnUpdateInfo::ElsterModule ? QStringLiteral("ELSTER-Modul") : QStringLiteral("Programm");
}

QString installedLine(const vnUpdateInfo& entry)
{
    const QString what = QStringLiteral("%1: installiert ist Version %2 (Build %3 vom %4)")
                             .arg(entryName(entry), entry.installedVersion.toHtmlEscaped())
                             .arg(entry.installedBuild)
                             .arg(entry.installedDate.toString(QStringLiteral("dd.MM.yyyy")));
    if (entry.newerInstalled)
        return what + QStringLiteral(", neuer als die laufende (Build %1). Bitte starten Sie das Programm neu.")
                          .arg(entry.running);
    return what + QStringLiteral(".");
}

} // namespace

int vnUpdateProcess::run(int flags)
{
    const QString mode = FenuIni().getString(QStringLiteral("UpdateModus"), QStringLiteral("Datei"));
    if (mode == QLatin1String("Internet"))
        vn_logInfo(QStringLiteral("UpdateModus Internet: Updates kommen über die Paketverwaltung, gelesen wird wie bei Datei"));
    QList<vnUpdateInfo> entries;
    m_window.fillUpdateInfo(entries, bothKinds);
    QStringList lines;
    bool newer = false;
    for (vnUpdateInfo& entry : entries) {
        entry.quiet = (flags & askedByUser) == 0;
        QString problem;
        if (UpdateInformationFile::read(entry, &problem)) {
            lines.append(installedLine(entry));
            newer = newer || entry.newerInstalled;
        } else {
            vn_logWarning(problem);
            lines.append(problem.toHtmlEscaped());
        }
        m_window.afterUpdateCheck(&entry);
    }
    if (!newer)
        lines.append(QStringLiteral("Sie verwenden die neueste installierte Version."));
    lines.append(QStringLiteral("Updates bringt die Paketverwaltung Ihres Systems; das Programm lädt nichts selbst "
                                "herunter."));
    m_report = QStringLiteral("<p>") + lines.join(QStringLiteral("</p><p>")) + QStringLiteral("</p>");
    kvoMessageHinweis(&m_window, m_report, false, QStringLiteral("Nach Updates suchen"));
    return newer ? 1 : 0;
}

void vnUpdateProcess::afterStart()
{
    const FileVersionInfo* version = GetGlobal()->exeFileVersionData();
    if (!version)
        return;
    FenuIni ini;
    const int build = version->getFileBuildVersion();
    if (ini.getInt(lastBuildKey, 0) == build)
        return;
    // The build seen and what the update work writes reach the file in one
    // write, when the last of the two ends (the file's values are shared):
    // a start that breaks off in between has written neither.
    ini.writeInt(lastBuildKey, build, false);
    m_window.afterUpdate(1);
}
