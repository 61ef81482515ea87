#include "onlinestore/onlinestorecommands.h"

#include "bank/console.h"
#include "core/cloud/foldercloudstorage.h"
#include "core/cloud/onlinestorefolder.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The folders of the program ("fenu"), so that the storage is the program's.
    QCoreApplication::setApplicationName(QStringLiteral("fenu"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    TerminalConsole console;
    const OnlineStoreFolder store(FolderCloudStorage::defaultRoot(), FolderCloudStorage::defaultClientId());
    return OnlineStoreCommands(store, console).run(arguments);
}
