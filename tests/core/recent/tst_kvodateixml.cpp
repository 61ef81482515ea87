// The registry of known case files: hash, order, pins, the file it keeps,
// and what it does with a file it cannot read; and the list model over it.
#include "fenutest.h"

#include "core/ini/settingsfilecheck.h"
#include "core/recent/knowncasefilesmodel.h"
#include "core/recent/kvodateixml.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

QString registryFile()
{
    return kvoDateiXml::registryPath(2017);
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString casePath(const QString& name)
{
    return QDir(FenuTest::homeDir()).filePath(name);
}

QStringList pathsOf(const QList<kvoDateiXmlEntry>& entries)
{
    QStringList paths;
    for (const kvoDateiXmlEntry& entry : entries)
        paths.append(QFileInfo(entry.getFilePath()).fileName());
    return paths;
}

// The registry as the next run of the program reads it.
kvoDateiXml& reread()
{
    kvoDateiXml::releaseInstances();
    return kvoDateiXml::instance();
}

} // namespace

class KvoDateiXmlTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        kvoDateiXml::releaseInstances();
        QFile::remove(registryFile());
        QFile::remove(kvoDateiXml::registryPath(2016));
    }

    void hashIsStableLowerCaseHexOfTheNormalisedPath()
    {
        const QString hash = kvoDateiXmlEntry::filePathHash(QStringLiteral("/daten/faelle/Meier.tolm2017"));
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(hash).hasMatch());
        QCOMPARE(kvoDateiXmlEntry::filePathHash(QStringLiteral("/daten/./faelle//x/../Meier.tolm2017")), hash);
        QCOMPARE(kvoDateiXmlEntry(QStringLiteral("/daten/faelle/Meier.tolm2017"), 1).getFilePathHash(), hash);
        QVERIFY(kvoDateiXmlEntry::filePathHash(QStringLiteral("/daten/faelle/meier.tolm2017")) != hash);
        // A relative path is taken from the current folder.
        QCOMPARE(kvoDateiXmlEntry::filePathHash(QStringLiteral("Meier.tolm2017")),
                 kvoDateiXmlEntry::filePathHash(QDir::current().filePath(QStringLiteral("Meier.tolm2017"))));
        QVERIFY(!kvoDateiXmlEntry().isValid());
        QVERIFY(kvoDateiXmlEntry().getFilePathHash().isEmpty());
    }

    // Use, pins, changes and removals are kept in the file: the next run
    // reads the same entries in the same order.
    void entriesSurviveARestart()
    {
        kvoDateiXml& registry = kvoDateiXml::instance();
        QCOMPARE(registry.lastError(), int(kvoDateiXml::NoError));
        QVERIFY(registry.getEntries(0, 0).isEmpty());
        writeFile(casePath(QStringLiteral("a.tolm2017")), "a");
        QVERIFY(registry.recordUse(casePath(QStringLiteral("a.tolm2017")), 1));
        QVERIFY(registry.recordUse(casePath(QStringLiteral("b.ustva2017")), 0x20000));
        QVERIFY(registry.recordUse(casePath(QStringLiteral("c.tolm2017")), 1));
        QVERIFY(registry.recordUse(casePath(QStringLiteral("a.tolm2017")), 1));
        QVERIFY(registry.setPinned(kvoDateiXmlEntry::filePathHash(casePath(QStringLiteral("b.ustva2017"))), true));
        kvoDateiXmlEntry cloud(casePath(QStringLiteral("wolke.tolm2017")), 1);
        cloud.setCloudFile(17, QStringLiteral("konto@example.org"), QStringLiteral("k-42"));
        cloud.setDisplayText(QStringLiteral("Meier <2017> & \"Söhne\""));
        cloud.setLastModified(QDateTime(QDate(2017, 3, 5), QTime(9, 7)));
        QVERIFY(registry.addEntry(cloud));
        QVERIFY(FenuTest::isPrivateFile(registryFile()));

        kvoDateiXml& again = reread();
        QCOMPARE(again.lastError(), int(kvoDateiXml::NoError));
        const QList<kvoDateiXmlEntry> all = again.getEntries(0, kvoDateiXml::ByUse);
        QCOMPARE(pathsOf(all), (QStringList{"wolke.tolm2017", "a.tolm2017", "c.tolm2017", "b.ustva2017"}));
        QCOMPARE(all.first(), cloud);
        QVERIFY(all.at(3).isPinned());
        QCOMPARE(all.at(3).getProgrammMode(), 0x20000u);
        // The file's last change is known for a file that exists.
        QCOMPARE(all.at(1).getLastModified(), QFileInfo(casePath(QStringLiteral("a.tolm2017"))).lastModified());
        QVERIFY(!all.at(2).getLastModified().isValid());
        QCOMPARE(pathsOf(again.getEntries(1, kvoDateiXml::ByUse)),
                 (QStringList{"wolke.tolm2017", "a.tolm2017", "c.tolm2017"}));
        QCOMPARE(pathsOf(again.getEntries(0, kvoDateiXml::ByLastChange)),
                 (QStringList{"a.tolm2017", "wolke.tolm2017", "c.tolm2017", "b.ustva2017"}));
        QCOMPARE(again.getEntryByFilepathHash(cloud.getFilePathHash()), cloud);
        QVERIFY(!again.getEntryByFilepathHash(QStringLiteral("abc")).isValid());
        // Searching a list given finds only what it holds.
        QVERIFY(!again.getEntryByFilepathHash(cloud.getFilePathHash(), again.getEntries(0x20000, 0)).isValid());

        // A changed entry stays where it stands; a removed one is gone.
        cloud.setPinned(true);
        QVERIFY(again.addEntry(cloud));
        QVERIFY(again.deleteEntry(all.at(2)));
        QVERIFY(!again.deleteEntry(all.at(2)));
        QCOMPARE(pathsOf(reread().getEntries(0, 0)), (QStringList{"wolke.tolm2017", "a.tolm2017", "b.ustva2017"}));
        QVERIFY(kvoDateiXml::instance().getEntries(0, 0).first().isPinned());
    }

    void oldestUnpinnedEntriesGoFirst()
    {
        kvoDateiXml& registry = kvoDateiXml::instance();
        QVERIFY(registry.recordUse(casePath(QStringLiteral("fest.tolm2017")), 1));
        QVERIFY(registry.setPinned(kvoDateiXmlEntry::filePathHash(casePath(QStringLiteral("fest.tolm2017"))), true));
        for (int n = 0; n < kvoDateiXml::kMaxUnpinned + 3; ++n)
            QVERIFY(registry.recordUse(casePath(QStringLiteral("f%1.tolm2017").arg(n)), 1));
        const QStringList kept = pathsOf(reread().getEntries(0, 0));
        QCOMPARE(kept.size(), kvoDateiXml::kMaxUnpinned + 1);
        QCOMPARE(kept.first(), QStringLiteral("f%1.tolm2017").arg(kvoDateiXml::kMaxUnpinned + 2));
        QVERIFY(!kept.contains(QStringLiteral("f2.tolm2017")));
        QVERIFY(kept.contains(QStringLiteral("f3.tolm2017")));
        QCOMPARE(kept.last(), QStringLiteral("fest.tolm2017"));
    }

    // Entries the registry cannot use are left out; the others count.
    void unusableEntriesAreSkipped()
    {
        writeFile(registryFile(), "<?xml version=\"1.0\"?>\n<recentFiles version=\"1\" taxYear=\"2017\">\n"
                                  " <file path=\"/f/gut.tolm2017\" mode=\"1\"/>\n"
                                  " <file path=\"relativ.tolm2017\" mode=\"1\"/>\n"
                                  " <file mode=\"1\"/>\n"
                                  " <file path=\"/f/modus.tolm2017\" mode=\"eins\"/>\n"
                                  " <file path=\"/f/pin.tolm2017\" pinned=\"ja\"/>\n"
                                  " <file path=\"/f/zeit.tolm2017\" changed=\"gestern\"/>\n"
                                  " <file path=\"/f/wolke.tolm2017\" cloudId=\"x\"/>\n"
                                  " <file path=\"/f/./gut.tolm2017\" mode=\"2\"/>\n"
                                  " <other path=\"/f/anders.tolm2017\"/>\n"
                                  " <file path=\"/f/zwei.tolm2017\"/>\n"
                                  "</recentFiles>\n");
        kvoDateiXml& registry = kvoDateiXml::instance();
        QCOMPARE(registry.lastError(), int(kvoDateiXml::NoError));
        QCOMPARE(pathsOf(registry.getEntries(0, 0)), (QStringList{"gut.tolm2017", "zwei.tolm2017"}));
        QCOMPARE(registry.getEntries(0, 0).first().getProgrammMode(), 1u);
    }

    // A registry file that cannot be read gives no entries and is never
    // replaced, least of all by an empty list.
    void unreadableFileStaysAsItIs_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("error");
        QTest::newRow("not XML") << QByteArray("LastFilesList=1\n") << int(kvoDateiXml::Malformed);
        QTest::newRow("broken XML") << QByteArray("<recentFiles version=\"1\"><file path=\"/f/a\"/>")
                                    << int(kvoDateiXml::Malformed);
        QTest::newRow("other root") << QByteArray("<options version=\"1\"/>") << int(kvoDateiXml::Malformed);
        QTest::newRow("no version") << QByteArray("<recentFiles/>") << int(kvoDateiXml::Malformed);
        QTest::newRow("newer version") << QByteArray("<recentFiles version=\"2\"><file path=\"/f/a\"/></recentFiles>")
                                       << int(kvoDateiXml::NewerVersion);
        QTest::newRow("too large") << QByteArray("<recentFiles version=\"1\">") + QByteArray(2 << 20, ' ')
                                          + QByteArray("</recentFiles>")
                                   << int(kvoDateiXml::TooLarge);
    }

    void unreadableFileStaysAsItIs()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, error);
        writeFile(registryFile(), content);
        kvoDateiXml& registry = kvoDateiXml::instance();
        QCOMPARE(registry.lastError(), error);
        QVERIFY(registry.getEntries(0, 0).isEmpty());
        QVERIFY(!registry.recordUse(casePath(QStringLiteral("neu.tolm2017")), 1));
        QVERIFY(!registry.addEntry(kvoDateiXmlEntry(casePath(QStringLiteral("neu.tolm2017")), 1)));
        QVERIFY(!registry.deleteEntry(kvoDateiXmlEntry(QStringLiteral("/f/a"), 1)));
        QCOMPARE(contentsOf(registryFile()), content);
    }

    // A registry path that holds a pipe or a link is neither read (no wait on
    // the pipe) nor written through; the user hears of it once.
    void registryThatIsNoFileIsLeftAlone_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::newRow("pipe") << true;
        QTest::newRow("link to another file") << false;
    }

    void registryThatIsNoFileIsLeftAlone()
    {
        QFETCH(bool, pipe);
        const QString target = QDir(FenuTest::homeDir()).filePath(QStringLiteral("fremd.xml"));
        const QByteArray content = "<recentFiles version=\"1\"><file path=\"/f/a\" mode=\"1\"/></recentFiles>";
        writeFile(target, content);
        QFile::remove(registryFile());
        if (pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(registryFile()).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(target, registryFile()));
        SettingsFileCheck::takeProblems();
        kvoDateiXml& registry = reread();
        QCOMPARE(registry.lastError(), int(kvoDateiXml::Unreadable));
        QVERIFY(registry.getEntries(0, 0).isEmpty());
        QVERIFY(!registry.recordUse(casePath(QStringLiteral("neu.tolm2017")), 1));
        QCOMPARE(contentsOf(target), content);
        QCOMPARE(QFileInfo(registryFile()).isSymLink(), !pipe);
        const QList<SettingsFileCheck::Problem> problems = SettingsFileCheck::takeProblems();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().path, registryFile());
        QFile::remove(registryFile());
    }

    // Last year's list is the previous program's: read, never written.
    void lastYearIsOnlyRead()
    {
        const QByteArray content = "<recentFiles version=\"1\" taxYear=\"2016\">"
                                   "<file path=\"/f/alt.tolm2016\" mode=\"1\"/></recentFiles>";
        writeFile(kvoDateiXml::registryPath(2016), content);
        kvoDateiXml& lastYear = kvoDateiXml::instanceLastYear();
        QVERIFY(lastYear.isReadOnly());
        QCOMPARE(&lastYear, &kvoDateiXml::instanceLastYear());
        QVERIFY(&lastYear != &kvoDateiXml::instance());
        QCOMPARE(pathsOf(lastYear.getEntries(0, 0)), QStringList{"alt.tolm2016"});
        QVERIFY(!lastYear.recordUse(casePath(QStringLiteral("neu.tolm2017")), 1));
        QVERIFY(!lastYear.deleteEntry(lastYear.getEntries(0, 0).first()));
        QCOMPARE(contentsOf(kvoDateiXml::registryPath(2016)), content);
        QVERIFY(kvoDateiXml::instance().getEntries(0, 0).isEmpty());
    }

    // The model lists every mode's entries in the registry's order, as
    // refresh read them, with names for a list; none from a file it cannot read.
    void modelOfKnownCaseFiles()
    {
        kvoDateiXml& registry = kvoDateiXml::instance();
        QVERIFY(registry.recordUse(casePath(QStringLiteral("a.umsatz2017")), 0x80));
        QVERIFY(registry.recordUse(casePath(QStringLiteral("b.tolm2017")), 1));
        kvoDateiXmlEntry cloud(casePath(QStringLiteral("7.gewerbe2017")), 0x100);
        cloud.setCloudFile(7, QStringLiteral("demo"), QStringLiteral("a1"));
        cloud.setDisplayText(QStringLiteral("Werkstatt <b>Kunz</b>"));
        cloud.setPinned(true);
        QVERIFY(registry.addEntry(cloud));
        KnownCaseFilesModel model;
        KnownCaseFilesFilter listed;
        listed.setSourceModel(&model);
        QVERIFY(model.isReadable());
        QCOMPARE(listed.rowCount(), 3);
        QCOMPARE(listed.index(0, 0).data().toString(), QStringLiteral("Werkstatt <b>Kunz</b>"));
        QVERIFY(listed.index(0, 0).data(KnownCaseFilesModel::PinnedRole).toBool());
        QVERIFY(listed.index(0, 0).data(KnownCaseFilesModel::CloudRole).toBool());
        QCOMPARE(listed.entry(1).displayName(), QStringLiteral("b"));
        QCOMPARE(model.entry(2).getProgrammMode(), 0x80u);
        QCOMPARE(listed.index(2, 0).data(Qt::ToolTipRole).toString(),
                 QDir::toNativeSeparators(casePath(QStringLiteral("a.umsatz2017"))));

        QVERIFY(registry.deleteEntry(cloud));
        QCOMPARE(model.rowCount(), 3);
        model.refresh();
        QCOMPARE(model.rowCount(), 2);

        writeFile(registryFile(), "<recentFiles");
        reread();
        model.refresh();
        QVERIFY(!model.isReadable());
        QCOMPARE(listed.rowCount(), 0);
    }
};

FENU_TEST_MAIN(KvoDateiXmlTest)
#include "tst_kvodateixml.moc"
