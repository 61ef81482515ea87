#include "gui/util/programmodule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

ProgramModule ProgramModule::loadFrom(const QString& fileName, const QStringList& folders)
{
    ProgramModule found;
    QStringList problems;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(path)) {
            problems << QStringLiteral("%1 fehlt").arg(QDir::toNativeSeparators(path));
            continue;
        }
        auto* loader = new QPluginLoader(path);
        found.instance = loader->instance();
        if (found.instance)
            return found;
        problems << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), loader->errorString());
        delete loader;
    }
    found.problem = problems.join(QStringLiteral("; "));
    return found;
}

QStringList ProgramModule::folders()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    QStringList folders{programFolder};
    // The build's program folder serves only programs of the same build
    // (its tests): an installed program never loads code from there.
    const QString buildRoot = QDir(QStringLiteral(FENU_BUILD_ROOT)).canonicalPath();
    const QString built = QStringLiteral(FENU_MODULE_BUILD_DIR);
    if (!buildRoot.isEmpty() && QDir(programFolder).canonicalPath().startsWith(buildRoot + QLatin1Char('/'))
        && QDir(built) != QDir(programFolder))
        folders << built;
    return folders;
}
