// The refusal every export and copy asks before it writes: a case file this
// program has open, by whatever name it is reached, or one another program
// holds locked, is never a target.
#include "fenutest.h"

#include "core/case/lockfile.h"
#include "kvoservices/files/opencasefile.h"
#include "kvoservices/interaction/scripteduserinteraction.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <unistd.h>

class OpenCaseFileTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { LockFile::cleanUpLockFile(); }

    void onlyTheOpenCaseIsRefused_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the case file") << QStringLiteral("own") << true;
        QTest::newRow("a link to it") << QStringLiteral("link") << true;
        QTest::newRow("a second name of it") << QStringLiteral("hard link") << true;
        QTest::newRow("another spelling of its path") << QStringLiteral("spelling") << true;
        QTest::newRow("a case another program holds") << QStringLiteral("held elsewhere") << true;
        QTest::newRow("another file") << QStringLiteral("other") << false;
        QTest::newRow("a new file") << QStringLiteral("new") << false;
    }

    void onlyTheOpenCaseIsRefused()
    {
        QFETCH(QString, target);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString own = dir.filePath(QStringLiteral("fall.tolm2017"));
        QFile file(own);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("Fall") == 4);
        file.close();
        QVERIFY(LockFile::lockFile(own));
        QString aimed = own;
        if (target == QLatin1String("link")) {
            aimed = dir.filePath(QStringLiteral("export.json"));
            QVERIFY(QFile::link(own, aimed));
        } else if (target == QLatin1String("hard link")) {
            aimed = dir.filePath(QStringLiteral("export.csv"));
            QCOMPARE(::link(QFile::encodeName(own).constData(), QFile::encodeName(aimed).constData()), 0);
        } else if (target == QLatin1String("spelling")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("unter")));
            aimed = dir.filePath(QStringLiteral("unter/../fall.tolm2017"));
        } else if (target == QLatin1String("held elsewhere")) {
            aimed = dir.filePath(QStringLiteral("fremd.tolm2017"));
            QVERIFY(QFile::copy(own, aimed));
        } else if (target == QLatin1String("other")) {
            aimed = dir.filePath(QStringLiteral("anders.json"));
            QVERIFY(QFile::copy(own, aimed));
        } else if (target == QLatin1String("new")) {
            aimed = dir.filePath(QStringLiteral("neu.json"));
        }

        // Its lock file names a running program (this process, not through LockFile).
        QLockFile otherProgram(dir.filePath(QStringLiteral("fremd.tolm2017.lck")));
        if (target == QLatin1String("held elsewhere"))
            QVERIFY(otherProgram.tryLock(0));

        KvoServices::ScriptedUserInteraction user;
        QCOMPARE(KvoServices::refuseOpenCaseFile(nullptr, aimed), refused);
        QCOMPARE(user.transcript().size(), refused ? 1 : 0);
        if (refused)
            QVERIFY(user.last().text.contains(QDir::toNativeSeparators(aimed)));
    }
};

FENU_TEST_MAIN(OpenCaseFileTest)
#include "tst_opencasefile.moc"
