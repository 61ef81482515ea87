// The developer command switch: which codes act, and the diagnostics family
// (log file and the test flag that keeps assertion boxes away).
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/params/testmode.h"
#include "mainapp/fenutest/devdiagnostics.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

const quint32 kNoAssert = DevDiagnostics::noAssertMessages;

int storedFlags()
{
    return FenuIni().getInt(QStringLiteral("TestFlags"), -1);
}

} // namespace

class DevCommandsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    std::unique_ptr<FenuTest::RecordingWindow> start(const QStringList& arguments)
    {
        ModeFixture::startWith(arguments);
        return std::make_unique<FenuTest::RecordingWindow>();
    }
    std::unique_ptr<FenuTest::RecordingWindow> startDeveloper() { return start({QStringLiteral("-TEST=DEV")}); }

private slots:
    void cleanup()
    {
        vn_deleteLogFile();
        ModeFixture::cleanUp();
    }

    void unlistedCodesDoNothing_data()
    {
        QTest::addColumn<int>("code");
        for (int code : {0, 3, 22, 65, 141, 143, -1})
            QTest::addRow("%d", code) << code;
    }

    void unlistedCodesDoNothing()
    {
        QFETCH(int, code);
        auto window = startDeveloper();
        vn_setTestFlags(0x11);
        KvoServices::ScriptedUserInteraction user;
        window->debugHistory(code);
        QVERIFY(user.transcript().isEmpty());
        QCOMPARE(vn_getTestFlags(), 0x11u);
        QVERIFY(!vn_isLogFile());
    }

    void outsideDeveloperModeOnlyLogs()
    {
        auto window = start({});
        vn_setTestFlags(0x11);
        KvoServices::ScriptedUserInteraction user;
        window->debugHistory(62);
        window->debugHistory(71);
        QCOMPARE(vn_getTestFlags(), 0x11u);
        QVERIFY(user.transcript().isEmpty());
    }

    void codeOfAFamilyNotBuiltAnswersFromTheLedger()
    {
        auto window = startDeveloper();
        KvoServices::ScriptedUserInteraction user;
        window->debugHistory(71);
        QCOMPARE(user.transcript().size(), 1);
    }

    void noAssertFlagKeepsTheOtherBits()
    {
        auto window = startDeveloper();
        vn_setTestFlags(0x11);
        window->debugHistory(62);
        QCOMPARE(vn_getTestFlags(), 0x11u | kNoAssert);
        QCOMPARE(storedFlags(), int(0x11u | kNoAssert));
        window->debugHistory(63);
        QCOMPARE(vn_getTestFlags(), 0x11u);
        QCOMPARE(storedFlags(), 0x11);
    }

    void chooseAndCloseLogFile()
    {
        auto window = startDeveloper();
        const QString path = m_dir.filePath(QStringLiteral("chosen.txt"));
        KvoServices::ScriptedUserInteraction user;
        user.answerNothing().answerFiles({path});
        window->debugHistory(60);
        QVERIFY(!vn_isLogFile());
        window->debugHistory(60);
        QVERIFY(vn_isLogFile());
        QCOMPARE(user.transcript().value(1).kind, KvoServices::AskKind::SaveFile);
        QCOMPARE(user.transcript().value(1).title, QStringLiteral("LogFile"));
        window->debugHistory(61);
        QVERIFY(!vn_isLogFile());
        QVERIFY(QFile::exists(path));
    }

    // With a log file open and the flag unset, the box speaks only of the
    // flag; with both in place no box comes up.
    void gridWidthTestWithALogFileOpen()
    {
        auto window = startDeveloper();
        const QString own = m_dir.filePath(QStringLiteral("own.txt"));
        QVERIFY(vn_openLogFile(own, false));
        vn_setTestFlags(0x1);
        KvoServices::ScriptedUserInteraction user;
        window->debugHistory(21);
        QCOMPARE(user.transcript().size(), 1);
        QCOMPARE(user.last().title, QStringLiteral("LogFile"));
        QVERIFY(user.last().text.contains(QStringLiteral("TESTFLAG_NO_ASSERT_MSG")));
        QVERIFY(!user.last().text.contains(QStringLiteral("Log-Datei")));
        QCOMPARE(vn_getTestFlags(), 0x1u | kNoAssert);
        QVERIFY(!QFile::exists(GetGlobal()->GetWriteableHomeDir() + QStringLiteral("dialogGrid_mimimumWidth.txt")));

        window->debugHistory(21);
        QCOMPARE(user.transcript().size(), 1);
        QVERIFY(vn_isLogFile());
    }

    void gridWidthTestOpensItsLogFile()
    {
        auto window = startDeveloper();
        vn_setTestFlags(kNoAssert);
        KvoServices::ScriptedUserInteraction user;
        window->debugHistory(21);
        QCOMPARE(user.transcript().size(), 1);
        const QString path = GetGlobal()->GetWriteableHomeDir() + QStringLiteral("dialogGrid_mimimumWidth.txt");
        QVERIFY(user.last().text.contains(path.toHtmlEscaped()));
        QVERIFY(!user.last().text.contains(QStringLiteral("TESTFLAG_NO_ASSERT_MSG")));
        QVERIFY(vn_isLogFile());
        window->debugHistory(61);
        QVERIFY(QFile::exists(path));
    }
};

FENU_TEST_MAIN(DevCommandsTest)
#include "tst_devcommands.moc"
