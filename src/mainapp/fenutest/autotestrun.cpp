#include "mainapp/fenutest/autotestrun.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/params/hortelparameter.h"
#include "core/params/testmode.h"
#include "mainapp/fenu.h"
#include "mainapp/fenutest/casedumps.h"
#include "mainapp/fenutest/harnesstools.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>
#include <QWidget>

namespace {

const char* const kSource = "mainapp/fenutest";

QString screenLine()
{
    QWidget* widget = QApplication::activeModalWidget();
    if (!widget)
        widget = QApplication::activeWindow();
    const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen || !screen->geometry().isValid())
        return QStringLiteral("info       Desktop-Aufloesung: konnte nicht ermittelt werden");
    const QRect geometry = screen->geometry();
    return QString::asprintf("info       Desktop-Aufloesung: %dx%d+%d+%d", geometry.width(), geometry.height(),
                             geometry.x(), geometry.y());
}

} // namespace

AutoTestRun::AutoTestRun(vnFhoMainWindow& window) : m_window(window)
{
}

QStringList AutoTestRun::testFlagLines(quint32 flags)
{
    const QString indent(24, QLatin1Char(' '));
    QStringList lines;
    for (int bit = 0; bit < 32; ++bit) {
        if (!(flags & (quint32(1) << bit)))
            continue;
        lines << indent
                     + (bit < 16 ? QStringLiteral("TESTFLAG %1 ist aktiv").arg(quint32(1) << bit)
                                 : QStringLiteral("TESTFLAG 2^%1 ist aktiv").arg(bit));
    }
    return lines;
}

int AutoTestRun::run(HortelParameter* parameters)
{
    if (!parameters) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("params"));
        return 0;
    }
    logEnvironment(*parameters);
    // Processor faults are not turned into exceptions here: a fault ends
    // the process, and its status shows it.
    runNamedTest(*parameters);
    if (vn_isSubTest(QStringLiteral("export_")))
        logDump(vn_getSubTest(QStringLiteral("export_")).mid(7));
    vn_logInfo(QStringLiteral("Test Runtest ende"));
    return 1;
}

void AutoTestRun::logDump(const QString& kind)
{
    QString dump;
    QTextStream stream(&dump, QIODevice::WriteOnly);
    exportDump(stream, kind);
    stream.flush();
    vn_logSection(kind.toUpper(), dump);
}

void AutoTestRun::logEnvironment(const HortelParameter& parameters) const
{
    const GlobalInst* global = GetGlobal();
    vn_logInfo(parameters.getTestMode());
    vn_logInfo(QStringLiteral("info       Programm: %1").arg(global->getProgrammname()));
    if (const FileVersionInfo* version = global->exeFileVersionData())
        vn_logInfo(QStringLiteral("info       Version:  %1 %2").arg(version->getVersionInfo(), version->getReleaseInfo()));
    vn_logInfo(QStringLiteral("info       Compiled: %1").arg(QStringLiteral(__DATE__ " " __TIME__)));
    vn_logInfo(screenLine());
    vn_logInfo(QStringLiteral("info       Dialogfont: %1").arg(QApplication::font("QDialog").toString()));
    const quint32 flags = vn_getTestFlags();
    vn_logInfo(QStringLiteral("info       Testflags: %1 (hexadezimal 0x%2)").arg(flags).arg(flags, 0, 16));
    for (const QString& line : testFlagLines(flags))
        vn_logInfo(line);
    vn_logInfo(QStringLiteral("info       Cmd-Line: %1").arg(QCoreApplication::arguments().join(QLatin1Char(' '))));
    if (FenuIni::getDefaultModeRegistry())
        vn_logInfo(QStringLiteral("info       Ini-Datei: lokale Windows Registry"));
    else
        vn_logInfo(QStringLiteral("info       Ini-Datei: %1").arg(FenuIni::getDefaultIniPath(QString())));
}

void AutoTestRun::runNamedTest(const HortelParameter& parameters)
{
    const QString mode = parameters.getTestMode();
    const QString subMode = parameters.getTestSubMode();
    if (parameters.isTestMode(QStringLiteral("DATENBASETEST"))) {
        vn_logInfo(QStringLiteral("DATENBASETEST: %1 %2").arg(mode, subMode));
        vn_neuesProjekt(ProjektIndex::activeIndex());
        vn_setTestModeTestId(mode, QStringLiteral("T6000"));
        vn_logInfo(QStringLiteral("try %1").arg(QStringLiteral("DatenBaseTest")));
        if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
            steuer->testAll_debug(subMode);
    } else if (parameters.isTestMode(QStringLiteral("HELPTEST"))) {
        vn_setTestModeTestId(mode, QStringLiteral("T7500"));
        vn_logInfo(QStringLiteral("try %1").arg(QStringLiteral("HelpTest")));
        m_window.dllCheckTest(subMode);
    } else if (parameters.isTestMode(QStringLiteral("CRASH"))) {
        vn_logInfo(QStringLiteral("try %1").arg(QStringLiteral("CrashTest")));
        KvoPlatformApi::Log::flushDroppedCounts();
        provokeCrash();
    } else {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("Test: %1 ist nicht implementiert! tests.conf prüfen!").arg(mode));
    }
}
