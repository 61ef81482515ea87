#include "mainapp/fenutest/regressionrunner.h"

#include "base/log/vnlog.h"
#include "core/case/casehandover.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/steuer.h"
#include "core/params/hortelparameter.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/application/vntestrun.h"
#include "gui/navigation/nvopentyp.h"
#include "mainapp/fenu.h"
#include "mainapp/fenutest/calccompares.h"
#include "mainapp/fenutest/caseagecheck.h"
#include "mainapp/fenutest/calculationcompare.h"
#include "mainapp/fenutest/casedumps.h"
#include "mainapp/fenutest/casefilecycle.h"
#include "mainapp/fenutest/datadeletiontest.h"
#include "mainapp/fenutest/elsterkennziffern.h"
#include "mainapp/fenutest/formtestimport.h"
#include "mainapp/fenutest/formulartest.h"
#include "mainapp/fenutest/helpsearchindextest.h"
#include "mainapp/fenutest/harnesstools.h"
#include "mainapp/fenutest/referencevariablecompare.h"
#include "mainapp/fenutest/variabledump.h"
#include "mainapp/fenutest/vastcompare.h"
#include "mainapp/fenutest/verifymarkers.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QMetaObject>
#include <QTimer>

namespace {

const char* const kSource = "mainapp/fenutest";

void checkTree()
{
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()))
        steuer->invariantAll();
}

} // namespace

RegressionRunner::RegressionRunner(vnFhoMainWindow& window, const CasePassage& passage, HortelParameter& parameters)
    : m_window(window),
      m_passage(passage),
      m_parameters(parameters),
      m_subMode(parameters.getTestSubMode()),
      m_testRun(parameters.isTestRun()),
      m_ioTest(vn_isIOTest(1)),
      m_conversion(parameters.isIOConvert() || parameters.convertAllProjects())
{
}

bool RegressionRunner::subModeStarts(const char* prefix) const
{
    return m_subMode.startsWith(QLatin1String(prefix));
}

int RegressionRunner::run(QStringList& cases)
{
    const quint32 testFlags = vn_getTestFlags();
    cases = vnTestRun::caseList(m_parameters);
    if (!m_parameters.autostart().isNull()) {
        const QString last = CaseHandOver::lastCase();
        if (!last.isEmpty())
            cases.append(last);
    }
    // The families over the whole list and the export act only in a test
    // run: a user's start never runs a developer export.
    if (!m_testRun)
        warnIfTestRunOnly();
    if (m_testRun && subModeStarts("Dido")) {
        compareImportedDomTree(m_window, m_passage, cases);
        vnTestRun::end(1);
        return 1;
    }
    if (m_testRun && subModeStarts("DueIntelligence")) {
        compareReferenceVariableFiles(m_window, m_passage, cases, m_parameters);
        vnTestRun::end(1);
        return 1;
    }
    if (m_testRun && cases.isEmpty() && m_parameters.existOption(QStringLiteral("EXPORT"))) {
        exportToFile(QStringLiteral("EXPORT"), m_parameters.getOption(QStringLiteral("EXPORT")));
        vnTestRun::end(1);
        return 1;
    }
    if (cases.isEmpty()) {
        if (m_ioTest || m_conversion)
            vn_logFatalError(QStringLiteral("Keine Fälle für den Testlauf"));
        return m_ioTest || m_conversion ? 0 : 1;
    }

    bool lastLoaded = false;
    for (int i = 0; i < cases.size(); ++i) {
        // Outside the I/O test the loop stops taking cases once one loaded.
        if (i > 0 && lastLoaded && !m_ioTest)
            break;
        if (processCase(cases.at(i), &lastLoaded) == CaseEnd::StopRun)
            return 1;
    }
    vn_setTestFlags(testFlags);
    return lastLoaded ? 1 : 0;
}

RegressionRunner::CaseEnd RegressionRunner::openOutsideTestRun(const QString& path, bool* loaded)
{
    // A user's start: the window's open explains a file it does not open.
    *loaded = vnCommonApplication::openCaseFileArgument(&m_window, QFileInfo(path).absoluteFilePath());
    if (*loaded && m_parameters.existOption(QStringLiteral("RESTORE")))
        queueRestore();
    return CaseEnd::Next;
}

RegressionRunner::CaseEnd RegressionRunner::processCase(const QString& path, bool* loaded)
{
    if (!m_testRun)
        return openOutsideTestRun(path, loaded);
    const HortelProjectInfo header(path, false);
    if (const quint32 mode = header.getModiToLoadWithAbs())
        m_window.switchModeTo(m_passage, PROGRAM_MODE(mode), 0);
    vn_setTestModeProgId(header.getProgID());
    QStringList dumpBefore;
    if (m_ioTest) {
        vn_setTestFlags(0);
        vn_logSetKontext(mapDevPath(path), QString(), QString());
        logTry(QStringLiteral("Laden(1)"));
        *loaded = m_window.LoadProject(m_passage, path, 1, m_parameters.isIOConvert()) == 1;
        logTry(QStringLiteral("DB-Baum Konsistent"));
        checkTree();
        if (subModeStarts("CalcEue")) {
            if (!KVO::Project::isModiActive(PROGRAM_MODE::EUE))
                kvo_logAssert(kSource, __LINE__, QStringLiteral("KVO::Project::isModiActive( PROGRAM_MODE::EUE )"));
        }
        // Both replace the chain; the case ends after them.
        if (subModeStarts("tolmWeb")) {
            if (*loaded)
                VariableDump::run(path);
            return CaseEnd::Next;
        }
        if (subModeStarts("calcVaSt")) {
            if (*loaded)
                VaStCompare(m_window, m_subMode).run(path);
            return CaseEnd::Next;
        }
        if (subModeStarts("vaStDelete")) {
            if (*loaded)
                runDataDeletionTest(path, true);
            return CaseEnd::Next;
        }
        if (*loaded)
            dumpBefore = sortedCaseDump();
    } else {
        *loaded = m_window.LoadProject(m_passage, path, 1, m_parameters.isIOConvert()) == 1;
        // A conversion reaches the cycle too, which must not report a
        // difference it never compared.
        if (*loaded && m_conversion)
            dumpBefore = sortedCaseDump();
    }
    if (!*loaded)
        vn_logError(QStringLiteral("Der Fall \"%1\" wurde nicht geladen.").arg(path));
    if (m_parameters.existOption(QStringLiteral("EXPORT"))) {
        exportToFile(QFileInfo(path).fileName(), m_parameters.getOption(QStringLiteral("EXPORT")));
        vnTestRun::end(*loaded ? 1 : 0);
        return CaseEnd::StopRun;
    }
    if (!*loaded)
        return CaseEnd::Next;
    bool endedEarly = false;
    if (m_ioTest || m_conversion) {
        if (testChain(path, dumpBefore, loaded, &endedEarly) == CaseEnd::StopRun)
            return CaseEnd::StopRun;
    } else if (m_parameters.existOption(QStringLiteral("RESTORE"))) {
        queueRestore();
    }
    if (*loaded && !m_ioTest && !endedEarly)
        CaseHandOver::setLastCase(path);
    return CaseEnd::Next;
}

RegressionRunner::CaseEnd RegressionRunner::testChain(const QString& path, const QStringList& dumpBefore,
                                                       bool* loaded, bool* caseEndedEarly)
{
    if (vn_isSubTest(QStringLiteral("CheckBeta"))) {
        checkTestModeCaseAge(m_subMode);
        return CaseEnd::StopRun;
    }
    if (vn_isSubTest(QStringLiteral("verify")))
        compareWithVerifyRegex(m_subMode);
    if (vn_isSubTest(QStringLiteral("GUI"))) {
        windowSizeTest();
        return CaseEnd::StopRun;
    }
    if (vn_isSubTest(QStringLiteral("print"))) {
        printTestLoop();
        return CaseEnd::StopRun;
    }
    if (subModeStarts("Formular")) {
        vn_logInfo(m_subMode);
        FormularTest(m_window, m_subMode, path).run();
    }
    if (subModeStarts("Calculation")) {
        CalculationCompare(m_window, m_subMode).run();
        if (!vn_isSubTest(QStringLiteral("cmp_reload"))) {
            *caseEndedEarly = true;
            return CaseEnd::Next;
        }
    }
    CalcCompares compares(m_window, m_subMode);
    if (compares.runCaseEnding()) {
        *caseEndedEarly = true;
        return CaseEnd::Next;
    }
    compares.runInChain();

    CaseFileCycle cycle(m_window, m_passage, m_parameters);
    if (m_parameters.convertAllProjects())
        cycle.convert(path);
    else if (subModeStarts("ELSTERKennziffern"))
        ElsterKennziffernCompare(m_subMode).run(path);
    else if (subModeStarts("convertProtokoll"))
        cycle.exportProtocol(path);
    else if (subModeStarts("HelpSearchIndexTest")) {
        if (!HelpSearchIndexTest(m_subMode, m_window.getFName(0)).run())
            return CaseEnd::StopRun;
    } else
        *loaded = cycle.saveAndReload(path, dumpBefore);
    return CaseEnd::Next;
}

void RegressionRunner::windowSizeTest()
{
    const auto sizeTest = [this](int width, int height, bool widthFits) {
        m_window.showNormal();
        m_window.resize(width, height);
        const int actual = m_window.width();
        if (widthFits ? actual <= width : actual == width)
            vn_logInfo(QStringLiteral("MainWidget auf %1'er Weite gesetzt!").arg(width));
        else
            vn_logError(QStringLiteral("MainWidget kann nicht auf %1'er Weite gesetzt werden. width:%2!")
                            .arg(width)
                            .arg(actual));
    };
    if (vn_isSubTest(QStringLiteral("1024"))) {
        sizeTest(1024, 762, true);
    } else if (vn_isSubTest(QStringLiteral("1280"))) {
        sizeTest(1280, 1024, false);
    } else {
        m_window.showMaximized();
        vn_logInfo(QStringLiteral("MainWidget maximized!"));
    }
    m_window.openFormEntryDialog(0, 0, 1);
    logTry(QStringLiteral("Open"));
    m_window.tryOpenDialogsStart(0);
    logTry(QStringLiteral("exec"));
    QEventLoop loop;
    loop.exec();
    logTry(QStringLiteral("DB-Baum Konsistent(2)"));
    checkTree();
}

void RegressionRunner::printTestLoop()
{
    vn_logInfo(m_subMode);
    m_window.openFormEntryDialog(0, 0, 1);
    QTimer::singleShot(0, &m_window, &vnFhoMainWindow::printTest);
    logTry(QStringLiteral("exec Printtest"));
    // printTest ends the loop when it is done (a test run quits).
    QEventLoop loop;
    loop.exec();
}

void RegressionRunner::queueRestore()
{
    qRegisterMetaType<NVOpenTyp>("NVOpenTyp");
    QMetaObject::invokeMethod(&m_window, "nextDlg", Qt::QueuedConnection, Q_ARG(NVOpenTyp, NV_OPEN_LASTDLG));
}

void RegressionRunner::warnIfTestRunOnly() const
{
    QStringList ignored;
    if (m_parameters.existOption(QStringLiteral("EXPORT")))
        ignored << QStringLiteral("EXPORT");
    if (subModeStarts("Dido") || subModeStarts("DueIntelligence"))
        ignored << m_subMode;
    if (!ignored.isEmpty())
        vn_logWarning(QStringLiteral("Nur in einem Testlauf ausgeführt, daher übergangen: %1").arg(ignored.join(QStringLiteral(", "))));
}
