#include "base/log/vnlog.h"
#include "inc/repdef/repdefsp.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>

// Interim entry point: shows the bare main window until the application
// object and its hooks take over start-up.
int main(int argc, char** argv)
{
    initReplaceDefFunctions();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("fenu"));
    QFile style(QStringLiteral(":/style/fenu.qss"));
    if (style.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(style.readAll()));
    vn_logInfo(QStringLiteral("fenu started"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("fenu"));
    window.resize(1024, 700);
    window.show();
    const int status = app.exec();
    vn_logInfo(QStringLiteral("fenu ended with status %1").arg(status));
    return status;
}
