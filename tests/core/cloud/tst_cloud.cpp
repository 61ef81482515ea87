#include "fenutest.h"
#include "scriptedcloudbackend.h"

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/cloud/foldercloudstorage.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/ini/settingsfilecheck.h"
#include "core/ini/settingswriter.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <sys/stat.h>

namespace {

using Error = vnCloudAccessManager::Error;

const QString ClientA = QStringLiteral("client-a");
const QString ClientB = QStringLiteral("client-b");

QString writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

CloudResult loginResult(const QString& id, const QString& name)
{
    CloudResult result;
    result.account = CloudAccount{id, name};
    return result;
}

cloudFile listedFile(int id, int year, const QString& taxKind)
{
    cloudFile file;
    file.id = id;
    file.year = year;
    file.taxKind = taxKind;
    return file;
}

} // namespace

class CloudTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_templateStore;  // a store with anna's account, copied for each test
    std::unique_ptr<QTemporaryDir> m_storeDir;
    CloudAccount m_anna;

    QString storeRoot() const { return m_storeDir->filePath(QStringLiteral("store")); }
    vnCloudAccessManager* manager() const { return vnCloudAccessManager::getInstance(); }

    ScriptedCloudBackend* useScriptedCloudBackend()
    {
        auto backend = std::make_unique<ScriptedCloudBackend>();
        ScriptedCloudBackend* raw = backend.get();
        manager()->setBackend(std::move(backend));
        return raw;
    }

    // Logs in as anna and makes a file with content; gives its id.
    int storedFile(const QByteArray& content)
    {
        if (!manager()->login(QStringLiteral("anna"), QStringLiteral("geheim1")).isOk())
            return -1;
        const QString local = writeFile(m_storeDir->filePath(QStringLiteral("Mustermann.tolm2017")), content);
        int id = -1;
        if (!manager()->getFileId(id, local, QStringLiteral("EST"), true).isOk() || !manager()->upload(id, local).isOk())
            return -1;
        return id;
    }

private slots:
    void initTestCase()
    {
        const CloudResult created = OnlineStoreFolder(m_templateStore.path(), ClientA).createAccount(QStringLiteral("anna"), QStringLiteral("geheim1"));
        QVERIFY(created.error.isOk());
        m_anna = created.account;
    }

    void init()
    {
        m_storeDir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(QDir(storeRoot()).filePath(m_anna.id)));
        QVERIFY(QFile::copy(QDir(m_templateStore.path()).filePath(QStringLiteral("store.json")), QDir(storeRoot()).filePath(QStringLiteral("store.json"))));
        manager()->setBackend(std::make_unique<FolderCloudStorage>(storeRoot(), ClientA));
    }

    void cleanup()
    {
        vnCloudAccessManager::releaseInstance();
        QDir(vnTolmCloudUtils::cloudFileDirectory(false)).removeRecursively();
        QDir(vnTolmCloudUtils::cloudBackupFileDirectory(false)).removeRecursively();
    }

    void loginAndLogoutChangeTheState()
    {
        QSignalSpy loggedIn(manager(), &vnCloudAccessManager::userLoggedIn);
        QSignalSpy loggedOut(manager(), &vnCloudAccessManager::userLoggedOut);

        QCOMPARE(manager()->login(QStringLiteral("ANNA"), QStringLiteral("geheim1")).type(), Error::Ok);
        QVERIFY(manager()->isLoggedIn());
        QCOMPARE(manager()->accountName(), QStringLiteral("anna"));
        QCOMPARE(manager()->accountId(), m_anna.id);
        QVERIFY(manager()->renewLogin());
        QCOMPARE(loggedIn.count(), 1);

        QCOMPARE(manager()->logout().type(), Error::Ok);
        QVERIFY(!manager()->isLoggedIn());
        QVERIFY(manager()->accountId().isEmpty());
        QVERIFY(!manager()->renewLogin());
        QCOMPARE(loggedOut.count(), 1);
        manager()->logout();
        QCOMPARE(loggedOut.count(), 1);
    }

    void refusedLogin_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("error");
        QTest::newRow("wrong password") << "anna" << "geheim2" << int(Error::LoginFailed);
        QTest::newRow("unknown user") << "bert" << "geheim1" << int(Error::LoginFailed);
        QTest::newRow("empty password") << "anna" << "" << int(Error::InvalidInput);
    }

    void refusedLogin()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, error);
        QSignalSpy loggedIn(manager(), &vnCloudAccessManager::userLoggedIn);
        KvoPlatformApi::LogCapture log;

        QCOMPARE(int(manager()->login(user, password).type()), error);
        QVERIFY(!manager()->isLoggedIn());
        QCOMPARE(loggedIn.count(), 0);
        QVERIFY(password.isEmpty() || !log.contains(password));
    }

    void storeKeepsOnlyADigestOfThePassword()
    {
        const QByteArray store = readFile(QDir(storeRoot()).filePath(QStringLiteral("store.json")));
        QVERIFY(store.contains("pbkdf2-sha256$"));
        QVERIFY(!store.contains("geheim1"));
    }

    void uploadListDownloadRoundTrip()
    {
        const QByteArray content("SQLite format 3\0 case content", 29);
        const int id = storedFile(content);
        QVERIFY(id > 0);

        QList<cloudFile> files;
        QCOMPARE(manager()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::IncomeTaxFiles).type(), Error::Ok);
        QCOMPARE(files.size(), 1);
        const cloudFile file = files.first();
        QCOMPARE(file.id, id);
        QCOMPARE(file.name, QStringLiteral("Mustermann"));
        QCOMPARE(file.year, 2017);
        QCOMPARE(file.taxKind, QStringLiteral("EST"));
        QCOMPARE(file.size, qint64(content.size()));
        QVERIFY(file.modified.isValid());
        QCOMPARE(file.lockState, int(cloudFile::Unlocked));
        QVERIFY(manager()->isCloudFileOwner(file));
        QCOMPARE(manager()->getLastFileList(vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::VatFiles).size(), 0);

        QVERIFY(manager()->lockFile(file).isOk());
        QVERIFY(manager()->getLastFileList(vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles).first().isLockedFromMe());

        const QString target = QDir(vnTolmCloudUtils::cloudFileDirectory(true)).filePath(file.fileName());
        QCOMPARE(manager()->download(file, target).type(), Error::Ok);
        QCOMPARE(readFile(target), content);
        // Account and case data are the user's alone, in the storage and in
        // the local copy.
        const QDir account(QDir(storeRoot()).filePath(m_anna.id));
        for (const QString& path : {QDir(storeRoot()).filePath(QStringLiteral("store.json")), account.path(),
                                    account.filePath(QStringLiteral("index.json")),
                                    account.filePath(QStringLiteral("%1.case").arg(id)), target,
                                    vnTolmCloudUtils::cloudFileDirectory(false)})
            QVERIFY2(FenuTest::isPrivateFile(path), qPrintable(path));

        // The list seen from this computer after the lock.
        QVERIFY(manager()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles).isOk());
        QVERIFY(files.first().isLockedFromMe());
        QVERIFY(manager()->unlockFile(file).isOk());
        QVERIFY(manager()->deleteFile(id).isOk());
        QVERIFY(manager()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles).isOk());
        QVERIFY(files.isEmpty());
        QCOMPARE(manager()->download(file, target).type(), Error::FileNotFound);
    }

    void newFileWithoutContentDownloadsAsEmpty()
    {
        QVERIFY(manager()->login(QStringLiteral("anna"), QStringLiteral("geheim1")).isOk());
        int id = -1;
        QVERIFY(manager()->getFileId(id, QStringLiteral("/tmp/Neu.tolm2017"), QStringLiteral("EST"), true).isOk());
        int found = -1;
        QVERIFY(manager()->getFileId(found, QStringLiteral("Neu.tolm2017"), QStringLiteral("EST"), false).isOk());
        QCOMPARE(found, id);

        cloudFile file;
        file.id = id;
        const QString target = m_storeDir->filePath(QStringLiteral("neu"));
        const Error error = manager()->download(file, target);
        QCOMPARE(error.type(), Error::FileEmpty);
        QVERIFY(!error.text().isEmpty());
        QVERIFY(!QFile::exists(target));
    }

    void lockOfAnotherComputerRefusesChanges()
    {
        const int id = storedFile("version 1");
        QList<cloudFile> files;
        QVERIFY(manager()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles).isOk());
        QVERIFY(manager()->lockFile(files.first()).isOk());

        const OnlineStoreFolder otherComputer(storeRoot(), ClientB);
        const QString local = writeFile(m_storeDir->filePath(QStringLiteral("other")), "version from B");
        QCOMPARE(otherComputer.upload(m_anna, id, local).error.type(), Error::LockedByOther);
        QCOMPARE(otherComputer.remove(m_anna, id).error.type(), Error::LockedByOther);
        QCOMPARE(otherComputer.unlock(m_anna, id).error.type(), Error::LockedByOther);

        // The other computer sees the lock and may take it over with the user's consent.
        cloudFile seen = otherComputer.listFiles(m_anna).files.first();
        QCOMPARE(seen.lockState, int(cloudFile::LockedElsewhere));
        QVERIFY(!seen.isLockedFromMe());
        QCOMPARE(otherComputer.lock(m_anna, seen).error.type(), Error::LockedByOther);
        seen.lockState = cloudFile::Unlocked;
        QCOMPARE(otherComputer.lock(m_anna, seen).error.type(), Error::Ok);

        // Now this computer's changes are refused and the content is B's.
        QCOMPARE(manager()->upload(id, local).type(), Error::LockedByOther);
        QVERIFY(otherComputer.upload(m_anna, id, local).error.isOk());
        const QString target = m_storeDir->filePath(QStringLiteral("check"));
        QVERIFY(manager()->download(files.first(), target).isOk());
        QCOMPARE(readFile(target), QByteArray("version from B"));
    }

    void anotherAccountCannotReachTheFile()
    {
        const int id = storedFile("annas case");
        const OnlineStoreFolder folder(storeRoot(), ClientB);
        const CloudAccount bert = folder.createAccount(QStringLiteral("bert"), QStringLiteral("passwort")).account;
        QVERIFY(bert.isValid());
        QCOMPARE(folder.createAccount(QStringLiteral("Anna"), QStringLiteral("x")).error.type(), Error::AccountExists);

        const QString local = writeFile(m_storeDir->filePath(QStringLiteral("bert")), "overwrite");
        QCOMPARE(folder.upload(bert, id, local).error.type(), Error::FileNotFound);
        QCOMPARE(folder.remove(bert, id).error.type(), Error::FileNotFound);
        QVERIFY(folder.listFiles(bert).files.isEmpty());
        QCOMPARE(folder.listFiles(CloudAccount{QStringLiteral("../x"), QString()}).error.type(), Error::NotLoggedIn);

        cloudFile foreign;
        foreign.id = id;
        foreign.accountId = bert.id;
        QVERIFY(!manager()->isCloudFileOwner(foreign));
    }

    void failuresComeAsErrorSignals()
    {
        FolderCloudStorage unreachable(m_storeDir->filePath(QStringLiteral("missing")), ClientA);
        std::unique_ptr<CloudReply> reply(unreachable.ping());
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QSignalSpy failed(reply.get(), &QNetworkReply::errorOccurred);
        QCOMPARE(finished.count(), 0);  // never inside the call
        QVERIFY(finished.wait());
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.first().first().value<QNetworkReply::NetworkError>(), QNetworkReply::ServiceUnavailableError);
        QCOMPARE(reply->result().error.type(), Error::ServerUnavailable);

        manager()->setBackend(std::make_unique<FolderCloudStorage>(m_storeDir->filePath(QStringLiteral("missing")), ClientA));
        QVERIFY(!manager()->isServerAvailable());
        QCOMPARE(manager()->login(QStringLiteral("anna"), QStringLiteral("geheim1")).type(), Error::ServerUnavailable);
        QList<cloudFile> files;
        QCOMPARE(manager()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles).type(), Error::NotLoggedIn);
    }

    void damagedIndexIsReportedAndKept()
    {
        const int id = storedFile("content");
        const QString index = QDir(storeRoot()).filePath(m_anna.id + QStringLiteral("/index.json"));
        QVERIFY(!writeFile(index, "{ not json").isEmpty());
        QList<cloudFile> files;
        QCOMPARE(manager()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles).type(), Error::StoreDamaged);
        QCOMPARE(manager()->deleteFile(id).type(), Error::StoreDamaged);
        QCOMPARE(readFile(index), QByteArray("{ not json"));
    }

    // The computer's id is kept in the settings folder; a link there is not
    // written through and a pipe not waited on: the run goes on with an id
    // of its own and the user hears of the file.
    void computerIdIsKeptInARegularFileOnly()
    {
        const QString path = QDir(KvoPlatformApi::Directories::settingsDir()).filePath(QStringLiteral("cloudclient.id"));
        QFile::remove(path);
        const QString id = FolderCloudStorage::defaultClientId();
        QCOMPARE(FolderCloudStorage::defaultClientId(), id);
        QVERIFY(FenuTest::isPrivateFile(path));

        QTemporaryDir elsewhere;
        const QString target = writeFile(elsewhere.filePath(QStringLiteral("ziel")), "fremd");
        for (const bool pipe : {true, false}) {
            QFile::remove(path);
            SettingsFileCheck::takeProblems();
            if (pipe)
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            else
                QVERIFY(QFile::link(target, path));
            QVERIFY(!QUuid::fromString(FolderCloudStorage::defaultClientId()).isNull());
            QCOMPARE(readFile(target), QByteArray("fremd"));
            QCOMPARE(QFileInfo(path).isSymLink(), !pipe);
            QCOMPARE(SettingsFileCheck::takeProblems().size(), 1);
        }
        QFile::remove(path);
    }

    // Written behind the window, the id is one for the whole run, also
    // before its file is on disk.
    void computerIdIsOneWhileItsWriteWaits()
    {
        const QString folder = KvoPlatformApi::Directories::settingsDir();
        const QString path = QDir(folder).filePath(QStringLiteral("cloudclient.id"));
        QFile::remove(path);
        SettingsWriter::start(folder);
        SettingsWriter::holdForTests(true);
        const QString id = FolderCloudStorage::defaultClientId();
        QCOMPARE(FolderCloudStorage::defaultClientId(), id);
        QVERIFY(!QFile::exists(path));
        SettingsWriter::holdForTests(false);
        QVERIFY(SettingsWriter::stop());
        QCOMPARE(readFile(path), id.toLatin1());
        QCOMPARE(FolderCloudStorage::defaultClientId(), id);
        QFile::remove(path);
    }

    void scriptedBackendAnswersTheManager()
    {
        ScriptedCloudBackend* backend = useScriptedCloudBackend();
        QList<cloudFile> files;
        QCOMPARE(manager()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles).type(), Error::NotLoggedIn);
        QVERIFY(backend->calls.isEmpty());

        CloudResult list;
        list.files = {listedFile(1, 2017, QStringLiteral("EST")), listedFile(2, 2016, QString()), listedFile(3, 2017, QStringLiteral("UST"))};
        backend->script = {loginResult(QStringLiteral("id-7"), QStringLiteral("carla")), list,
                           CloudResult(Error(Error::LockedByOther, QStringLiteral("Gesperrt von X")))};
        QSignalSpy loggedIn(manager(), &vnCloudAccessManager::userLoggedIn);
        QVERIFY(manager()->login(QStringLiteral("carla"), QStringLiteral("pw")).isOk());
        QCOMPARE(loggedIn.count(), 1);
        QCOMPARE(manager()->accountId(), QStringLiteral("id-7"));
        QVERIFY(manager()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::IncomeTaxFiles).isOk());
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().id, 1);

        const Error refused = manager()->lockFile(files.first());
        QCOMPARE(refused.type(), Error::LockedByOther);
        QCOMPARE(refused.text(), QStringLiteral("Gesperrt von X"));
        QVERIFY(!manager()->getLastFileList(vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::IncomeTaxFiles).first().isLockedFromMe());
        QCOMPARE(backend->calls, (QStringList{"login", "listFiles", "lock"}));
    }

    void fileListFilters_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("filterType");
        QTest::addColumn<QList<int>>("ids");
        QTest::newRow("open, income tax") << 0 << 0 << QList<int>{1, 2};
        QTest::newRow("open, VAT") << 0 << 1 << QList<int>{3};
        QTest::newRow("open, trade tax") << 0 << 2 << QList<int>{};
        QTest::newRow("open, all") << 0 << 3 << QList<int>{1, 2, 3};
        QTest::newRow("previous year, all") << 1 << 3 << QList<int>{4, 5};
        QTest::newRow("takeover, trade tax") << 2 << 2 << QList<int>{5};
        QTest::newRow("takeover, all") << 2 << 3 << QList<int>{1, 2, 3, 4, 5};
    }

    void fileListFilters()
    {
        QFETCH(int, filter);
        QFETCH(int, filterType);
        QFETCH(QList<int>, ids);
        ScriptedCloudBackend* backend = useScriptedCloudBackend();
        CloudResult list;
        list.files = {listedFile(1, 2017, QStringLiteral("EST")), listedFile(2, 2017, QString()), listedFile(3, 2017, QStringLiteral("UST")),
                      listedFile(4, 2016, QStringLiteral("EST")), listedFile(5, 2016, QStringLiteral("GST")), listedFile(6, 2015, QStringLiteral("EST"))};
        backend->script = {loginResult(QStringLiteral("id-7"), QStringLiteral("carla")), list};
        QVERIFY(manager()->login(QStringLiteral("carla"), QStringLiteral("pw")).isOk());

        QList<cloudFile> files;
        QVERIFY(manager()->loadFileList(files, vnCloudAccessManager::Filter(filter), vnCloudAccessManager::FilterType(filterType)).isOk());
        QList<int> got;
        for (const cloudFile& file : files)
            got << file.id;
        QCOMPARE(got, ids);
    }

    void slowRequestEmitsTimeoutAndEndsWhenNotRestarted()
    {
        ScriptedCloudBackend* backend = useScriptedCloudBackend();
        manager()->setRequestTimeout(5);
        int asked = 0;
        QPointer<QNetworkReply> seenReply;
        connect(manager(), &vnCloudAccessManager::timeout, this, [&](QNetworkReply* reply, QTimer* timer) {
            seenReply = reply;
            if (++asked == 1)
                timer->start();  // the user chose to wait on once
        });

        const Error error = manager()->login(QStringLiteral("carla"), QStringLiteral("pw"));
        QCOMPARE(error.type(), Error::Timeout);
        QCOMPARE(asked, 2);
        QVERIFY(seenReply);
        QCOMPARE(seenReply->error(), QNetworkReply::OperationCanceledError);
        QVERIFY(!manager()->isLoggedIn());
        QCOMPARE(backend->calls, QStringList{"login"});
    }

    void leftOverCopiesAreStoredAfterLogin()
    {
        const int id = storedFile("old");
        QList<cloudFile> files;
        QVERIFY(manager()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles).isOk());
        cloudFile file = files.first();
        QVERIFY(manager()->lockFile(file).isOk());
        file.lockState = cloudFile::Locked;
        file.lockedFromMe = true;
        const QString copy = QDir(vnTolmCloudUtils::cloudFileDirectory(true)).filePath(file.fileName());
        QVERIFY(!writeFile(copy, "edited offline").isEmpty());
        QVERIFY(file.saveAsAccFile());
        QVERIFY(vnTolmCloudUtils::isTolmCloudFall(copy));

        // The open case stays untouched.
        int steps = 0;
        QVERIFY(manager()->uploadOpenFilesAfterLogin(copy, [&] { ++steps; }).isOk());
        QCOMPARE(steps, 1);
        QVERIFY(QFile::exists(copy));

        QVERIFY(manager()->uploadOpenFilesAfterLogin(QString(), [&] { ++steps; }).isOk());
        QCOMPARE(steps, 2);
        QVERIFY(!QFile::exists(copy));
        QVERIFY(!QFile::exists(file.accFileName()));
        QCOMPARE(readFile(QDir(vnTolmCloudUtils::cloudBackupFileDirectory(false)).filePath(file.sicherungsFileName())), QByteArray("edited offline"));
        QVERIFY(manager()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles).isOk());
        QCOMPARE(files.first().lockState, int(cloudFile::Unlocked));
        const QString check = m_storeDir->filePath(QStringLiteral("check"));
        QVERIFY(manager()->download(files.first(), check).isOk());
        QCOMPARE(readFile(check), QByteArray("edited offline"));
        QCOMPARE(files.first().id, id);
    }

    void copyWhoseLockWasTakenStaysLocal()
    {
        storedFile("old");
        QList<cloudFile> files;
        QVERIFY(manager()->loadFileList(files, vnCloudAccessManager::OpenableFiles, vnCloudAccessManager::AllFiles).isOk());
        cloudFile file = files.first();
        const QString copy = QDir(vnTolmCloudUtils::cloudFileDirectory(true)).filePath(file.fileName());
        QVERIFY(!writeFile(copy, "edited offline").isEmpty());
        QVERIFY(file.saveAsAccFile());

        // Not locked by this computer (any more): another computer may have newer work.
        QVERIFY(manager()->uploadOpenFilesAfterLogin(QString(), nullptr).isOk());
        QCOMPARE(readFile(copy), QByteArray("edited offline"));
        const QString check = m_storeDir->filePath(QStringLiteral("check"));
        QVERIFY(manager()->download(file, check).isOk());
        QCOMPARE(readFile(check), QByteArray("old"));
    }

    void companionFileKeepsTheRecord_data()
    {
        QTest::addColumn<QString>("readFrom");
        QTest::newRow("companion path") << "%1/42.umsatz2017.acc";
        QTest::newRow("copy path") << "%1/42.umsatz2017";
        QTest::newRow("bare name") << "42.umsatz2017";
    }

    void companionFileKeepsTheRecord()
    {
        QFETCH(QString, readFrom);
        cloudFile file = listedFile(42, 2017, QStringLiteral("UST"));
        file.name = QStringLiteral("Firma/GmbH");
        file.accountName = QStringLiteral("anna");
        file.accountId = m_anna.id;
        file.lockState = cloudFile::Locked;
        file.lockedFromMe = true;
        QVERIFY(file.saveAsAccFile());

        const cloudFile read = cloudFile::fromAccFile(readFrom.arg(vnTolmCloudUtils::cloudFileDirectory(false)));
        QCOMPARE(read.id, 42);
        QCOMPARE(read.name, file.name);
        QCOMPARE(read.accountId, m_anna.id);
        QVERIFY(read.isLockedFromMe());
        QCOMPARE(read.humanReadableFileName(), QStringLiteral("Firma_GmbH.umsatz2017"));
        QVERIFY(!cloudFile::fromAccFile(QStringLiteral("/no/such/file")).isValid());
    }

    void retrievalStatusIsKeptPerAccount()
    {
        const QList<vnAbrufStatusEntry> entries{{0, QStringLiteral("12345678901"), QStringLiteral("genehmigt")},
                                               {1, QStringLiteral("98765432109"), QStringLiteral("beantragt")}};
        QString key = QStringLiteral("x");
        QString account = QStringLiteral("x");
        int status = -1;
        QList<vnAbrufStatusEntry> read{entries.first()};

        // Without a session nothing is read or written.
        QVERIFY(!vnTolmCloudUtils::loadAbrufStatus(key, account, status, read));
        QCOMPARE(status, 0);
        QVERIFY(key.isEmpty() && account.isEmpty() && read.isEmpty());
        QVERIFY(!vnTolmCloudUtils::saveAbrufStatus(QStringLiteral("K1"), QStringLiteral("konto"), 2, entries));

        QVERIFY(manager()->login(QStringLiteral("anna"), QStringLiteral("geheim1")).isOk());
        QCOMPARE(vnTolmCloudUtils::getAbrufstatus(), 0);
        QVERIFY(vnTolmCloudUtils::saveAbrufStatus(QStringLiteral("K1"), QStringLiteral("konto"), 1, entries));
        QVERIFY(vnTolmCloudUtils::saveAbrufStatus(QStringLiteral("K1"), QStringLiteral("konto"), 2, entries));
        QVERIFY(vnTolmCloudUtils::loadAbrufStatus(key, account, status, read));
        QCOMPARE(key, QStringLiteral("K1"));
        QCOMPARE(account, QStringLiteral("konto"));
        QCOMPARE(status, 2);
        QCOMPARE(read, entries);

        // Another account has its own.
        QVERIFY(manager()->createAccount(QStringLiteral("bert"), QStringLiteral("geheim2")).isOk());
        QCOMPARE(vnTolmCloudUtils::getAbrufstatus(), 0);
        QVERIFY(manager()->login(QStringLiteral("anna"), QStringLiteral("geheim1")).isOk());
        QCOMPARE(vnTolmCloudUtils::getAbrufstatus(), 2);
    }

    void retrievalStatusRecordIsRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("numbers");

        QTest::newRow("pending") << QByteArray(R"({"status":1,"entries":[{"person":0,"steuerIdNr":"1"}]})") << true << 1 << QStringList{"1"};
        QTest::newRow("odd entries skipped")
            << QByteArray(R"({"status":2,"entries":[{"person":2,"steuerIdNr":"1"},{"person":1,"steuerIdNr":""},3,{"person":1,"steuerIdNr":"4"}]})")
            << true << 2 << QStringList{"4"};
        QTest::newRow("unknown status") << QByteArray(R"({"status":3})") << false << 0 << QStringList();
        QTest::newRow("no status") << QByteArray(R"({"key":"K"})") << false << 0 << QStringList();
        QTest::newRow("status as text") << QByteArray(R"({"status":"2"})") << false << 0 << QStringList();
        QTest::newRow("not an object") << QByteArray("[2]") << false << 0 << QStringList();
        QTest::newRow("not json") << QByteArray("status=2") << false << 0 << QStringList();
    }

    void retrievalStatusRecordIsRead()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(int, status);
        QFETCH(QStringList, numbers);
        vnAbrufStatus record;
        QCOMPARE(vnAbrufStatus::fromJson(json, record), readable);
        QCOMPARE(record.status, status);
        QStringList found;
        for (const vnAbrufStatusEntry& entry : record.entries)
            found << entry.steuerIdNr;
        QCOMPARE(found, numbers);
    }

    void accountRecordNamesStayInTheAccountFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << QStringLiteral("../store");
        QTest::newRow("separator") << QStringLiteral("a/b");
        QTest::newRow("index") << QStringLiteral("index.json");
        QTest::newRow("capital") << QStringLiteral("Abrufstatus");
        QTest::newRow("empty") << QString();
    }

    void accountRecordNamesStayInTheAccountFolder()
    {
        QFETCH(QString, name);
        QVERIFY(manager()->login(QStringLiteral("anna"), QStringLiteral("geheim1")).isOk());
        QByteArray json;
        QCOMPARE(manager()->writeAccountRecord(name, "{}").type(), Error::InvalidInput);
        QCOMPARE(manager()->readAccountRecord(name, json).type(), Error::InvalidInput);
        // A record must be one JSON object.
        QCOMPARE(manager()->writeAccountRecord(QStringLiteral("abrufstatus"), "[1]").type(), Error::InvalidInput);
        QCOMPARE(QDir(storeRoot()).entryList(QDir::Files), QStringList{QStringLiteral("store.json")});
        QCOMPARE(QDir(QDir(storeRoot()).filePath(m_anna.id)).entryList(QDir::Files), QStringList());
    }

    void fileNamesAndTaxKinds()
    {
        QCOMPARE(cloudFile::idToFileName(7, true, QStringLiteral("EST")), QStringLiteral("7.tolm2017"));
        QCOMPARE(cloudFile::idToFileName(7, false, QStringLiteral("GST")), QStringLiteral("7.gewerbe2016"));
        QCOMPARE(listedFile(8, 2016, QStringLiteral("UST")).fileName(), QStringLiteral("8.umsatz2016"));
        QCOMPARE(cloudFile::modiToTaxType(1), QStringLiteral("EST"));
        QCOMPARE(cloudFile::modiToTaxType(2), QStringLiteral("EST"));
        QCOMPARE(cloudFile::modiToTaxType(0x10000), QStringLiteral("EST"));
        QCOMPARE(cloudFile::modiToTaxType(0x80), QStringLiteral("UST"));
        QCOMPARE(cloudFile::modiToTaxType(0x100), QStringLiteral("GST"));
        QCOMPARE(cloudFile::modiToTaxType(0x200), QString());
        QCOMPARE(cloudFile::modiToTaxType(0x20000), QString());
        QCOMPARE(cloudFile::modiToTaxType(0), QString());

        const QString takeover = QDir(vnTolmCloudUtils::cloudDueFileDirectory(true)).filePath(QStringLiteral("3.tolm2016"));
        QVERIFY(vnTolmCloudUtils::isTolmCloudDueFall(takeover));
        QVERIFY(!vnTolmCloudUtils::isTolmCloudDueFall(m_storeDir->filePath(QStringLiteral("3.tolm2016"))));
        QVERIFY(!vnTolmCloudUtils::isTolmCloudFall(QString()));
    }
};

FENU_TEST_MAIN(CloudTest)
#include "tst_cloud.moc"
