#include "bank/bankcommands.h"
#include "bank/setupwindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const QStringList arguments = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list << QString::fromLocal8Bit(argv[i]);
        return list;
    }();
    if (arguments.value(0) == QLatin1String("setup")) {
        QApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("fenu"));
        const int user = arguments.indexOf(QStringLiteral("--user"));
        SetupWindow window(user > 0 ? arguments.value(user + 1) : QString());
        window.show();
        return app.exec();
    }
    QCoreApplication app(argc, argv);
    // The folders of the program ("fenu"), so that bank and storage are the same.
    QCoreApplication::setApplicationName(QStringLiteral("fenu"));
    TerminalConsole console;
    return BankCommands(console).run(arguments);
}
