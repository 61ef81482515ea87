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
#include <QTemporaryDir>
#include <memory>
#include <vector>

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

QStringList argumentsOfPart(const QObject& test, int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QList<QByteArray> part = qgetenv("FENU_TEST_PART").split('/');
    if (part.size() != 2)
        return arguments;
    const int k = part[0].toInt();
    const int n = part[1].toInt();
    if (n < 1 || k < 1 || k > n)
        qFatal("FENU_TEST_PART: k/n");
    const QMetaObject* meta = test.metaObject();
    const int given = arguments.size();
    int function = 0;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const QByteArray name = method.name();
        if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private
            || method.parameterCount() != 0 || name.endsWith("_data") || name == "initTestCase"
            || name == "cleanupTestCase" || name == "init" || name == "cleanup")
            continue;
        if (function++ % n == k - 1)
            arguments.append(QString::fromLatin1(name));
    }
    // A part without a function would run them all.
    if (arguments.size() == given)
        qFatal("FENU_TEST_PART: more parts than test functions");
    return arguments;
}

} // namespace FenuTest
