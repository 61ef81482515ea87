#include "bank/console.h"
#include "taxoffice/taxofficecommands.h"

#include "interview/formcatalog.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The folders of the program ("fenu"), so that the tax office is the same.
    QCoreApplication::setApplicationName(QStringLiteral("fenu"));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    TerminalConsole console;
    TaxOfficeCommands commands(FormCatalog::instance(), out, err);
    commands.setConsole(&console);
    return commands.run(arguments);
}
