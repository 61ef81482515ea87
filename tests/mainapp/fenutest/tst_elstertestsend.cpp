// The regression run's ELSTER check and test send over an e-filing core that
// records its calls: the owners and the filings per owner, the options
// during and after a run, the PIN of the test certificate.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/options/optionstore.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "elster/api/elsterservice.h"
#include "elster/checks/kvoelsterversion.h"
#include "elster/objection/kvoelstertaxcore.h"
#include "gui/print/epa.h"
#include "interview/personenlist.h"
#include "mainapp/fenutest/elstertestsend.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

const QString kPrinter = QStringLiteral("Printer");
const QString kPin = QStringLiteral("918273");

QString printerOption(const QString& key)
{
    return vnOptionsGlobal::getOptionData(key, kPrinter).toQString();
}

// What the core saw at each call.
struct Call
{
    QString what;  // validate, preview, send, print
    int owner;
    bool certificate;
    bool bescheidRueck;
    QString abgabeart;
    QString taxpayerChosen;
    QString spouseChosen;
    QString herstellerId;
    QString testUser;
    int dataType;

    QString brief() const
    {
        return QStringLiteral("%1 %2%3%4").arg(what).arg(owner).arg(certificate ? QStringLiteral(" signiert") : QString(),
                                                                    bescheidRueck ? QStringLiteral(" rück") : QString());
    }
};

class RecordingCore : public kvoElsterTaxCore
{
public:
    QList<Call> calls;
    bool sendSucceeds = true;
    QString pdfFolder;

    bool validate(kvoElsterJahressteuerData& data, bool) override { return record("validate", data, false); }
    bool preview(kvoElsterJahressteuerData& data) override
    {
        data.setItemList({item()});
        return record("preview", data, false);
    }
    bool send(kvoElsterJahressteuerData& data, const ElsterAPI::CertificateConfiguration& certificate) override
    {
        if (!certificate.isEmpty() && certificate.getPin() != kPin)
            return false;
        record("send", data, !certificate.isEmpty());
        if (!sendSucceeds) {
            setError(QStringLiteral("Das Finanzamt hat %1 abgelehnt."), data.getBesitzer());
            return false;
        }
        data.setItemList({item()});
        return true;
    }
    bool print(kvoElsterJahressteuerData& data, const kvoPrintJobOptions&) override
    {
        return record("print", data, false);
    }

    QStringList briefs(const QString& what = QString()) const
    {
        QStringList list;
        for (const Call& call : calls) {
            if (what.isEmpty() || call.what == what)
                list.append(call.brief());
        }
        return list;
    }

private:
    bool record(const char* what, const kvoElsterJahressteuerData& data, bool certificate)
    {
        calls.append({QLatin1String(what), data.getBesitzer(), certificate, data.getSteuerbescheidRequest().isBescheidRueck(),
                      printerOption(QStringLiteral("Abgabeart")), printerOption(QStringLiteral("AuswahlStpfl")),
                      printerOption(QStringLiteral("AuswahlGatte")), printerOption(QStringLiteral("HerstellerID")),
                      printerOption(QStringLiteral("ElsterTestversandAnwender")), data.dataType()});
        return true;
    }
    kvoElsterJahressteuerItem item() const
    {
        const QString pdf = QDir(pdfFolder).filePath(QStringLiteral("a.pdf"));
        kvoElsterJahressteuerItem item(1);
        item.setPreviewResponse(ElsterAPI::PreviewResponseData(pdf, QStringLiteral("Erklärung")));
        item.setSendingResponse(ElsterAPI::SendingResponseData(QStringLiteral("T-1"), pdf, QStringLiteral("Erklärung"), {}));
        item.setSendeberichtPath(pdf);
        return item;
    }
};

// A run whose owners need a signature as the test says, and whose service
// takes every data type unless told otherwise.
class TestRun : public ElsterTestRun
{
public:
    using ElsterTestRun::ElsterTestRun;
    QList<int> signedOwners;
    bool supported = true;

protected:
    bool isAuthenticationNecessary(int owner, EPA_&) const override { return signedOwners.contains(owner); }
    bool isDataTypeSupported(int, int) const override { return supported; }
};

// The options a run changes and puts back, with values of the user's.
const QList<QPair<QString, QString>> kUserOptions{
    {QStringLiteral("Abgabeart"), QStringLiteral("1")},
    {QStringLiteral("ElsterBescheidrueck"), QStringLiteral("1")},
    {QStringLiteral("ElsterSigArt"), QStringLiteral("1")},
    {QStringLiteral("HerstellerID"), QStringLiteral("H-77")},
    {QStringLiteral("ElsterSigSelectionPIN"), QStringLiteral("")},
    {QStringLiteral("ElsterSigPath"), QStringLiteral("/home/u/eigenes.pfx")},
    {QStringLiteral("AuswahlStpfl"), QStringLiteral("1")},
    {QStringLiteral("AuswahlGatte"), QStringLiteral("1")},
};

} // namespace

class ElsterTestSendTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FenuTest::RecordingWindow> m_window;
    QTemporaryDir m_folder;

    void start(quint32 mode, bool separate)
    {
        ModeFixture::startWith({QStringLiteral("-TEST=REGRESSION")});
        m_window = std::make_unique<FenuTest::RecordingWindow>();
        m_window->installRecordingViewController(0);
        KVO::Project::setCurrentModi(mode);
        if (separate) {
            Steuer* steuer = ModeFixture::activeCase();
            const QList<QPair<QString, int>> values{
                {QStringLiteral("aa1_Familienstand"), 1}, {QStringLiteral("aa1_beideEintragen"), 1},
                {QStringLiteral("aa1_Veranlagungsart"), 8}};
            for (const auto& value : values)
                steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\") + value.first, DatenTyp(value.second));
            steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_VerheiratetSeit"), DatenTyp(QDate(2005, 6, 1)));
            QVERIFY(PN(ProjektIndex::activeIndex(), 0)->getBeideErklaerungenAbgabe());
        }
        qputenv("FENU_TAXOFFICE", QFile::encodeName(m_folder.filePath(QStringLiteral("office"))));
        // The harness setting for this process only: the option file must
        // not get the PIN from the run either.
        vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(kPin), QStringLiteral("TestZertifikatPIN"),
                                                       QStringLiteral("Entwickler"));
        for (const auto& option : kUserOptions)
            vnOptionsGlobal::updateOptionData(DatenTyp(option.second), option.first, kPrinter);
        vnOptionsGlobal::updateOptionData(DatenTyp(true), QStringLiteral("MITWIRK_ANGEHOERIGER_STEUERBERATENDER_BERUFE"));
        m_window->getViewControllerBase()->getPrintInfo()->restoreOptionWord(0x2000);
    }

    std::unique_ptr<RecordingCore> core()
    {
        auto recording = std::make_unique<RecordingCore>();
        recording->pdfFolder = m_folder.path();
        QFile pdf(QDir(m_folder.path()).filePath(QStringLiteral("a.pdf")));
        pdf.open(QIODevice::WriteOnly);
        return recording;
    }

    void verifyRestored()
    {
        for (const auto& option : kUserOptions)
            QCOMPARE(printerOption(option.first), option.second);
        QVERIFY(vnOptionsGlobal::getBoolOption(QStringLiteral("MITWIRK_ANGEHOERIGER_STEUERBERATENDER_BERUFE")));
        QCOMPARE(printerOption(QStringLiteral("ElsterTestversandAnwender")), QStringLiteral("0"));
        QVERIFY(!vnOptionsGlobal::getBoolOption(QStringLiteral("ProcessAllPossibleSteuerarten"), kPrinter));
        QCOMPARE(m_window->getViewControllerBase()->getPrintInfo()->optionWord(), 0x2000ul);
    }

private slots:
    void cleanup()
    {
        m_window.reset();
        qunsetenv("FENU_TAXOFFICE");
        ModeFixture::cleanUp();
    }

    // One return: owner 3; separate returns: owners 1 and 2, each with only
    // its own person chosen. In the income-tax family four filings per
    // owner (with the notice back unsigned and signed, then without it
    // unsigned and signed), each
    // printed; elsewhere only the last. The test-user flag is on meanwhile.
    void sendsPerOwner_data()
    {
        QTest::addColumn<quint32>("mode");
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QStringList>("sends");
        QTest::addColumn<QStringList>("chosen");  // AuswahlStpfl/AuswahlGatte per send
        const QStringList one{"send 3 rück", "send 3 signiert rück", "send 3", "send 3 signiert"};
        QTest::newRow("one return") << quint32(PROGRAM_MODE::EST) << false << one
                                    << QStringList{"1/1", "1/1", "1/1", "1/1"};
        QTest::newRow("separate returns")
            << quint32(PROGRAM_MODE::EST) << true
            << QStringList{"send 1 rück", "send 1 signiert rück", "send 1", "send 1 signiert",
                           "send 2 rück", "send 2 signiert rück", "send 2", "send 2 signiert"}
            << QStringList{"1/0", "1/0", "1/0", "1/0", "0/1", "0/1", "0/1", "0/1"};
        QTest::newRow("not income tax") << quint32(PROGRAM_MODE::EUE) << false << QStringList{"send 3 signiert"}
                                        << QStringList{"1/1"};
    }

    void sendsPerOwner()
    {
        QFETCH(quint32, mode);
        QFETCH(bool, separate);
        QFETCH(QStringList, sends);
        QFETCH(QStringList, chosen);
        start(mode, separate);
        auto recording = core();
        TestRun run(*recording);
        KvoPlatformApi::LogCapture log;
        run.runElsterTestSend(nullptr);
        QCOMPARE(recording->briefs(QStringLiteral("send")), sends);
        QCOMPARE(recording->briefs(QStringLiteral("print")).size(), sends.size());
        QStringList seen;
        for (const Call& call : recording->calls) {
            if (call.what == QLatin1String("send")) {
                seen.append(call.taxpayerChosen + QLatin1Char('/') + call.spouseChosen);
                QCOMPARE(call.testUser, QStringLiteral("1"));
                QCOMPARE(call.herstellerId, kPin);
                QCOMPARE(call.abgabeart, call.certificate ? QStringLiteral("4") : QStringLiteral("2"));
            }
        }
        QCOMPARE(seen, chosen);
        // The certificate is missing from the working folder: said, and the
        // filings still go.
        QVERIFY(log.contains(QStringLiteral("Zertifikat nicht gefunden: ")));
        verifyRestored();
    }

    // A failed send is its error line alone (no print); an unsupported data
    // type only a warning. The options come back either way, and the PIN
    // is in no log line and not in the option file.
    void optionsComeBack_data()
    {
        QTest::addColumn<bool>("sendSucceeds");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<QString>("line");
        QTest::newRow("success") << true << true << "";
        QTest::newRow("failure") << false << true << "Das Finanzamt hat %1 abgelehnt.";
        QTest::newRow("unsupported") << true << false << "Datenart Einkommensteuer für 2017 wird noch nicht unterstützt.";
    }

    void optionsComeBack()
    {
        QFETCH(bool, sendSucceeds);
        QFETCH(bool, supported);
        QFETCH(QString, line);
        start(PROGRAM_MODE::EST, false);
        auto recording = core();
        recording->sendSucceeds = sendSucceeds;
        TestRun run(*recording);
        run.supported = supported;
        KvoPlatformApi::LogCapture log;
        run.runElsterTestSend(nullptr);
        if (!line.isEmpty())
            QVERIFY2(log.contains(line), qPrintable(log.lines().join('\n')));
        if (!sendSucceeds)
            QVERIFY(recording->briefs(QStringLiteral("print")).isEmpty());
        if (!supported)
            QVERIFY(recording->calls.isEmpty());
        verifyRestored();
        QCOMPARE(printerOption(QStringLiteral("ElsterShowSupportInfo")), QStringLiteral("1"));
        QVERIFY(!log.lines().join('\n').contains(kPin));
        // The options reach the file once control is back in the event loop.
        QCoreApplication::processEvents();
        QFile options(vnOptionsGlobal::store().path());
        QVERIFY(options.open(QIODevice::ReadOnly));
        QVERIFY(!options.readAll().contains(kPin.toLatin1()));
    }

    // The check without sending validates and previews every owner, never
    // sends; an owner after a signed one is signed too.
    void checkWithoutSending_data()
    {
        QTest::addColumn<bool>("separate");
        QTest::addColumn<QList<int>>("signedOwners");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("one return") << false << QList<int>{} << QStringList{"validate 3 rück", "preview 3 rück"};
        QTest::newRow("separate, first signed")
            << true << QList<int>{1} << QStringList{"validate 1 rück", "preview 1 rück", "validate 2 rück", "preview 2 rück"};
    }

    void checkWithoutSending()
    {
        QFETCH(bool, separate);
        QFETCH(QList<int>, signedOwners);
        QFETCH(QStringList, calls);
        start(PROGRAM_MODE::EST, separate);
        vnOptionsGlobal::updateOptionData(DatenTyp(QStringLiteral("ich@example.org")), QStringLiteral("ElsterBescheidrueckEmail"),
                                          QStringLiteral("FileProperties"));
        auto recording = core();
        TestRun run(*recording);
        run.signedOwners = signedOwners;
        KvoPlatformApi::LogCapture log;
        run.runElsterCheckInteractive(nullptr);
        QCOMPARE(recording->briefs(), calls);
        for (const Call& call : recording->calls)
            QCOMPARE(call.abgabeart, signedOwners.isEmpty() ? QStringLiteral("2") : QStringLiteral("4"));
        QVERIFY2(!log.contains(QStringLiteral("kvoElsterTaxCore::")), qPrintable(log.lines().join('\n')));
        QCOMPARE(vnOptionsGlobal::getOptionData(QStringLiteral("ElsterBescheidrueckEmail"), QStringLiteral("FileProperties"))
                     .toQString(),
                 QStringLiteral("ich@example.org"));
        QCOMPARE(printerOption(QStringLiteral("ElsterTestversandAnwender")), QStringLiteral("0"));
        QCOMPARE(m_window->getViewControllerBase()->getPrintInfo()->optionWord(), 0x2000ul);
    }

    // A preview whose PDF is missing is its error line.
    void missingPreviewPdf()
    {
        start(PROGRAM_MODE::EST, false);
        auto recording = core();
        recording->pdfFolder = m_folder.filePath(QStringLiteral("fehlt"));
        TestRun run(*recording);
        KvoPlatformApi::LogCapture log;
        run.runElsterCheckInteractive(nullptr);
        QVERIFY2(log.contains(QStringLiteral("kvoElsterTaxCore::preview() PDF für Erklärung nicht gefunden [")),
                 qPrintable(log.lines().join('\n')));
    }

    // A VAT declaration is its own return: checked and previewed, or filed
    // once, signed and without a notice, and printed; the service takes its
    // data type. Without a value it is the error line alone. The options
    // come back either way.
    void vatDeclaration_data()
    {
        QTest::addColumn<bool>("send");
        QTest::addColumn<bool>("withValues");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("send") << true << true << QStringList{"send 1 signiert", "print 1"};
        QTest::newRow("check") << false << true << QStringList{"validate 1", "preview 1"};
        QTest::newRow("no value, send") << true << false << QStringList{};
        QTest::newRow("no value, check") << false << false << QStringList{};
    }

    void vatDeclaration()
    {
        QFETCH(bool, send);
        QFETCH(bool, withValues);
        QFETCH(QStringList, calls);
        for (int type : {EPA_::UStVoranmeldung, EPA_::Dauerfristverlaengerung})
            QVERIFY(ElsterAPI::Service::isDataTypeSupported(type, 2017));
        start(PROGRAM_MODE::UST_VA, false);
        Steuer* steuer = ModeFixture::activeCase();
        const QString entry = QStringLiteral("Va_[M]\\Va0010_\\Va0011_{1}");
        if (withValues)
            steuer->setValue(entry + QStringLiteral("\\va11_Monat"), DatenTyp(3));
        DatenBase* record = steuer->GetDB(entry + QStringLiteral("\\Va0000_"), true);
        QVERIFY(record);
        auto recording = core();
        TestRun run(*recording);
        KvoPlatformApi::LogCapture log;
        if (send)
            run.runElsterTestSend(record);
        else
            run.runElsterCheckInteractive(record);
        QCOMPARE(recording->briefs(), calls);
        for (const Call& call : recording->calls) {
            QCOMPARE(call.dataType, int(EPA_::UStVoranmeldung));
            if (send)
                QCOMPARE(call.abgabeart, QStringLiteral("4"));
        }
        QCOMPARE(log.count(QStringLiteral("Va0000_::initAbgabe() fehlerhaft.")), withValues ? 0 : 1);
        QVERIFY2(!log.contains(QStringLiteral("kvoElsterTaxCore::")), qPrintable(log.lines().join('\n')));
        verifyRestored();
    }

    // The profit determination's next year is not 2017's.
    void nextYearFlagOnlyAfter2017()
    {
        start(PROGRAM_MODE::EUE, false);
        auto recording = core();
        TestRun run(*recording);
        const vnElsterCheckOptions options = run.checkOptions(true, nullptr);
        QCOMPARE(options.getSteuerjahr(), 2017);
        QVERIFY(!options.isModiEUENextYearActive());
        QCOMPARE(options.getDataType(), int(EPA_::Gewinnermittlung));
    }
};

FENU_TEST_MAIN(ElsterTestSendTest)
#include "tst_elstertestsend.moc"
