#include "mainapp/opendialog/offeredfolders.h"

#include "base/log/vnlog.h"
#include "core/files/vnfilepaths.h"

#include <QFileInfo>

namespace {

// Appends the folder unless the list holds it; at kMaxFolders the last
// one makes room.
void appendMakingRoom(QList<QDir>& folders, const QDir& folder)
{
    if (folders.contains(folder))
        return;
    if (folders.size() >= OfferedFolders::kMaxFolders)
        folders.removeLast();
    folders.append(folder);
}

// The folder that the ini key names: itself, or the folder of a file.
QString folderOf(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.absolutePath() : path;
}

} // namespace

OfferedFolderChoice OfferedFolders::choose(const OfferedFolderSources& sources)
{
    OfferedFolderChoice choice;
    QList<QDir>& folders = choice.folders;
    folders = sources.remembered.mid(0, kMaxRemembered);
    for (const kvoDateiXmlEntry& entry : sources.entries) {
        if (folders.size() >= kMaxFolders)
            break;
        const QString path = entry.getFilePath();
        if (!QFileInfo(path).isFile() || (sources.isCloudCase && sources.isCloudCase(path)))
            continue;
        const QDir folder = QFileInfo(path).absoluteDir();
        vn_logInfo(QStringLiteral("Dir aus Liste: ") + folder.canonicalPath());
        if (!folders.contains(folder))
            folders.append(folder);
    }
    appendMakingRoom(folders, QDir(sources.documentsDir));

    if (sources.takeover) {
        // Without either setting there is no folder to offer (not the root).
        const QString imported = !sources.lastImportedProject.isEmpty() ? folderOf(sources.lastImportedProject)
                                 : !sources.previousYearSaveDir.isEmpty() ? sources.previousYearSaveDir + QDir::separator()
                                                                          : QString();
        if (!imported.isEmpty() && QDir(imported).exists())
            appendMakingRoom(folders, QDir(imported));
        return choice;
    }
    if (!sources.saveDir.isEmpty() && QDir(sources.saveDir).exists())
        appendMakingRoom(folders, QDir(sources.saveDir));
    const QString file = sources.openCaseFile;
    if (!file.isEmpty() && !(sources.isCloudCase && sources.isCloudCase(file))) {
        const QDir current = QFileInfo(file).absoluteDir();
        choice.currentFolder = current.absolutePath();
        folders.removeAll(current);
    }
    return choice;
}

QString OfferedFolders::displayText(const QString& absolutePath, const QString& documentsDir,
                                   const QString& documentsDisplayName)
{
    const QString documents = QDir(documentsDir).absolutePath();
    if (!documents.isEmpty() && absolutePath.startsWith(documents, Qt::CaseSensitive)
        && QDir(documents).dirName().size() > 4) {
        QString rest = absolutePath.mid(documents.size());
        return documentsDisplayName + rest.replace(QLatin1Char('/'), QDir::separator());
    }
    return vn_getMaskedPath(absolutePath);
}

QString OfferedFolders::title(const QString& displayText)
{
    return displayText.split(QDir::separator()).last();
}

bool OfferedFolders::isLibraryFolder(const QString& absolutePath, const QString& homePath)
{
    return absolutePath.startsWith(homePath + QDir::separator() + QStringLiteral("Library"), Qt::CaseSensitive);
}
