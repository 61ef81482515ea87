#include "fenutest.h"

#include "base/log/vnlog.h"

#include "accounts/booking/bookingfactory.h"
#include "base/dirs/directories.h"
#include "core/case/lockfile.h"
#include "core/crypto/passworddigest.h"
#include "core/global/coreglobals.h"
#include "core/ini/fenuini.h"
#include "core/options/optionstore.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/params/testmode.h"
#include "core/recent/kvodateixml.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/mainwindow/autosave.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/news/globalnewsmanager.h"
#include "gui/print/kvopdfarchivesettings.h"
#include "gui/util/vnkeyboard.h"
#include "imports/plh/vnplhimport.h"
#include "kvoservices/notavailable/notavailable.h"
#include "widgets/style/css.h"
#include "widgets/style/font.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <climits>
#include <memory>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace FenuTest {

namespace {

std::unique_ptr<QTemporaryDir>& home()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

std::vector<void (*)()>& resetSteps()
{
    static std::vector<void (*)()> steps;
    return steps;
}

} // namespace

void prepareEnvironment()
{
#ifdef __GLIBC__
    // Tests make and drop large buffers (readers at their size limits, whole
    // windows) again and again. Given back to the system, every one comes
    // back a page fault per page, which in a virtual machine costs more than
    // the test's work: freed memory stays in the process until it ends.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    home() = std::make_unique<QTemporaryDir>();
    qputenv(KvoPlatformApi::Directories::homeVariable(), home()->path().toLocal8Bit());
    // Tests make many password digests; the fewest iterations a digest may
    // record keep that quick. tst_passworddigest checks the real count.
    PasswordDigest::setIterationsForTests(1000);
}

QString homeDir()
{
    return home() ? home()->path() : QString();
}

bool isPrivateFile(const QString& path)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFileInfo::exists(path) && (QFile::permissions(path) & others) == 0;
}

qint64 endedProcessId()
{
    QProcess done;
    done.start(QStringLiteral("/bin/true"), QStringList());
    if (!done.waitForStarted())
        return 0;
    const qint64 ended = done.processId();
    return done.waitForFinished() ? ended : 0;
}

void resetGlobalState()
{
    KvoPlatformApi::resetCoreGlobals();
    KvoPlatformApi::resetTestFlags();
    KvoServices::vn_resetNotAvailableLog();
    AutoSave::cleanUpAutoSave();
    AutoSave::autoSaveTime(QTime(0, 0));
    LockFile::cleanUpLockFile();
    GetFensterStack(-1);
    vn_setNaviTree(nullptr);
    KVO::GlobalNewsManager::setManager(nullptr);
    vnPlhImport::setInstance(nullptr);
    KVO::BookingFactory::instance()->clear();
    vn_setKeyboardModifierQuery(nullptr);
    KvoPlatformApi::Log::resetCounts();
    // A line the test before repeated often must not be held back here.
    KvoPlatformApi::Log::forgetRepeats();
    vn_logSetKontext(QString(), QString(), QString());
    vn_deleteLogFile();
    kvoPdfArchiveSettings::instance().clear();
    KVO::Css::instance().setScheme(0);
    KVO::Font::setScale(1.0);
    for (void (*step)() : resetSteps())
        step();
}

void addResetStep(void (*step)())
{
    resetSteps().push_back(step);
}

void removeOptionFile()
{
    vnOptionsGlobal::releaseStore();
    QFile::remove(KvoPlatformApi::OptionStore::defaultPath());
}

void removeSettingsFiles()
{
    removeOptionFile();
    for (const QString& path : {FenuIni::getDefaultIniPath(), kvoDateiXml::registryPath(2017), kvoDateiXml::registryPath(2016)})
        QFile::remove(path);
}

void startWith(const QStringList& arguments)
{
    resetGlobalState();
    HortelParameter::init(QStringList{QStringLiteral("fenu")} + arguments);
}

namespace {

// The part of FENU_TEST_PART="k/n" as {k, n}; {1, 1} without it.
QPair<int, int> partOfRun()
{
    const QList<QByteArray> part = qgetenv("FENU_TEST_PART").split('/');
    if (part.size() != 2)
        return {1, 1};
    const int k = part[0].toInt();
    const int n = part[1].toInt();
    if (n < 1 || k < 1 || k > n)
        qFatal("FENU_TEST_PART: k/n");
    return {k, n};
}

} // namespace

QStringList argumentsOfPart(const QObject& test, int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const auto [k, n] = partOfRun();
    if (n == 1)
        return arguments;
    const QMetaObject* meta = test.metaObject();
    const int info = meta->indexOfClassInfo("FenuTestRowsInParts");
    const QList<QByteArray> rowsInParts = info < 0 ? QList<QByteArray>() : QByteArray(meta->classInfo(info).value()).split(',');
    const int given = arguments.size();
    int function = 0;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const QByteArray name = method.name();
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private
            || method.parameterCount() != 0 || name.endsWith("_data") || name == "initTestCase"
            || name == "cleanupTestCase" || name == "init" || name == "cleanup")
            continue;
        if (rowsInParts.contains(name) || function++ % n == k - 1)
            arguments.append(QString::fromLatin1(name));
    }
    // A part without a function would run them all.
    if (arguments.size() == given)
        qFatal("FENU_TEST_PART: more parts than test functions");
    return arguments;
}

bool rowOfPart(int row)
{
    const auto [k, n] = partOfRun();
    return row % n == k - 1;
}

bool rowOfPartInRuns(int row, int rows)
{
    const auto [k, n] = partOfRun();
    return qint64(row) * n / qMax(rows, 1) == k - 1;
}

} // namespace FenuTest
