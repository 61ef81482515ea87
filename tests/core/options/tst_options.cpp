#include "core/data/datentyp.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptiongroup.h"
#include "core/options/vnoptionsdict.h"
#include "fenutest.h"
#include "filesizelimit.h"

#include "base/log/vnlog.h"
#include "core/global/coreglobals.h"
#include "core/ini/fenuini.h"
#include "core/ini/settingsfilecheck.h"
#include "core/options/optionnames.h"
#include "core/options/optionstore.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/project/programmode.h"
#include "core/recent/kvodateixml.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <memory>

using KvoPlatformApi::LogCapture;
using KvoPlatformApi::OptionStore;

Q_DECLARE_METATYPE(DatenTyp)

namespace {

// The file as another reader finds it once control is back in the event loop.
QString optionFileText()
{
    QCoreApplication::processEvents();
    QFile file(OptionStore::defaultPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeOptionFile(const QByteArray& content)
{
    QFile file(OptionStore::defaultPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Drops the store so that the next call reads the option file again, as a
// new run of the program would.
void restart()
{
    vnOptionsGlobal::releaseStore();
}

} // namespace

class OptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        FenuTest::resetGlobalState();
        QFile::remove(OptionStore::defaultPath());
    }

    void isProgMatchesWildcards_data()
    {
        QTest::addColumn<QString>("progId");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("prefix") << "NV_STD_OMRA" << "NV*" << true;
        QTest::newRow("prefix with separator") << "NV_STD_OMRA" << "NV_*" << true;
        QTest::newRow("two stars") << "NV_JEV_STD" << "NV_*JEV*" << true;
        QTest::newRow("two stars, no match") << "NV_STD_OMRA" << "NV_*JEV*" << false;
        QTest::newRow("inside") << "HQ_XKT_STD" << "*XKT*" << true;
        QTest::newRow("suffix") << "HQ_XKT_PLH" << "*_PLH" << true;
        QTest::newRow("suffix, no match") << "HQ_PLH_X" << "*_PLH" << false;
        QTest::newRow("exact") << "HQ_FABU" << "HQ_FABU" << true;
        QTest::newRow("exact is anchored") << "HQ_FABU2" << "HQ_FABU" << false;
        QTest::newRow("star matches nothing") << "HQ_STD" << "HQ_STD*" << true;
        QTest::newRow("letter case counts") << "hq_std" << "HQ*" << false;
        QTest::newRow("question mark is literal") << "HQ_STD" << "HQ?STD" << false;
        QTest::newRow("dot is literal") << "HQ_STD" << "HQ.STD" << false;
        QTest::newRow("star alone") << "DU_ROZEZOZI" << "*" << true;
        QTest::newRow("prefix and suffix may not overlap") << "HQ_" << "HQ_*_" << false;
        QTest::newRow("middle before the suffix") << "A_B_B" << "A*B*B" << true;
        QTest::newRow("middle only inside the suffix") << "A_B" << "A*B*B" << false;
    }

    void isProgMatchesWildcards()
    {
        QFETCH(QString, progId);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-progid=") + progId});
        QCOMPARE(vnOptionsGlobal::isProg(pattern), matches);
    }

    void isProgWithoutStartParametersMatchesOnlyEmptyCode()
    {
        QVERIFY(vnOptionsGlobal::isProg(QStringLiteral("*")));
        QVERIFY(!vnOptionsGlobal::isProg(QStringLiteral("HQ*")));
    }

    void persistentValuesSurviveSessionValuesDoNot()
    {
        const QString section = OptionSection::Private;
        vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("Kept"), section);
        vnOptionsGlobal::updateOptionData(DatenTyp(5), QStringLiteral("Shadowed"), section);
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(9), QStringLiteral("Shadowed"), section);
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), OptionKey::DueErzwingen, section);
        // Writing a session value does not store it either.
        vnOptionsGlobal::getOption(OptionKey::DueErzwingen, section)->write();

        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("Shadowed"), section), DatenTyp(9));
        QVERIFY(vnOptionsGlobal::getBoolOption(OptionKey::DueErzwingen, section));

        // Once control is back in the event loop, a second store on the same
        // file sees only what was kept.
        QCoreApplication::processEvents();
        OptionStore other(OptionStore::defaultPath());
        QCOMPARE(other.section(section)->getData(QStringLiteral("Kept")), DatenTyp(1));
        QCOMPARE(other.section(section)->getData(QStringLiteral("Shadowed")), DatenTyp(5));
        QVERIFY(!other.section(section)->getOption(OptionKey::DueErzwingen));

        restart();
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("Shadowed"), section), DatenTyp(5));
        QVERIFY(!vnOptionsGlobal::getOption(OptionKey::DueErzwingen, section));

        // A persistent update after a session value stores the new value.
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(7), QStringLiteral("Kept"), section);
        vnOptionsGlobal::updateOptionData(DatenTyp(8), QStringLiteral("Kept"), section);
        restart();
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("Kept"), section), DatenTyp(8));
    }

    void valuesKeepTheirType_data()
    {
        QTest::addColumn<DatenTyp>("value");
        QTest::newRow("int") << DatenTyp(-42);
        QTest::newRow("unsigned") << DatenTyp(4000000000u);
        QTest::newRow("bool") << DatenTyp(true);
        QTest::newRow("amount") << DatenTyp::amount(1234.56);
        QTest::newRow("double") << DatenTyp(0.1);
        QTest::newRow("text with commas and quotes") << DatenTyp(QStringLiteral("a, b; \"c\" = d"));
        QTest::newRow("long text with lines") << DatenTyp::longText(QStringLiteral("Zeile 1\nZeile 2 äöü"));
        QTest::newRow("date") << DatenTyp(QDate(2017, 12, 31));
        QTest::newRow("empty int") << DatenTyp::ofType(DatenTyp::Int);
        QTest::newRow("empty text") << DatenTyp(QString());
    }

    void valuesKeepTheirType()
    {
        QFETCH(DatenTyp, value);
        vnOptionsGlobal::updateOptionData(value, QStringLiteral("Value"));
        restart();
        const DatenTyp read = vnOptionsGlobal::getOptionData(QStringLiteral("Value"));
        QCOMPARE(read.getTyp(), value.getTyp());
        QCOMPARE(read, value);
    }

    void fileUsesTypeLettersAndSections()
    {
        vnOptionsGlobal::updateOptionData(DatenTyp::amount(1234.56), QStringLiteral("Betrag"), OptionSection::Printer);
        vnOptionsGlobal::updateOptionData(DatenTyp(64), OptionKey::DlgViewer);
        const QString text = optionFileText();
        QVERIFY2(text.contains(QLatin1String("[Printer]\nBetrag=W:1234.56")), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("[Default]\nDlgViewer=I:64")), qPrintable(text));
    }

    void sessionOnlyKeysNeverReachTheFile()
    {
        const QString section = OptionSection::Private;
        vnOptionsGlobal::updateOptionData(DatenTyp(QStringLiteral("geheim")), OptionKey::TempPasswort, section);
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::PasswortAbgefragt, section);
        vnOption* password = vnOptionsGlobal::getOption(OptionKey::TempPasswort, section);
        QVERIFY(password);
        password->setData(DatenTyp(QStringLiteral("geheim2")));
        password->write();

        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::TempPasswort, section).toQString(),
                 QStringLiteral("geheim2"));
        QVERIFY(!optionFileText().contains(QLatin1String("geheim")));
        QVERIFY(!optionFileText().contains(QLatin1String("Passwort")));
        restart();
        QVERIFY(!vnOptionsGlobal::getOption(OptionKey::TempPasswort, section));
    }

    void passwordLeftInTheFileIsDroppedOnLoad()
    {
        writeOptionFile("[Private]\nTempPasswort=S:geheim\nKeinFallAngelegt=I:1\n");
        LogCapture log;
        QVERIFY(!vnOptionsGlobal::getOption(OptionKey::TempPasswort, OptionSection::Private));
        QVERIFY(vnOptionsGlobal::getBoolOption(OptionKey::KeinFallAngelegt, OptionSection::Private));
        QVERIFY(log.contains(QStringLiteral("TempPasswort: not kept in this file")));
        QVERIFY(!optionFileText().contains(QLatin1String("geheim")));
    }

    void filePropertiesStayInMemory()
    {
        const QString section = OptionSection::FileProperties;
        vnOptionsGlobal::updateOptionData(DatenTyp(1), OptionKey::Musterfall, section);
        vnOptionsGlobal::updateOptionData(DatenTyp(2), QStringLiteral("Other"));
        QVERIFY(vnOptionsGlobal::getBoolOption(OptionKey::Musterfall, section));
        QVERIFY(!optionFileText().contains(QLatin1String("Musterfall")));

        QMap<QString, DatenTyp> snapshot = vnOptionsGlobal::filePropertiesSnapshot();
        QCOMPARE(snapshot.keys(), QStringList{OptionKey::Musterfall});

        QMap<QString, DatenTyp> loaded;
        loaded.insert(QStringLiteral("FallPasswortschutz"), DatenTyp(QStringLiteral("aktiviert")));
        vnOptionsGlobal::replaceFileProperties(loaded);
        QVERIFY(!vnOptionsGlobal::getOption(OptionKey::Musterfall, section));
        QCOMPARE(vnOptionsGlobal::getOptionsDict(section)->getData(QStringLiteral("FallPasswortschutz")),
                 DatenTyp(QStringLiteral("aktiviert")));
        QCOMPARE(vnOptionsGlobal::filePropertiesSnapshot(), loaded);
        QVERIFY(!optionFileText().contains(QLatin1String("aktiviert")));
    }

    void profileFactoryBuildsFreeStandingDictionaries()
    {
        vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("BankingFall"), OptionSection::FileProperties);
        std::unique_ptr<vnOptionsDict> empty(vnProfileFactory::build(OptionSection::FileProperties, true));
        std::unique_ptr<vnOptionsDict> copy(vnProfileFactory::build(OptionSection::FileProperties, false));
        QVERIFY(!empty->contains(QStringLiteral("BankingFall")));
        QCOMPARE(copy->getData(QStringLiteral("BankingFall")), DatenTyp(1));

        *empty = *copy;
        empty->setData(QStringLiteral("BankingFall"), DatenTyp(0));
        QCOMPARE(empty->getData(QStringLiteral("BankingFall")), DatenTyp(0));
        QVERIFY(vnOptionsGlobal::getBoolOption(QStringLiteral("BankingFall"), OptionSection::FileProperties));
    }

    void unknownOptionsReadEmptyAndCreateNothing()
    {
        vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("Known"));
        const QString before = optionFileText();

        QVERIFY(!vnOptionsGlobal::getOption(QStringLiteral("Unknown")));
        QVERIFY(!vnOptionsGlobal::getOption(QStringLiteral("Known"), QStringLiteral("NoSection")));
        QVERIFY(vnOptionsGlobal::getOptionData(QStringLiteral("Unknown")).isGenericType());
        QVERIFY(!vnOptionsGlobal::getBoolOption(QStringLiteral("Unknown")));
        QVERIFY(!vnOptionsGlobal::isOptionData(DatenTyp(), QStringLiteral("Unknown")));
        QVERIFY(!vnOptionsGlobal::getOptionsDict(QStringLiteral("NoSection")));

        QVERIFY(!vnOptionsGlobal::getOption(QStringLiteral("Unknown")));
        QVERIFY(!vnOptionsGlobal::getOptionsDict(QString())->values().contains(QStringLiteral("Unknown")));
        QCOMPARE(optionFileText(), before);
    }

    void valuesCompareByAmountOrText_data()
    {
        QTest::addColumn<DatenTyp>("stored");
        QTest::addColumn<DatenTyp>("asked");
        QTest::addColumn<bool>("same");
        QTest::newRow("bool and int") << DatenTyp(true) << DatenTyp(1) << true;
        QTest::newRow("amount and int") << DatenTyp::amount(8) << DatenTyp(8) << true;
        QTest::newRow("text and int") << DatenTyp(QStringLiteral("8")) << DatenTyp(8) << true;
        QTest::newRow("different numbers") << DatenTyp(7) << DatenTyp(8) << false;
        QTest::newRow("empty and zero") << DatenTyp::ofType(DatenTyp::Int) << DatenTyp(0) << false;
    }

    void valuesCompareByAmountOrText()
    {
        QFETCH(DatenTyp, stored);
        QFETCH(DatenTyp, asked);
        QFETCH(bool, same);
        vnOptionsGlobal::updateOptionDataNotPersistent(stored, OptionKey::NaviMode);
        QCOMPARE(vnOptionsGlobal::isOptionData(asked, OptionKey::NaviMode), same);
    }

    void malformedEntriesAreSkippedAndLogged()
    {
        writeOptionFile("[Private]\n"
                        "Good=I:7\n"
                        "this line is garbage\n"
                        "BadNumber=I:abc\n"
                        "NoType=1234\n"
                        "BadLetter=X:1\n"
                        "BadBool=B:2\n"
                        "BadDate=D:2017-13-01\n"
                        "BadAmount=W:inf\n"
                        "Text=S:ok\n"
                        "[Default]\n"
                        "Lotse=B:1\n"
                        "Huge\\size=999999999\n");
        LogCapture log;
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("Good"), OptionSection::Private), DatenTyp(7));
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("Text"), OptionSection::Private),
                 DatenTyp(QStringLiteral("ok")));
        QVERIFY(vnOptionsGlobal::getBoolOption(OptionKey::Lotse));
        for (const char* bad : {"BadNumber", "NoType", "BadLetter", "BadBool", "BadDate", "BadAmount"}) {
            QVERIFY2(!vnOptionsGlobal::getOption(QLatin1String(bad), OptionSection::Private), bad);
            QVERIFY2(log.contains(QStringLiteral("%1: malformed value").arg(QLatin1String(bad))), bad);
        }
        QVERIFY(log.contains(QStringLiteral("Zeile 3 ist fehlerhaft")));
        QVERIFY(!vnOptionsGlobal::getOption(QStringLiteral("Huge")));
        QVERIFY(log.contains(QStringLiteral("Huge: neither value nor option group")));
        // The user hears of the file once.
        const QList<SettingsFileCheck::Problem> problems = SettingsFileCheck::takeProblems();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().path, OptionStore::defaultPath());
        QVERIFY(problems.first().setAsideAs.isEmpty());
    }

    // A file no settings file of this program can be (too large, binary) is
    // set aside unread and the program starts with its defaults; malformed
    // lines of a large file cannot flood the log. Both ini files alike.
    void unreadableSettingsFilesAreSetAside_data()
    {
        QTest::addColumn<bool>("optionFile");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("setAside");
        const QByteArray oversize = QByteArray("[Private]\nGood=I:7\n")
            + QByteArray("Filler=S:").append(QByteArray(SettingsFileCheck::kMaxBytes, 'x'));
        const QByteArray binary = QByteArray("[Private]\nGood=I:7\n\0\x01\xff", 22);
        QByteArray garbage("[Private]\nGood=I:7\n");
        for (int i = 0; i < 50000; ++i)
            garbage += "kein Eintrag\n";
        QTest::newRow("options: over the size limit") << true << oversize << true;
        QTest::newRow("options: binary") << true << binary << true;
        QTest::newRow("options: many malformed lines") << true << garbage << false;
        QTest::newRow("ini: over the size limit") << false << oversize << true;
        QTest::newRow("ini: binary") << false << binary << true;
        QTest::newRow("ini: many malformed lines") << false << garbage << false;
    }

    void unreadableSettingsFilesAreSetAside()
    {
        QFETCH(bool, optionFile);
        QFETCH(QByteArray, content);
        QFETCH(bool, setAside);
        const QString path = optionFile ? OptionStore::defaultPath() : FenuIni::getDefaultIniPath();
        QFile::remove(path + QStringLiteral(".defekt"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(content);
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        }
        LogCapture log;
        const QString good
            = optionFile ? vnOptionsGlobal::getOptionData(QStringLiteral("Good"), OptionSection::Private).toQString()
                         : FenuIni(OptionSection::Private).getString(QStringLiteral("Good"));
        KvoPlatformApi::Log::flushDroppedCounts();
        QCOMPARE(good.isEmpty(), setAside);
        QCOMPARE(QFile::exists(path + QStringLiteral(".defekt")), setAside);
        const QList<SettingsFileCheck::Problem> problems = SettingsFileCheck::takeProblems();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().setAsideAs.isEmpty(), !setAside);
        // The repeat limit works in bursts of time, so a slow machine writes a
        // few more lines; a flood would be one line per malformed entry.
        QVERIFY2(log.lines().size() <= 500, qPrintable(QString::number(log.lines().size())));
        if (!setAside)
            QVERIFY(log.contains(QStringLiteral("49990 weitere fehlerhafte Zeilen übergangen")));
        QVERIFY(FenuTest::isPrivateFile(setAside ? path + QStringLiteral(".defekt") : path));

        // Written anew (the options once control is back in the event loop),
        // the file is the user's alone.
        if (optionFile) {
            vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("Neu"), OptionSection::Private);
            QCoreApplication::processEvents();
        } else {
            FenuIni(OptionSection::Private).writeString(QStringLiteral("Neu"), QStringLiteral("1"));
        }
        QVERIFY(FenuTest::isPrivateFile(path));
        QFile::remove(path);
    }

    // A full disk empties no settings file: the write fails, the file keeps
    // what it held, no scratch file stays beside it and the failure is
    // reported once (the application tells the user). A kept-back option
    // reaches the file with the next write that has room.
    void fullDiskLeavesSettingsFilesAsTheyWere_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("options.ini") << QStringLiteral("options");
        QTest::newRow("fenu.ini") << QStringLiteral("ini");
        QTest::newRow("recent files") << QStringLiteral("recent");
    }

    void fullDiskLeavesSettingsFilesAsTheyWere()
    {
        QFETCH(QString, file);
        const QString recentCase = FenuTest::homeDir() + QStringLiteral("/Muster.tolm2017");
        const QString path = file == QLatin1String("options") ? OptionStore::defaultPath()
                             : file == QLatin1String("ini")   ? FenuIni::getDefaultIniPath()
                                                              : kvoDateiXml::registryPath(2017);
        const auto change = [&](int value) {
            if (file == QLatin1String("options")) {
                vnOptionsGlobal::updateOptionData(DatenTyp(value), QStringLiteral("Wert"), OptionSection::Private);
                QCoreApplication::processEvents();
            } else if (file == QLatin1String("ini")) {
                FenuIni(OptionSection::Private).writeInt(QStringLiteral("Wert"), value);
            } else {
                QVERIFY(kvoDateiXml::instance().recordUse(recentCase + QString::number(value), PROGRAM_MODE::EST)
                        == (value == 1));
            }
        };
        change(1);
        const QByteArray before = bytesOf(path);
        QVERIFY(!before.isEmpty());
        const QStringList entries = QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden);
        SettingsFileCheck::takeProblems();
        {
            FenuTest::FileSizeLimit full(0);
            QVERIFY(full.isSet());
            change(2);
            change(3);
        }
        QCOMPARE(bytesOf(path), before);
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), entries);
        const QList<SettingsFileCheck::Problem> problems = SettingsFileCheck::takeProblems();
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.first().path, path);
        QCOMPARE(problems.first().notWrittenBecause, KvoPlatformApi::WholeFileWriter::describe(KvoPlatformApi::WriteError::TooLarge));

        if (file != QLatin1String("options"))
            return;
        vnOptionsGlobal::updateOptionData(DatenTyp(4), QStringLiteral("Anderer"), OptionSection::Private);
        QCoreApplication::processEvents();
        restart();
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("Wert"), OptionSection::Private), DatenTyp(3));
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("Anderer"), OptionSection::Private), DatenTyp(4));
    }

    void optionGroupsInsertRemoveAndPersist()
    {
        auto* group = dynamic_cast<vnOptionGroup*>(vnOptionsGlobal::getOption(QStringLiteral("LastDueDirectoriesList")));
        QVERIFY(group);
        QCOMPARE(group->arraySize(), 0);
        const QString dirKey = QStringLiteral("LastDueDirectoriesListDir");
        const QString modeKey = QStringLiteral("LastDueDirectoriesListModi");
        for (const QString& dir : {QStringLiteral("/alt"), QStringLiteral("/mitte"), QStringLiteral("/neu")}) {
            QVERIFY(group->insertArrayItem(1, true));
            group->getOption(dirKey, 1)->setData(DatenTyp(dir));
            group->getOption(modeKey, 1)->setData(DatenTyp(1));
        }
        QVERIFY(group->insertArrayItem(3, false));   // appended after the last
        group->getOption(dirKey, 4)->setData(DatenTyp(QStringLiteral("/ende")));

        QVERIFY(!group->insertArrayItem(6, true));
        QVERIFY(!group->insertArrayItem(-1, false));
        QVERIFY(!group->removeArrayItem(4, 2));
        QVERIFY(!group->getOption(dirKey, 5));
        QVERIFY(group->getOptionData(dirKey, 0).isGenericType());

        QVERIFY(group->removeArrayItem(2, 1));   // "/mitte"
        group->write();

        restart();
        group = dynamic_cast<vnOptionGroup*>(vnOptionsGlobal::getOption(QStringLiteral("LastDueDirectoriesList")));
        QVERIFY(group);
        QCOMPARE(group->arraySize(), 3);
        QCOMPARE(group->getOptionData(dirKey, 1).toQString(), QStringLiteral("/neu"));
        QCOMPARE(group->getOptionData(dirKey, 2).toQString(), QStringLiteral("/alt"));
        QCOMPARE(group->getOptionData(dirKey, 3).toQString(), QStringLiteral("/ende"));
        QCOMPARE(group->getOptionData(modeKey, 1), DatenTyp(1));
        QVERIFY(group->getOption(modeKey, 3));   // every entry has the group's keys

        // Writing one entry's option stores the whole group.
        QVERIFY(group->removeArrayItem(1, 3));
        group->insertArrayItem(1, true);
        vnOption* only = group->getOption(dirKey, 1);
        only->setData(DatenTyp(QStringLiteral("/einzig")));
        only->write();
        restart();
        group = dynamic_cast<vnOptionGroup*>(vnOptionsGlobal::getOption(QStringLiteral("LastDueDirectoriesList")));
        QCOMPARE(group->arraySize(), 1);
        QCOMPARE(group->getOptionData(dirKey, 1).toQString(), QStringLiteral("/einzig"));
    }

    void groupsAreNoPlainValues()
    {
        LogCapture log;
        vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("LastFilesList"));
        QVERIFY(dynamic_cast<vnOptionGroup*>(vnOptionsGlobal::getOption(QStringLiteral("LastFilesList"))));
        QVERIFY(log.contains(QStringLiteral("takes no value")));
    }

    void componentSwitches_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QByteArray>("optionFile");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("on");
        const QByteArray none;
        QTest::newRow("toolbar on by default") << QString() << none << "COMPONENTSDB_OPTION_FEAT_TOOLBAR" << true;
        QTest::newRow("start page on by default") << QString() << none << "COMPONENTSDB_OPTION_FEAT_BACKSTAGE" << true;
        QTest::newRow("outside service off by default") << QString() << none << "COMPONENTSDB_OPTION_FEAT_DIDO" << false;
        QTest::newRow("unknown switch off") << QString() << none << "COMPONENTSDB_OPTION_FEAT_NOTHING" << false;
        QTest::newRow("option file switches off")
            << QString() << QByteArray("[Default]\nCOMPONENTSDB_OPTION_FEAT_RIBBON=I:0\n")
            << "COMPONENTSDB_OPTION_FEAT_RIBBON" << false;
        QTest::newRow("option file switches on")
            << QString() << QByteArray("[Default]\nCOMPONENTSDB_OPTION_FEAT_DIDO=B:1\n")
            << "COMPONENTSDB_OPTION_FEAT_DIDO" << true;
        QTest::newRow("command line wins over option file")
            << "-COMPONENTSDB_OPTION_FEAT_RIBBON=1" << QByteArray("[Default]\nCOMPONENTSDB_OPTION_FEAT_RIBBON=I:0\n")
            << "COMPONENTSDB_OPTION_FEAT_RIBBON" << true;
        QTest::newRow("command line switches off")
            << "-componentsdb_option_feat_toolbar=0" << none << "COMPONENTSDB_OPTION_FEAT_TOOLBAR" << false;
        QTest::newRow("command line flag switches on")
            << "-COMPONENTSDB_OPTION_FEAT_STEUER_AUTOMATIK" << none << "COMPONENTSDB_OPTION_FEAT_STEUER_AUTOMATIK" << true;
        QTest::newRow("bad command line value is ignored")
            << "-COMPONENTSDB_OPTION_FEAT_TOOLBAR=vielleicht" << none << "COMPONENTSDB_OPTION_FEAT_TOOLBAR" << true;
    }

    void componentSwitches()
    {
        QFETCH(QString, argument);
        QFETCH(QByteArray, optionFile);
        QFETCH(QString, name);
        QFETCH(bool, on);
        if (!optionFile.isEmpty())
            writeOptionFile(optionFile);
        QStringList arguments{QStringLiteral("fenu")};
        if (!argument.isEmpty())
            arguments.append(argument);
        HortelParameter::init(arguments);
        QCOMPARE(vnOptionsGlobal::isComponent(name), on);
    }

    void observerHearsChanges()
    {
        QSignalSpy spy(vnOptionsGlobal::getOptionObserver(), &vnOptionObserver::optionsDataChanged);
        vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("A"));
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(1), QStringLiteral("B"));
        vnOptionsGlobal::getOption(QStringLiteral("LastFilesList"))->write();
        QCOMPARE(spy.count(), 3);
    }
};

FENU_TEST_MAIN(OptionsTest)
#include "tst_options.moc"
