// The sample cases: the profit determination's working and master copies,
// the IBAN calculator of the same slots, and the sample cases the build
// writes into the installation.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "banking/iban.h"
#include "base/dirs/directories.h"
#include "core/case/casefileversion.h"
#include "core/case/casepassword.h"
#include "core/case/casestore.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "widgets/dialog/dialogbutton.h"
#include "core/project/project.h"
#include "mainapp/opendialog/opendialog.h"
#include "mainapp/opendialog/opendialogrules.h"
#include "accounts/booking/booking.h"
#include "accounts/booking/bookingaccount.h"
#include "accounts/booking/sks0001.h"
#include "accounts/konten/auswertung.h"
#include "accounts/konten/eurstartassi.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/umsatzuebernahme.h"
#include "elster/api/steuerbescheiddata.h"
#include "elster/history/prt.h"
#include "elster/notices/losst.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/dialogs/vnibandialog.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using KvoServices::ScriptedUserInteraction;

namespace {

const QString kRestored = QStringLiteral(
    "Der Musterfall wurde wiederhergestellt. Ihr geöffneter Fall bleibt, wie er ist; „Musterfall öffnen“ zeigt den "
    "Musterfall.");
const QString kNotRestored = QStringLiteral("Der Musterfall konnte nicht wiederhergestellt werden.");

QString installed(const QString& name)
{
    return QDir(QStringLiteral(FENU_SAMPLE_INSTALL_DIR)).filePath(name);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool ownerMayWrite(const QString& path)
{
    return QFile::permissions(path) & QFileDevice::WriteOwner;
}

// The main window with the texts of the commands posted to it.
class SampleWindow : public FenuTest::RecordingWindow
{
public:
    QStringList texts;

    int command(vnCommandEvt* evt) override
    {
        if (evt->hasStringValue())
            texts << evt->stringValue();
        return FenuTest::RecordingWindow::command(evt);
    }
};

} // namespace

class SampleCasesTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_install;
    std::unique_ptr<SampleWindow> m_window;

    QString master() const { return m_install->filePath(QStringLiteral("muster.eur2017")); }
    QString working() const { return QDir(KvoPlatformApi::Directories::saveDir()).filePath(QStringLiteral("muster.eur2017")); }

    void invoke(const char* slot) { QVERIFY(QMetaObject::invokeMethod(m_window.get(), slot)); }

private slots:
    // An installation of the profit determination's edition with its sample case.
    void init()
    {
        m_install = std::make_unique<QTemporaryDir>();
        qputenv(KVO_ApplicationDirectories::installVariable(), m_install->path().toLocal8Bit());
        QVERIFY(QFile::copy(installed(QStringLiteral("muster.eur2017")), master()));
        ModeFixture::startWith({QStringLiteral("-edition=18"), QStringLiteral("-variant=18")});
        QCOMPARE(KVO::Project::getCurrentModi(), PROGRAM_MODE::EUE);
        m_window = std::make_unique<SampleWindow>();
        QFile::remove(working());
    }

    void cleanup()
    {
        m_window.reset();
        if (QFile::exists(working()))
            QFile::setPermissions(working(), QFile::permissions(working()) | QFileDevice::WriteOwner);
        QFile::remove(working());
        ModeFixture::cleanUp();
    }

    // The working copy comes from the master copy when it is missing, is
    // writable, and the base opens it on the posted command.
    void loadMusterfall()
    {
        QCOMPARE(vnFhoMainWindow::musterFallDateiname(PROGRAM_MODE::EUE, true), working());
        invoke("loadMusterfall");
        QCOMPARE(contentOf(working()), contentOf(master()));
        QVERIFY(ownerMayWrite(working()));
        QVERIFY(FenuTest::isPrivateFile(working()));
        QCOMPARE(m_window->postedCommands(), QList<int>{CommandId::LoadCaseFile});
        QCOMPARE(m_window->texts, QStringList{working()});

        // The base opens it.
        m_window->runCommands = true;
        PostQtWmCommand(*m_window, CommandId::LoadCaseFile, working());
        QCoreApplication::sendPostedEvents(m_window.get());
        QCOMPARE(m_window->getFName(), working());
        QVERIFY(vnOptionsGlobal::getBoolOption(QStringLiteral("Musterfall"), QStringLiteral("FileProperties")));

        // In income tax the open dialog shows its sample cases; in a mode
        // without sample cases the user learns so.
        ModeFixture::startWith();
        KVO::Project::setCurrentModi(PROGRAM_MODE::EST);
        m_window = std::make_unique<SampleWindow>();
        invoke("loadMusterfall");
        QVERIFY(m_window->postedCommands().isEmpty());
        auto* dialog = m_window->findChild<OpenDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->kind(), int(OpenDialogRules::SampleCaseKind));
        KVO::Project::setCurrentModi(PROGRAM_MODE::UST);
        ScriptedUserInteraction script;
        invoke("loadMusterfall");
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY(script.last().text.contains(QStringLiteral("keinen Musterfall")));
    }

    // Cancelled at the save question of the case before, the sample case is
    // neither copied into the user's folder nor opened.
    void loadMusterfallCancelledCopiesNothing()
    {
        vnOptionsGlobal::updateOptionData(DatenTyp(0), OptionKey::KeinFallAngelegt, OptionSection::Private);
        GetSteuerPtr(ProjektIndex::activeIndex())->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp("Ungesichert"));
        ScriptedUserInteraction script;
        script.answerChoice(KVO::DialogButton::Cancel);
        invoke("loadMusterfall");
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().title, QStringLiteral("Änderungen speichern"));
        QVERIFY(!QFile::exists(working()));
        QVERIFY(m_window->postedCommands().isEmpty());
    }

    // Restoring replaces the working copy, also a write-protected one, and
    // write-protects it; twice in a row, after a change and after a loss.
    void resetMusterfall()
    {
        ScriptedUserInteraction script;
        invoke("resetMusterfall");
        QCOMPARE(script.last().text, kRestored);
        QCOMPARE(script.last().title, QStringLiteral("Hinweis"));
        QCOMPARE(contentOf(working()), contentOf(master()));
        QVERIFY(!ownerMayWrite(working()));

        // A changed master copy replaces the write-protected working copy.
        QFile::setPermissions(master(), QFile::permissions(master()) | QFileDevice::WriteOwner);
        QFile changed(master());
        QVERIFY(changed.open(QIODevice::Append));
        changed.write("-");
        changed.close();
        invoke("resetMusterfall");
        QCOMPARE(script.last().text, kRestored);
        QCOMPARE(contentOf(working()), contentOf(master()));
        QVERIFY(!ownerMayWrite(working()));

        // Opening it again makes it writable.
        invoke("loadMusterfall");
        QVERIFY(!ownerMayWrite(working()));
        QFile::remove(working());
        invoke("loadMusterfall");
        QVERIFY(ownerMayWrite(working()));

        // Without a master copy, or in another mode, nothing is restored.
        QFile::remove(master());
        invoke("resetMusterfall");
        QCOMPARE(script.last().text, kNotRestored);
        QCOMPARE(script.last().title, QStringLiteral("Fehler"));
        ModeFixture::startWith();
        m_window = std::make_unique<SampleWindow>();
        invoke("resetMusterfall");
        QVERIFY(script.last().text.contains(QStringLiteral("keinen Musterfall")));
        QCOMPARE(script.last().title, QStringLiteral("Musterfall"));
    }

    // With the sample case open, its file is not replaced under the window:
    // the user is asked to close it first.
    void resetOfTheOpenSampleCaseAsksToCloseIt()
    {
        invoke("loadMusterfall");
        m_window->runCommands = true;
        QCoreApplication::sendPostedEvents(m_window.get());
        QCOMPARE(m_window->getFName(), working());
        QFile changed(working());
        QVERIFY(changed.open(QIODevice::Append));
        changed.write("-");
        changed.close();
        const QByteArray before = contentOf(working());
        ScriptedUserInteraction script;
        invoke("resetMusterfall");
        QCOMPARE(script.last().title, QStringLiteral("Musterfall"));
        QVERIFY(script.last().text.startsWith(QStringLiteral("Der Musterfall ist geöffnet.")));
        QCOMPARE(contentOf(working()), before);
    }

    // Loading a case replaces the open one: the page shown is built anew for
    // the case read, never kept with the case it held (the logbook's tables
    // hold its database). Here the logbook's sample with its two vehicles.
    void loadBuildsTheShownPageAnew()
    {
        const QString master = m_install->filePath(QStringLiteral("muster.fabu2017"));
        QVERIFY(QFile::copy(installed(QStringLiteral("muster.fabu2017")), master));
        ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2")});
        m_window = std::make_unique<SampleWindow>();
        m_window->runCommands = true;
        m_window->show();
        m_window->doAfterShowMainWindow();
        m_window->slotHandleModiSelection(PROGRAM_MODE::FAHRTENBUCH, CommandId::NewCase, QString());
        QCoreApplication::sendPostedEvents();
        const QString vehicles = QStringLiteral("FABU[M]\\FABU0001");
        const QPointer<zWinDialog> before = m_window->mainWidgetFactory()->openDialogByDlgPath(vehicles);
        QVERIFY(before);
        QCOMPARE(before->getDlgPath(), vehicles);
        invoke("loadMusterfall");
        QCoreApplication::sendPostedEvents(m_window.get());
        const QString working = vnFhoMainWindow::musterFallDateiname(PROGRAM_MODE::FAHRTENBUCH, true);
        QCOMPARE(m_window->getFName(), working);
        QVERIFY(before.isNull());
        const zWinDialog* after = GetFensterStack(1)->GetTop();
        QVERIFY(after);
        QCOMPARE(after->getDlgPath(), vehicles);
        // Its tables: the vehicles (two) and the drivers (one), whose tab
        // reads them when it is first shown.
        auto* tabs = after->findChild<QTabWidget*>();
        QVERIFY(tabs);
        tabs->setCurrentIndex(1);
        QList<int> rows;
        for (const QAbstractItemView* table : after->findChildren<QAbstractItemView*>()) {
            if (table->model())
                rows.append(table->model()->rowCount());
        }
        QVERIFY2(rows.contains(2) && rows.contains(1), qPrintable(QString::number(rows.size())));
        QFile::setPermissions(working, QFile::permissions(working) | QFileDevice::WriteOwner);
        QFile::remove(working);
    }

    // The IBAN calculator runs modally over the darkened main window.
    void ibanCalculator()
    {
        ScriptedUserInteraction script;
        QString result;
        bool darkened = false;
        QWidget* parent = nullptr;
        script.answerDialog([&](QDialog& dialog) {
            darkened = KvoServices::DarkenWidgetRAII::shade() != nullptr;
            parent = dialog.parentWidget();
            dialog.findChild<QLineEdit*>(QStringLiteral("bankCode"))->setText(QStringLiteral("370 400 44"));
            dialog.findChild<QLineEdit*>(QStringLiteral("accountNumber"))->setText(QStringLiteral("532013000"));
            dialog.findChild<QPushButton*>(QStringLiteral("calculateButton"))->click();
            result = dialog.findChild<QLabel*>(QStringLiteral("result"))->text();
            return int(QDialog::Rejected);
        });
        invoke("openIbanRechner");
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY(darkened);
        QCOMPARE(parent, vnCommonApplication::appMainWidget(false));
        QCOMPARE(result, QStringLiteral("Die IBAN lautet DE89 3704 0044 0532 0130 00."));
        QVERIFY(!KvoServices::DarkenWidgetRAII::shade());
        QVERIFY(m_window->findChildren<vnIbanDialog*>().isEmpty());
    }

    // Each sample case the build wrote loads in its modes as it is: no
    // password, the tax year 2017, marked as a sample case, with its content.
    void eachSampleLoads_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<uint>>("modes");
        QTest::addColumn<uint>("programId");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("value");
        const QList<uint> incomeTax{1u, 4u};
        const uint own = CaseFileVersion::kProgramId;
        QTest::newRow("single") << "resources/konfigurator_ledig.conf2017" << incomeTax << own
                                << "N_[M]\\N0001_\\n1_Lohnsteuer" << "5805";
        QTest::newRow("married") << "resources/konfigurator_verheiratet.conf2017" << incomeTax << own
                                 << "Ki_[M]\\Ki0000_\\Ki0001_{1}\\ki1_Vorname" << "Emma";
        QTest::newRow("receipts") << "resources/konfigurator_vast.conf2017" << incomeTax << own
                                  << "N_[M]\\N0001_\\n1_Bruttoarbeitslohn" << "";
        QTest::newRow("notice") << "resources/konfigurator_bescheid.conf2017" << incomeTax << own
                                << "N_[M]\\N0002_\\n2_Arbeitsmittel" << "680";
        QTest::newRow("banking") << "resources/konfigurator_banking.conf2017" << incomeTax << own
                                 << "Ad_[M]\\Ad0020_\\ad20_IBAN_Eingabe" << "DE82 1009 0900 4711 0815 00";
        QTest::newRow("profit") << "muster.eur2017" << QList<uint>{0x200u} << uint(CaseFileVersion::kProfitProgramId)
                                << "Kont_[M]\\Stamm001_[0]\\st1_Branche" << "Grafikdesign";
        QTest::newRow("profit, second line") << "muster.GEW2017" << QList<uint>{0x200u}
                                             << uint(CaseFileVersion::kProfitProgramId)
                                             << "Kont_[M]\\Stamm001_\\st1_Ort" << "Leipzig";
    }

    void eachSampleLoads()
    {
        QFETCH(QString, file);
        QFETCH(QList<uint>, modes);
        QFETCH(uint, programId);
        QFETCH(QString, path);
        QFETCH(QString, value);
        const QString sample = installed(file);
        for (const uint mode : modes) {
            KVO::Project::setCurrentModi(mode);
            QCOMPARE(HortelProjectInfo(sample).getErrorValue(0), 0);
        }
        const HortelProjectInfo info(sample);
        QCOMPARE(info.getProgID(), programId);
        QCOMPARE(info.getModiToLoadWithAbs(), modes.last());

        const ProjektIndex slot = vn_getNextFreeSteuerPtrIndex();
        QCOMPARE(CaseStore::load(sample, slot, 0, nullptr, 0), 0);
        Steuer* steuer = GetSteuerPtr(slot);
        QCOMPARE(steuer->taxYear(), 2017);
        QCOMPARE(steuer->property(QStringLiteral("Musterfall")).toInt(), 1);
        QVERIFY(steuer->property(CasePassword::kDigestProperty).isEmptyValue());
        QVERIFY(steuer->property(CasePassword::kProtectionProperty).isEmptyValue());
        QVERIFY(!steuer->property(QStringLiteral("FallName")).isEmptyValue());
        QCOMPARE(steuer->getValue(path).toStorageText(), value);

        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const QList<kvoVaStDaten> retrievals = steuer->Prt()->getVastDatenList();
        const QList<kvoAbgabeDaten> filings = steuer->Prt()->getAllAbgabeDaten(1);
        const ElsterBDSListe_* notices = steuer->Losst()->GetElsterBDSListe(0);
        const auto* bookingsRecord = dynamic_cast<Sks0001_*>(steuer->GetDB(Sks0001_::path()));
        const QList<KVO::Booking> bookings = bookingsRecord ? bookingsRecord->getBookings(true) : QList<KVO::Booking>();
        if (tag == QLatin1String("receipts")) {
            // Fetched, not taken over: the forms are still empty.
            QCOMPARE(retrievals.size(), 1);
            QCOMPARE(retrievals.first().getBelegeList().size(), 2);
            QCOMPARE(retrievals.first().countAssumedBelege(), 0);
        } else {
            QVERIFY(retrievals.isEmpty());
        }
        if (tag == QLatin1String("notice")) {
            QCOMPARE(filings.size(), 1);
            QCOMPARE(filings.first().getVorgangstyp(), int(kvoAbgabeDaten::ElsterVersand));
            QCOMPARE(filings.first().getZeitpunkt().date(), QDate(2018, 3, 28));
            QVERIFY(notices && notices->count() == 1);
            const ElsterBDS* notice = notices->GetAktuellerBescheid();
            QCOMPARE(notice->getBescheiddatum(), QDate(2018, 5, 17));
            QCOMPARE(notice->getRecord(ElsterAPI::SteuerbescheidData::kFestsetzungsbetrag).toString(), QStringLiteral("-397.25"));
            QCOMPARE(notice->getData().getSteuerNr(), QStringLiteral("9146021840573"));
            QCOMPARE(notice->getRecord(QStringLiteral("0400000002")).toString(), QStringLiteral("1825.00"));
        } else {
            QVERIFY(filings.isEmpty());
            QVERIFY(!notices);
        }
        QCOMPARE(steuer->property(QStringLiteral("BankingFall")).toBool(), tag == QLatin1String("banking"));
        const int expectedBookings = tag == QLatin1String("banking") ? 20 : tag.startsWith(QLatin1String("profit")) ? 29 : 0;
        QCOMPARE(bookings.size(), expectedBookings);
        for (const KVO::Booking& booking : bookings)
            QVERIFY(booking.getDate().year() == 2017);
        if (expectedBookings > 0) {
            KVO::BookingAccounts accounts;
            QString error;
            QVERIFY(accounts.fromJSON(bookingsRecord->getVisibleBookingAccountIds(), error, QString()));
            QCOMPARE(accounts.countAccounts(), 1);
            QVERIFY(Iban::isValid(accounts.getAllAccounts(false).first().getIBAN()));
        }
        if (tag.startsWith(QLatin1String("profit")))
            QCOMPARE(steuer->property(QStringLiteral("EuerJahr")).toInt(), 2017);
        DeleteSteuerPtr(slot);
    }

    // The profit sample's bank bookings carry their categories: taken over
    // into the journal each lands on its account, and the profit is the
    // description's.
    void profitSampleGivesItsProfit()
    {
        const ProjektIndex slot = vn_getNextFreeSteuerPtrIndex();
        QCOMPARE(CaseStore::load(installed(QStringLiteral("muster.eur2017")), slot, 0, nullptr, 0), 0);
        KontoGlobal* accounts = GetKontoGlobal(slot, false);
        QVERIFY(accounts && accounts->bookkeeping());
        QVERIFY(!accounts->getUstPflicht());
        Umsatzuebernahme takeover(*accounts);
        QCOMPARE(takeover.einlesen(), 29);
        QStringList refused;
        QCOMPARE(takeover.buchen(&refused), 29);
        QVERIFY2(refused.isEmpty(), qPrintable(refused.join(QLatin1Char('\n'))));
        KontoDB& db = *accounts->GetDBConnectKonto_Ptr();
        QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM eurVerbuchtBuchungszeilen WHERE Konto = 1360")).toInt(), 0);
        const Auswertung::Euer euer = Auswertung(db, 2017).euer();
        QCOMPARE(euer.einnahmen.cents(), 3164000);
        QCOMPARE(euer.gewinn.cents(), 2529167);
        // Taken in again, nothing is added.
        QCOMPARE(takeover.einlesen(), 0);
        QCOMPARE(takeover.buchen(), 0);
        DeleteSteuerPtr(slot);
    }

    // Last year's sample is a profit case of 2016 with its journal; the
    // takeover starts 2017 with the bank's closing balance.
    void lastYearsSampleIsTakenOver()
    {
        const ProjektIndex source = vn_getNextFreeSteuerPtrIndex();
        // Opened as a takeover source, as the wizard does: an earlier year's file.
        QCOMPARE(CaseStore::load(installed(QStringLiteral("muster-vorjahr.eur2017")), source, 1, nullptr, 0), 0);
        KontoGlobal* last = GetKontoGlobal(source, false);
        QVERIFY(last && last->hasDatabase());
        QCOMPARE(last->getSteuerjahr(), 2016);
        QCOMPARE(Auswertung(*last->GetDBConnectKonto_Ptr(), 2016).euer().gewinn.cents(), 895107);

        const ProjektIndex target = vn_getNextFreeSteuerPtrIndex();
        Steuer* steuer = vn_neuesProjekt(target);
        steuer->setProgramMode(0x200);
        steuer->setTaxYear(2017);
        KontoGlobal* accounts = GetKontoGlobal(target, true);
        EurUebernahme takeover(*GetSteuerPtr(source), *accounts);
        QCOMPARE(takeover.hindernis(), QString());
        QString reason;
        QVERIFY2(takeover.uebernehmen(&reason), qPrintable(reason));
        QCOMPARE(accounts->getSteuerjahr(), 2017);
        QVERIFY(!accounts->getUstPflicht());
        QCOMPARE(accounts->GetDBConnectKonto_Ptr()
                     ->value(QStringLiteral("SELECT SUM(Betrag) FROM eurSaldovortrag WHERE Jahr = 2017 AND Konto = 1200"))
                     .toLongLong(),
                 695107);
        DeleteSteuerPtr(target);
        DeleteSteuerPtr(source);
    }
};

FENU_TEST_MAIN(SampleCasesTest)
#include "tst_samplecases.moc"
