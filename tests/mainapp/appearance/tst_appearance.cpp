// The window's font sizes and colour schemes, the settings dialog, the
// update check's bookkeeping and the recent files of the mode.
#include "contrastratio.h"
#include "core/data/datentyp.h"
#include "core/options/vnoption.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "base/window/kvotitlebar.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/recent/recentprojectlist.h"
#include "elster/checks/kvoelsterversion.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/print/elstersignaturelist.h"
#include "gui/print/kvopdfarchivesettings.h"
#include "gui/settings/settingspages.h"
#include "gui/settings/vnprofilespropertiesdlg.h"
#include "gui/style/vnstyle.h"
#include "gui/update/updateinformationfile.h"
#include "gui/update/vnupdateprocess.h"
#include "kvoservices/inet/vninet.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "mainapp/fenuapp.h"
#include "widgets/style/css.h"
#include "widgets/style/font.h"

#include "ztools/zapp/zapph/vncommandid.h"
#include "ztools/zapp/zapph/vnevent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QStringListModel>

using FenuTest::RecordingWindow;
using KvoServices::ScriptedUserInteraction;

namespace {

// The type number is the index, so two snapshots can be compared type by type.
QList<int> sizes()
{
    QList<int> all;
    for (int type = 0; type < vnFontManager::typeCount; ++type)
        all.append(vn_getFontManager()->fontSize(type));
    return all;
}

// The installation's home, with its update information, in a folder of the
// test while it lives.
struct InstallationOfTheTest
{
    // The variable is set before folder() is asked, so that the removal is aimed at the test's own
    // installation. It clears what an earlier row may have written there; otherwise the rows that
    // expect a missing file would find one.
    InstallationOfTheTest()
    {
        qputenv("FENU_INSTALL_DIR", QFile::encodeName(FenuTest::homeDir() + QStringLiteral("/install")));
        QDir(UpdateInformationFile::folder()).removeRecursively();
    }
    // Runs at the end of the scope even if a check leaves the test early, so the variable doesn't
    // reach the tests that follow.
    ~InstallationOfTheTest() { qunsetenv("FENU_INSTALL_DIR"); }
};

// Replaces a file of the same name. Callers need a living InstallationOfTheTest, which decides
// where the folder is. A failed QVERIFY only leaves this helper; the running test is marked as
// failed but goes on.
void writeInformation(const QString& name, const QString& content)
{
    QDir().mkpath(UpdateInformationFile::folder());
    QFile file(QDir(UpdateInformationFile::folder()).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content.toUtf8());
}

} // namespace

class AppearanceTest : public QObject
{
    Q_OBJECT

private slots:
    // The last part, 120, is the running build. The update tests rely on it: in the package name
    // s120.cab, in the noted last build, and in the information files that are newer or the same.
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("18.3.120")); }

    // Runs before each row, not just before each test. The tests that need other program arguments
    // start again with their own in their body.
    void init()
    {
        ModeFixture::startWith({QStringLiteral("-progid=HQ_STD")});
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
    }

    void cleanup() { ModeFixture::cleanUp(); }

    // Without an input dialog the window's types step with the common ones;
    // with one, the dialog's own types do instead. A type at its limit
    // stays while the others change; the reset brings back every default.
    // A step that changes no size says so.
    void fontSteps_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("no dialog") << false;
        QTest::newRow("input dialog") << true;
    }

    void fontSteps()
    {
        QFETCH(bool, dialog);
        RecordingWindow window;
        if (dialog) {
            vnMainWidgetFactory::getMainWidgetFactory()->openDialogByDlgPath(QStringLiteral("N[M]\\N0001"));
            // Without a window on top of this stack the row would quietly repeat the case without
            // a dialog.
            QVERIFY(GetFensterStack(1)->GetTop());
        }
        // Forty steps drive type 9 to its upper limit, so the step below can't move it; that is
        // why it is missing from both expected lists.
        vn_getFontManager()->incFont(9, 40);
        const QList<int> before = sizes();
        window.incCurrentFont();
        const QList<int> after = sizes();
        QList<int> changed;
        for (int type = 0; type < vnFontManager::typeCount; ++type) {
            if (after.at(type) != before.at(type))
                changed.append(type);
        }
        // Types 0, 1 and 10 step in both cases; 7, 8, 11 and 12 join them only for the window, 13
        // and 14 only for the input dialog.
        const QList<int> expected = dialog ? QList<int>{0, 1, 10, 13, 14} : QList<int>{0, 1, 7, 8, 10, 11, 12};
        QCOMPARE(changed, expected);
        // One step up from the default of 10.
        QCOMPARE(QApplication::font().pointSize(), 11);
        // The window's widgets and the input dialog's have the new sizes.
        QCOMPARE(window.statusBar()->parentWidget()->font().pointSize(), 11);
        // The input fields of the dialog use type 13, so they are compared with the size the
        // manager has for it.
        if (dialog)
            QCOMPARE(GetFensterStack(1)->GetTop()->findChild<QLineEdit*>()->font().pointSize(),
                     vn_getFontManager()->fontSize(13));
        // Two steps down from 11 give 9. That is below the default of 10, so the reset that
        // follows has to raise this type again.
        window.decCurrentFont();
        window.decCurrentFont();
        QCOMPARE(vn_getFontManager()->fontSize(1), 9);
        window.resetCurrentFont();
        for (int type = 0; type < vnFontManager::typeCount; ++type)
            QCOMPARE(vn_getFontManager()->fontSize(type), vn_getFontManager()->defaultSize(type));
        // The widget kit's scale follows the reset too.
        QCOMPARE(KVO::Font::scale(), 1.0);
        // Brings every type to its lower limit, so that the next step has nothing left to change.
        // The status bar is cleared before that step, which proves that the message comes from it.
        for (int type = 0; type < vnFontManager::typeCount; ++type)
            vn_getFontManager()->decFont(type, 40);
        window.statusBar()->clearMessage();
        window.decCurrentFont();
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Die Schrift hat bereits die kleinste Größe."));
    }

    // A scheme is stored and applied once; choosing it again does nothing,
    // an unknown one is not stored.
    void colourSchemes()
    {
        RecordingWindow window;
        // Counts how often a scheme is really applied. The stored option couldn't show this, as it
        // reads 2 after the first call and after the repeated one alike.
        QSignalSpy applied(vnStyleNotifier::instance(), &vnStyleNotifier::styleChanged);
        window.setFarbschema(2);
        window.setFarbschema(2);
        QCOMPARE(applied.count(), 1);
        QCOMPARE(vnOptionsGlobal::getOptionData(vnColorSchemeOption).toInt(), 2);
        // No scheme has the number 5, so neither the count nor the stored value may move.
        window.setFarbschema(5);
        QCOMPARE(applied.count(), 1);
        QCOMPARE(vnOptionsGlobal::getOptionData(vnColorSchemeOption).toInt(), 2);
        // An override cursor holds for the whole application until it is restored, so none may be
        // left over from the change.
        QVERIFY(!QApplication::overrideCursor());
        // The value is read once more after the store has been released, so it must have outlived
        // the object that held it.
        vnOptionsGlobal::releaseStore();
        QCOMPARE(vnOptionsGlobal::getOptionData(vnColorSchemeOption).toInt(), 2);
    }

    // The title bar follows the scheme and the title font: its caption and
    // buttons stay readable on it.
    void titleBarFollows_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::newRow("Standard") << 0;
        QTest::newRow("Hell") << 1;
        QTest::newRow("Kontrast") << 2;
    }

    void titleBarFollows()
    {
        QFETCH(int, scheme);
        vnFhoMainWindow window(nullptr, Qt::Window | Qt::FramelessWindowHint);
        // The bar is styled just once, before the scheme changes; from then on it has to follow
        // them by itself.
        vnFenuApplication::styleTitleBar(&window);
        // Choosing the current scheme again does nothing, so a different one is set first: 1
        // before 0, and 0 before 1 or 2. The second call then always has a real change to apply.
        window.setFarbschema(scheme == 0 ? 1 : 0);
        window.setFarbschema(scheme);
        const KvoPlatformApi::KvoTitleBar* bar = window.titleBar();
        QCOMPARE(bar->backgroundColor(), vn_getColor(QStringLiteral("COLOR_HEADER_BACKGROUND")));
        // The scheme "Kontrast" has to reach 7.0 for the caption, the other two 4.5.
        QVERIFY(FenuTest::contrast(bar->titleColor(), bar->backgroundColor()) >= (scheme == 2 ? 7.0 : 4.5));
        QVERIFY(FenuTest::contrast(bar->titleDisabledColor(), bar->backgroundColor()) >= 4.5);
        const QAction* save = window.getTitleBarAction(KvoPlatformApi::KvoTitleBar::Save);
        QVERIFY(save);
        const QImage icon = save->icon().pixmap(16).toImage();
        // Takes the first nearly opaque pixel, row by row, as the colour of the symbol. Fainter
        // pixels at its edges would blend with the background and falsify the contrast. Both loops
        // end as soon as a colour is found.
        QColor ink;
        for (int y = 0; y < icon.height() && !ink.isValid(); ++y)
            for (int x = 0; x < icon.width() && !ink.isValid(); ++x)
                if (icon.pixelColor(x, y).alpha() > 200)
                    ink = icon.pixelColor(x, y);
        // Stays invalid if the icon is empty or faint throughout, in which case there would be no
        // contrast to measure.
        QVERIFY(ink.isValid());
        QVERIFY2(FenuTest::contrast(ink, bar->backgroundColor()) >= 4.5, qPrintable(ink.name()));
        window.incCurrentFont();
        // The same step brings the window's text to 11pt, so the title stays one point larger than
        // that.
        QVERIFY(bar->styleSheet().contains(QStringLiteral("font-size: 12pt")));
    }

    // The settings open on the asked page; "OK" stores every page,
    // "Abbrechen" leaves everything as it was, the certificates included.
    void settingsDialog()
    {
        RecordingWindow window;
        {
            // Each dialog has a block of its own and is destroyed before the results are checked,
            // so what is compared is what remains after it.
            vnProfilesPropertiesDlg dialog(vnProfilesPropertiesDlg::kDatenuebertragung);
            QCOMPARE(dialog.currentCategory(), vnProfilesPropertiesDlg::kDatenuebertragung);
            dialog.findChild<QCheckBox*>(QStringLiteral("testSend"))->setChecked(true);
            dialog.findChild<QCheckBox*>(QStringLiteral("archiveEnabled"))->setChecked(true);
            dialog.findChild<QSpinBox*>(QStringLiteral("fontSize"))->setValue(12);
            dialog.findChild<QComboBox*>(QStringLiteral("scheme"))->setCurrentIndex(1);
            // This goes straight into the list of certificates and through no widget of the
            // dialog. reject() must undo it all the same.
            KVO::ElsterSignatureList::add(QStringLiteral("/tmp/a.zert"), QStringLiteral("Neu"));
            dialog.reject();
        }
        QVERIFY(!vnOptionsGlobal::getBoolOption(QStringLiteral("ElsterTestversandAnwender"), OptionSection::Printer));
        QVERIFY(!kvoPdfArchiveSettings::storedEnabled());
        QVERIFY(KVO::ElsterSignatureList::entries().isEmpty());
        QCOMPARE(vn_getFontManager()->fontSize(1), 10);
        {
            // An unknown page name must not leave the dialog without a page; it opens on
            // "Darstellung".
            vnProfilesPropertiesDlg dialog(QStringLiteral("unbekannt"));
            QCOMPARE(dialog.currentCategory(), vnProfilesPropertiesDlg::kDarstellung);
            dialog.setCurrentCategory(vnProfilesPropertiesDlg::kArchiv);
            // The archive page is in front, yet fields of other pages are changed too, since
            // accept() has to store them all and not just the visible one.
            dialog.findChild<QCheckBox*>(QStringLiteral("testSend"))->setChecked(true);
            dialog.findChild<QCheckBox*>(QStringLiteral("archiveEnabled"))->setChecked(true);
            dialog.findChild<QLineEdit*>(QStringLiteral("archiveFolder"))->setText(QStringLiteral("/tmp/archiv"));
            dialog.findChild<QSpinBox*>(QStringLiteral("fontSize"))->setValue(12);
            dialog.findChild<QComboBox*>(QStringLiteral("scheme"))->setCurrentIndex(2);
            dialog.accept();
        }
        QVERIFY(vnOptionsGlobal::getBoolOption(QStringLiteral("ElsterTestversandAnwender"), OptionSection::Printer));
        QVERIFY(kvoPdfArchiveSettings::instance().isEnabled());
        QCOMPARE(kvoPdfArchiveSettings::instance().folder(), QStringLiteral("/tmp/archiv"));
        QCOMPARE(vn_getFontManager()->fontSize(1), 12);
        // The 12 from the spin box goes to type 1, and type 0 follows one point above it.
        QCOMPARE(vn_getFontManager()->fontSize(0), 13);
        QCOMPARE(vn_currentStyle(), 2);
        // "OK" without a change on "Darstellung" changes nothing there and
        // says nothing about it.
        window.statusBar()->clearMessage();
        // Scheme and font size differ from their defaults by now, so a page that applied anything
        // but the current values on "OK" would be noticed here.
        vnProfilesPropertiesDlg(vnProfilesPropertiesDlg::kArchiv).accept();
        QCOMPARE(vn_currentStyle(), 2);
        QCOMPARE(window.statusBar()->currentMessage(), QString());
    }

    // The menu commands and the assessment check's link open the dialog on
    // their page.
    void settingsCommands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("category");
        QTest::newRow("Mitwirkung") << int(CommandId::ProfilePropertiesParticipation) << vnProfilesPropertiesDlg::kMitwirkung;
        QTest::newRow("Zertifikat") << int(CommandId::ProfilePropertiesCertificate) << vnProfilesPropertiesDlg::kZertifikat;
    }

    void settingsCommands()
    {
        QFETCH(int, command);
        QFETCH(QString, category);
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        QString shown;
        ScriptedUserInteraction answers;
        // The answer is given while the dialog is open, which is when its page can be read;
        // rejecting it then stores nothing. The cast relies on these commands opening no other
        // type of dialog. If none opens, shown stays empty and the comparison fails.
        answers.answerDialog([&shown](QDialog& dialog) {
            shown = static_cast<vnProfilesPropertiesDlg&>(dialog).currentCategory();
            return int(QDialog::Rejected);
        });
        vnCommandEvt evt(&window, command, 0);
        window.command(&evt);
        QCOMPARE(shown, category);
    }

    // The information file's name by program kind and edition; only the
    // kinds of the mask are named; without a base entry nothing changes.
    void updateCodes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::newRow("logbook") << QStringList{"-variant=1"} << "fabu18.inf";
        QTest::newRow("income tax") << QStringList{"-variant=2"} << "fyt18.inf";
        // Variants 2 and 4 share one information file.
        QTest::newRow("Korvenna") << QStringList{"-variant=4"} << "fyt18.inf";
        QTest::newRow("cash basis") << QStringList{"-variant=18"} << "eur18.inf";
        // Variant 17 stands for several programs, so the progid has to decide between them from
        // here on.
        QTest::newRow("MIVA") << QStringList{"-variant=17", "-progid=NV_STD_MIRKOVALENTA"} << "miva18.inf";
        QTest::newRow("NV logbook") << QStringList{"-variant=17", "-progid=NV_FABU_MIRKOVALENTA"} << "nvfabu18.inf";
        QTest::newRow("Palundrikos") << QStringList{"-variant=17", "-progid=NV_STD_PALUNDRIKOS"} << "nvpalundrikos18.inf";
        QTest::newRow("discounter") << QStringList{"-variant=17", "-progid=NV_STD_DISCOUNTER"} << "tand18.inf";
        // This id is also the beginning of some of the longer ones above, which must still be told
        // apart from it.
        QTest::newRow("other NV") << QStringList{"-variant=17", "-progid=NV_STD"} << "nuv18.inf";
        // A variant without a name of its own gets the general file; updateCheck uses this one.
        QTest::newRow("other") << QStringList{"-variant=3"} << "update18.inf";
    }

    void updateCodes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        // Replaces the arguments that init() started with, and does so before the window is
        // created.
        FenuTest::startWith(arguments);
        RecordingWindow window;
        QList<vnUpdateInfo> entries;
        // The mask has one bit for each kind, 1 for the program and 2 for the module, so 3 asks
        // for both. The entries come in that order, and the number of entries is returned.
        QCOMPARE(window.fillUpdateInfo(entries, 3), 2);
        QCOMPARE(entries.at(0).infoFile, file);
        QCOMPARE(entries.at(1).infoFile, QStringLiteral("elster.inf"));
        QCOMPARE(entries.at(1).running, getElsterVersion());
        // A separate empty list, because entries already in a list are taken as given by the
        // caller.
        QList<vnUpdateInfo> module;
        QCOMPARE(window.fillUpdateInfo(module, 2), 1);
        QCOMPARE(module.at(0).kind, int(vnUpdateInfo::ElsterModule));
        // Entries given by the caller, a mask of no known kind: unchanged.
        QList<vnUpdateInfo> given{entries.at(0), entries.at(0)};
        // A name that the function doesn't produce for any program, so overwriting the entry would
        // show.
        given[0].infoFile = QStringLiteral("x.inf");
        QCOMPARE(window.fillUpdateInfo(given, 4), 2);
        QCOMPARE(given.at(0).infoFile, QStringLiteral("x.inf"));
        // An empty mask returns 0 although the list holds two entries, while the unknown bit 4
        // above returned their number.
        QCOMPARE(window.fillUpdateInfo(given, 0), 0);
    }

    // The ELSTER module's age in days, positive; a future or unreadable day
    // gives 0 ("MM" is the month).
    void elsterAges_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("days");
        QTest::newRow("a month") << "20171201" << 31;
        QTest::newRow("the same day") << "20180101" << 0;
        // 15 February is 45 days after the reference day. Counted plainly the age would be -45,
        // and 0 is expected instead.
        QTest::newRow("future") << "20180215" << 0;
        // There is no month 13, but read as minutes 13 would be valid and the text would pass for
        // a date.
        QTest::newRow("minutes are not months") << "20171301" << 0;
        QTest::newRow("text") << "Dezember" << 0;
    }

    void elsterAges()
    {
        QFETCH(QString, version);
        QFETCH(int, days);
        // The reference day is passed in, so the ages don't depend on the clock: 1 December 2017
        // to 1 January 2018 is 31 days.
        QCOMPARE(elsterModuleAgeDays(version, QDate(2018, 1, 1)), days);
    }

    // After an update the age is kept; the last check is today when the
    // running build's package is there, else empty and the quiet check is
    // not offered again.
    void afterUpdate_data()
    {
        QTest::addColumn<bool>("package");
        QTest::newRow("package") << true;
        QTest::newRow("no package") << false;
    }

    void afterUpdate()
    {
        QFETCH(bool, package);
        const InstallationOfTheTest installation;
        // The package carries the build number 120 from initTestCase() in its name.
        if (package)
            writeInformation(QStringLiteral("s120.cab"), QStringLiteral("x"));
        // An older version is entered beforehand; otherwise the empty value at the end would not
        // show that afterUpdate cleared it.
        vnOptionsGlobal::updateOptionData(DatenTyp(QStringLiteral("18.3.100")), QStringLiteral("UpdateServerVersionProgramm"),
                                          OptionSection::Private);
        RecordingWindow window;
        window.afterUpdate(1);
        const FenuIni ini;
        QCOMPARE(ini.getInt(QStringLiteral("MUCDELTA"), -1),
                 elsterModuleAgeDays(getElsterVersionString(), QDate::currentDate()));
        // The fallback of -1 tells a key that was never written from one that was set to 0.
        QCOMPARE(ini.getInt(QStringLiteral("MUCZAE"), -1), 0);
        QCOMPARE(ini.getInt(QStringLiteral("MUCEV"), -1), 0);
        const QDate lastCheck = vnOptionsGlobal::getOptionData(QStringLiteral("LastupdatecheckProgram"),
                                                               OptionSection::Private).toDate();
        // Without the package a null date is expected, which is not the same as an old date left
        // in place.
        QCOMPARE(lastCheck, package ? QDate::currentDate() : QDate());
        QCOMPARE(vnOptionsGlobal::getOption(QStringLiteral("InetUpdateQuietAutoCheck"))->dontAskAgain(), !package);
        QVERIFY(vnOptionsGlobal::getOptionData(QStringLiteral("UpdateServerVersionProgramm"), OptionSection::Private)
                    .toQString()
                    .isEmpty());
    }

    // The first start of another build runs the update bookkeeping once.
    void anotherBuildStarts()
    {
        RecordingWindow window;
        vnUpdateProcess(window).afterStart();
        QCOMPARE(FenuIni().getInt(QStringLiteral("LetzterBuild")), 120);
        QCOMPARE(FenuIni().getInt(QStringLiteral("MUCZAE"), -1), 0);
        // Plants a 7 where the bookkeeping would put a 0. The build 120 is noted by now, so the
        // second start must leave the counter alone.
        FenuIni().writeInt(QStringLiteral("MUCZAE"), 7, true);
        vnUpdateProcess(window).afterStart();
        QCOMPARE(FenuIni().getInt(QStringLiteral("MUCZAE"), -1), 7);
    }

    // The check reads the installed information: a newer build asks for a
    // restart; a missing or malformed file is said in a sentence; the
    // package manager brings updates.
    void updateCheck_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("said");
        QTest::newRow("newer") << "Version=18.3.121\nBuild=121\nDatum=2018-03-15\n" << 1 << "Programm neu";
        // A line that begins with a semicolon is a remark and must not make the file unreadable.
        QTest::newRow("same") << "; the build\nVersion=18.3.120\nBuild=120\nDatum=2018-03-01\n" << 0
                              << "neueste installierte Version";
        // A null text means that no file is written at all; the test asks for isNull() because of
        // this.
        QTest::newRow("missing") << QString() << 0 << "„update18.inf“ fehlt";
        // The version would be newer, but a build that isn't a number makes the whole file count
        // as unreadable, and no restart is asked for.
        QTest::newRow("malformed") << "Version=18.3.121\nBuild=neu\nDatum=2018-03-15\n" << 0
                                   << "„update18.inf“ ist nicht lesbar";
        QTest::newRow("no key") << "Version 18.3.121\n" << 0 << "„update18.inf“ ist nicht lesbar";
    }

    void updateCheck()
    {
        QFETCH(QString, program);
        QFETCH(int, result);
        QFETCH(QString, said);
        // Variant 3 leads to update18.inf, the file that the rows describe.
        FenuTest::startWith({QStringLiteral("-variant=3")});
        const InstallationOfTheTest installation;
        if (!program.isNull())
            writeInformation(QStringLiteral("update18.inf"), program);
        // The module's file is valid in each row, so the program's file alone decides the outcome.
        writeInformation(QStringLiteral("elster.inf"), QStringLiteral("Version=20171201\nBuild=20171201\nDatum=2017-12-01\n"));
        RecordingWindow window;
        ScriptedUserInteraction answers;
        answers.answerNothing();
        QCOMPARE(vnInet::checkUpdateProcess(0x800), result);
        QVERIFY2(answers.last().text.contains(said), qPrintable(answers.last().text));
        QVERIFY(answers.last().text.contains(QStringLiteral("Paketverwaltung")));
        QVERIFY(answers.last().text.contains(QStringLiteral("ELSTER-Modul: installiert ist Version 20171201")));
        const QDate lastCheck = vnOptionsGlobal::getOptionData(QStringLiteral("LastupdatecheckProgram"),
                                                               OptionSection::Private).toDate();
        // The messages that name update18.inf are those for a missing or unreadable file. Only a
        // check that could read the file is noted with its date.
        QCOMPARE(lastCheck.isValid(), !said.contains(QStringLiteral("update18.inf")));
    }

    // The recent-files menu shows only the mode's case files; its entries
    // open the file they show.
    void recentFilesOfTheMode()
    {
        RecordingWindow window;
        // The file added last comes first in the menu, so the full list reads c, b, a.
        for (const char* name : {"/tmp/a.tolm2017", "/tmp/b.txt", "/tmp/c.TOLM2017"})
            RecentProjectList::add(QString::fromLatin1(name), 0);
        QMenu* menu = window.lastProjectMenu();
        QCOMPARE(menu->actions().size(), 3);
        // b.txt fits none of the patterns and drops out, while c.TOLM2017 stays, as upper and
        // lower case don't matter.
        window.updateLastProjectIniPtr(QStringLiteral("Falldateien 2017 (*.tolm2017);;Alle (*.xyz)"));
        QCOMPARE(menu->actions().size(), 2);
        QVERIFY(menu->actions().at(0)->text().contains(QStringLiteral("c.TOLM2017")));
        // The number shown is the place in the filtered menu, without a gap for the hidden b.txt.
        QVERIFY(menu->actions().at(1)->text().startsWith(QStringLiteral("&2 ")));
        QVERIFY(menu->actions().at(1)->text().contains(QStringLiteral("a.tolm2017")));
        menu->actions().at(1)->trigger();
        // The command counts places in the full list and not in the menu: a.tolm2017 is second in
        // the menu but third in the list, hence + 2. With the menu's own place, + 1, the hidden
        // b.txt would be opened.
        QCOMPARE(window.postedCommands().last(), int(CommandId::RecentProjectFirst) + 2);
        // Without a filter the hidden file is back, so filtering has not removed it from the list.
        window.updateLastProjectIniPtr(QString());
        QCOMPARE(menu->actions().size(), 3);
    }
};

FENU_TEST_MAIN(AppearanceTest)
#include "tst_appearance.moc"
