// The checks after a scripted ELSTER test send: the submission against the
// reception's answer, and the printed packages filed into the case.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "casefixture.h"

#include "base/log/vnlog.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/history/prt.h"
#include "elster/objection/kvoelstertaxcore.h"
#include "mainapp/fenutest/elstersendchecks.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// Bytes that qCompress leaves at the size in KB.
QByteArray compressedToKB(int kb)
{
    // Starts half a KB above the whole number: for 20, 20 * 1024 + 512 = 20992 bytes. Random bytes
    // don't shrink, so qCompress adds only a few bytes of header and the result still divides down
    // to 20.
    QByteArray bytes(kb * 1024 + 512, Qt::Uninitialized);
    // The seed is the size itself, so each run produces the same bytes for the same kb and a
    // failure can be repeated.
    QRandomGenerator generator(kb);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    // Integer division drops the part KB, so anything from kb * 1024 up to one byte below (kb + 1)
    // * 1024 counts as kb. The loop only trims when the compression overhead pushes the result
    // over that upper edge.
    while (qCompress(bytes).size() / 1024 > kb)
        bytes.chop(64);
    return bytes;
}

kvoElsterJahressteuerItem itemOfType(int type)
{
    return kvoElsterJahressteuerItem(type);
}

// A filing of process kind 1 with a main printout and a send report per
// item.
kvoAbgabeDaten keepFiling(Steuer* steuer, int items, const QByteArray& report = QByteArray("Sendebericht"))
{
    kvoAbgabeDaten filing(kvoAbgabeDaten::ElsterVersand, 3);
    // n is the number under which both documents of an item are stored, counted from 0. The
    // messages expected below name a document by the same number, as in "Nr. 0".
    for (int n = 0; n < items; ++n) {
        filing.saveFileData(kvoAbgabeDaten::ElsterDokument, n, "Erklaerung", QStringLiteral("Erklärung"));
        filing.saveFileData(kvoAbgabeDaten::Sendebericht, n, report, QStringLiteral("Sendebericht"));
    }
    // The print check is not handed a filing, only the print result, the owner and the items. The
    // filing therefore has to be in the case before the check runs.
    steuer->Prt()->saveAbgabe(filing);
    return filing;
}

kvoElsterPrintResult printedTree()
{
    // The tree has a root and no pages, so nothing can be taken from it for the filing. Tests that
    // use it count on the computation being reported as missing where the type asks for it.
    return kvoElsterPrintResult(std::make_unique<vnFviewTreeNode>(QStringLiteral("ELSTER")));
}

} // namespace

class ElsterSendChecksTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A submission and its item as a send with the notice leaves them; the
    // key files written to the folder.
    void answeredSend(kvoAbgabeDaten* filing, kvoElsterJahressteuerItem* item)
    {
        // Overwrites the file if it exists and returns its path. The folder lives as long as the
        // test object, so rewriting on every call restores a key file changed or a report removed
        // by an earlier data row. The QFile closes on return, so the content is on disk before the
        // path is used.
        const auto write = [this](const QString& name, const QByteArray& content) {
            QFile file(m_dir.filePath(name));
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(content);
            return file.fileName();
        };
        // The same key goes into the submission and into the item's response below, so PIN and
        // both key files agree until a test alters one side.
        const ElsterAPI::SteuerbescheidKey key(QStringLiteral("482913"), "privat", write("privat.json", "privat"),
                                               "oeffentlich", write("oeffentlich.json", "oeffentlich"));
        *filing = kvoAbgabeDaten(kvoAbgabeDaten::ElsterVersand, 3);
        filing->setElsterBescheidRueck(true);
        filing->setSteuerBescheidEmail(elsterTestNoticeAddress());
        filing->setBescheidZertifikatType(1);
        // QVERIFY leaves the function with a plain return, which is why this helper is void and
        // hands its results out through pointers.
        QVERIFY(filing->setSteuerbescheidKey(key));
        *item = kvoElsterJahressteuerItem(1, ElsterAPI::SteuerbescheidRequest(true, elsterTestNoticeAddress(), 2));
        item->setSendingResponse(ElsterAPI::SendingResponseData(QStringLiteral("FA-1"), write("Erklaerung.pdf", "%PDF"),
                                                                QStringLiteral("Einkommensteuererklärung"), key));
        // The send report's path is held by the item itself, apart from the response, which
        // carries the path of the main document.
        item->setSendeberichtPath(write("Sendebericht.pdf", "%PDF"));
    }

private slots:
    // Qt Test calls this before every test function and every data row, so options and other
    // global state set by one row don't reach the next.
    void init() { FenuTest::resetGlobalState(); }

    // A complete answer passes; each fault gives its one line, the
    // submission's faults once however many items there are.
    void sendResult_data()
    {
        // The fault is a keyword that sendResult() compares to decide what to damage. The empty
        // one matches no branch and leaves the answer complete.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("complete") << "" << QStringList{};
        // The text stops at the opening bracket because what follows depends on the run. The
        // expected strings are matched as parts of a log line, not as whole lines.
        QTest::newRow("report missing") << "report" << QStringList{"PDF für Sendebericht - Einkommensteuererklärung nicht gefunden ["};
        QTest::newRow("other address") << "email" << QStringList{"kvoAbgabeDaten::SteuerBescheid-Email unterschiedlich."};
        // An empty PIN is reported as empty only, not as different from the key's PIN as well; the
        // line count in sendResult() holds the check to that.
        QTest::newRow("no pin") << "no pin" << QStringList{"kvoAbgabeDaten::SteuerBescheid-PIN ist leer."};
        QTest::newRow("other pin") << "other pin" << QStringList{"kvoAbgabeDaten::SteuerBescheid-PIN unterschiedlich."};
        QTest::newRow("key file changed") << "key file" << QStringList{"kvoAbgabeDaten::privater SteuerBescheid-Schlüssel unterschiedlich."};
        QTest::newRow("public key missing") << "no public key"
                                            << QStringList{"kvoAbgabeDaten::öffentlicher SteuerBescheid-Schlüssel fehlt."};
        QTest::newRow("no certificate type") << "type" << QStringList{"kvoAbgabeDaten::getBescheidZertifikatType nicht gesetzt."};
        QTest::newRow("empty submission") << "empty" << QStringList{"kvoElsterTaxCore::send() kvoAbgabeDaten ist leer."};
    }

    void sendResult()
    {
        QFETCH(QString, fault);
        QFETCH(QStringList, expected);
        kvoAbgabeDaten filing;
        kvoElsterJahressteuerItem item;
        answeredSend(&filing, &item);
        // Taken from the response, so the branches below can reach the key's files and data
        // whatever they do to the submission.
        const ElsterAPI::SteuerbescheidKey key = item.getSendingResponse().getSteuerbescheidKey();
        if (fault == QLatin1String("report"))
            QFile::remove(item.getSendeberichtPath());
        if (fault == QLatin1String("email"))
            filing.setSteuerBescheidEmail(QStringLiteral("jemand@example.org"));
        if (fault == QLatin1String("no pin"))
            filing.setSteuerBescheidPIN(QString());
        if (fault == QLatin1String("other pin"))
            filing.setSteuerBescheidPIN(QStringLiteral("111111"));
        // Changes the file on disk after the submission has taken over the key, so the two
        // contents differ while the path stays the same.
        if (fault == QLatin1String("key file")) {
            QFile file(key.getPrivateKeyPath());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("anders");
        }
        if (fault == QLatin1String("no public key")) {
            // The submission is rebuilt by hand because setSteuerbescheidKey() would bring both
            // keys. Everything else is set as in answeredSend(), so the absent public key is the
            // one difference.
            kvoAbgabeDaten without(kvoAbgabeDaten::ElsterVersand, 3);
            without.setElsterBescheidRueck(true);
            without.setSteuerBescheidEmail(filing.getSteuerBescheidEmail());
            without.setSteuerBescheidPIN(filing.getSteuerBescheidPIN());
            without.setBescheidZertifikatType(1);
            without.saveFileData(kvoAbgabeDaten::BescheidSchluesselPrivat, 0, key.getPrivateKeyFileData(), QString());
            filing = without;
        }
        if (fault == QLatin1String("type"))
            filing.setBescheidZertifikatType(0);
        if (fault == QLatin1String("empty"))
            filing = kvoAbgabeDaten();

        // A second item: its PDFs are checked, the submission not again.
        kvoElsterJahressteuerItem second = item;
        // Opened after the setup, so that only the lines of the check itself are counted.
        KvoPlatformApi::LogCapture log;
        checkElsterSendResult(filing, {item, second});
        // Both items point to the same removed report, so that line comes once per item: 1
        // expected text * 2 = 2 lines. A wrong address is a fault of the submission and gives 1 *
        // 1 = 1.
        const int perItem = fault == QLatin1String("report") ? 2 : 1;
        // Comparing the total as well rules out extra lines, which the search for each expected
        // text would not notice.
        QCOMPARE(log.lines().size(), expected.size() * perItem);
        for (const QString& line : expected)
            QVERIFY2(log.count(line) == perItem, qPrintable(log.lines().join('\n')));
    }

    // The PIN the filer asked for counts as well as the one of the key.
    void requestedPinCounts()
    {
        kvoAbgabeDaten filing;
        kvoElsterJahressteuerItem item;
        answeredSend(&filing, &item);
        ElsterAPI::SteuerbescheidRequest request(true, elsterTestNoticeAddress(), 2);
        request.setPIN(QStringLiteral("777777"));
        item.setSteuerbescheidRequest(request);
        // The submission's PIN now differs from the key's 482913 but equals the one requested, and
        // no line may be logged. In the "other pin" row the differing 111111 was never set on a
        // request.
        filing.setSteuerBescheidPIN(QStringLiteral("777777"));
        KvoPlatformApi::LogCapture log;
        checkElsterSendResult(filing, {item});
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join('\n')));
    }

    // A document passes at its limit and fails above it, with the info line
    // either way.
    void sendReportSize_data()
    {
        QTest::addColumn<int>("kb");
        QTest::addColumn<bool>("tooLarge");
        // The limit is 20 KB inclusive, so these two rows sit directly on either side of it.
        QTest::newRow("20 KB") << 20 << false;
        QTest::newRow("21 KB") << 21 << true;
    }

    void sendReportSize()
    {
        QFETCH(int, kb);
        QFETCH(bool, tooLarge);
        CaseFixture fixture;
        keepFiling(fixture.steuer(), 1, compressedToKB(kb));
        kvoElsterPrintResult printed = printedTree();
        KvoPlatformApi::LogCapture log;
        checkElsterPrintPackage(&printed, BesitzerBeide, {itemOfType(2)});
        // The size is written into the text as 21 KB, so this line belongs to the second row
        // alone; the info line below takes its size from the row.
        QCOMPARE(log.count(QStringLiteral("Elster-Druckpaket-ElsterSendebericht Nr. 0: : Speichergröße 21 KB übersteigt "
                                          "maximum von 20 KB in Abgabeliste des Projektfalls.")),
                 tooLarge ? 1 : 0);
        QCOMPARE(log.count(QStringLiteral("Elster-Druckpaket-ElsterSendebericht-Größe: %1 KB .").arg(kb)), 1);
    }

    // Two items: both main printouts and send reports are looked for.
    // The tax computation belongs to the packages except for data types
    // 2, 7 and 8.
    void packagesPerItemAndType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("computationMissing");
        // One missing computation per item, and the test passes two items.
        QTest::newRow("annual return") << 1 << 2;
        QTest::newRow("type 2") << 2 << 0;
        QTest::newRow("type 7") << 7 << 0;
        QTest::newRow("type 8") << 8 << 0;
    }

    void packagesPerItemAndType()
    {
        QFETCH(int, type);
        QFETCH(int, computationMissing);
        CaseFixture fixture;
        keepFiling(fixture.steuer(), 2);
        kvoElsterPrintResult printed = printedTree();
        KvoPlatformApi::LogCapture log;
        checkElsterPrintPackage(&printed, BesitzerBeide, {itemOfType(type), itemOfType(type)});
        // The stored texts are only a few bytes long, and sizes are given in whole KB, hence 0.
        // The count of 2 shows that each item's document was examined.
        QCOMPARE(log.count(QStringLiteral("Elster-Druckpaket-ElsterHauptvordruck-Größe: 0 KB .")), 2);
        QCOMPARE(log.count(QStringLiteral("Elster-Druckpaket-ElsterSendebericht-Größe: 0 KB .")), 2);
        // A number appears in the lines about one particular document that is too large or absent,
        // so none may occur while both items are complete.
        QVERIFY(!log.contains(QStringLiteral(" Nr. ")));
        QCOMPARE(log.count(QStringLiteral("Druckpaket-SteuerberechnungSteuerpflichtiger nicht vorhanden.")),
                 computationMissing);

        // A missing second send report is named by its number.
        kvoAbgabeDaten shorter(kvoAbgabeDaten::ElsterVersand, 3);
        for (int n : {0, 1})
            shorter.saveFileData(kvoAbgabeDaten::ElsterDokument, n, "Erklaerung", QString());
        shorter.saveFileData(kvoAbgabeDaten::Sendebericht, 0, "Sendebericht", QString());
        // Saved after the complete filing, so the second check has to work from the latest one in
        // the case.
        fixture.steuer()->Prt()->saveAbgabe(shorter);
        // The check receives the print result through a non-const pointer, so the second run gets
        // a fresh one.
        printed = printedTree();
        log.clear();
        checkElsterPrintPackage(&printed, BesitzerBeide, {itemOfType(type), itemOfType(type)});
        QCOMPARE(log.count(QStringLiteral("Elster-Druckpaket-ElsterSendebericht Nr. 1 nicht vorhanden.")), 1);
        // The one missing report, the computations for the type, and two more lines that don't
        // depend on the type: 1 + 2 + 2 = 5 for type 1, 1 + 0 + 2 = 3 for type 2.
        QCOMPARE(log.count(QStringLiteral("nicht vorhanden.")), 1 + computationMissing + 2);
    }

    // The e-filing core's print leaves the package's page tree: the check
    // files the user's copy and the computation from it into the filing and
    // examines both.
    void printedPackageIsFiled()
    {
        CaseFixture fixture;
        fixture.set(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp::amount(42000));
        // The wage has to be worked into the case before the package is printed from it.
        fixture.steuer()->UpdateAll();
        // The filing starts with a main document and a send report only. The user's copy found in
        // it at the end must therefore have been added by the check.
        keepFiling(fixture.steuer(), 1);
        const ProjektIndex slot = ProjektIndex::defaultIndex();
        const kvoElsterJahressteuerData data(slot, 3, kvoElsterJahressteuerData::formsWithData(slot, 3), true, false, true,
                                             false, ElsterAPI::SteuerbescheidRequest());
        // Unlike printedTree(), this tree comes from the tax core and has the pages that the check
        // takes its documents from.
        kvoElsterPrintResult printed(kvoElsterTaxCore::packageTree(data));
        KvoPlatformApi::LogCapture log;
        checkElsterPrintPackage(&printed, BesitzerBeide, {itemOfType(1)});
        const QString shown = log.lines().join('\n');
        // The text ends before the number because the size depends on the printed pages.
        QVERIFY2(log.contains(QStringLiteral("Elster-Druckpaket-FormulareUndAnlagenEigeneUnterlagen-Größe: ")), qPrintable(shown));
        QVERIFY2(log.contains(QStringLiteral("Elster-Druckpaket-SteuerberechnungSteuerpflichtiger-Größe: ")), qPrintable(shown));
        QVERIFY2(!log.contains(QStringLiteral("Elster-Druckpaket-SteuerberechnungSteuerpflichtiger nicht vorhanden.")),
                 qPrintable(shown));
        QVERIFY(fixture.steuer()->Prt()->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, 3).hasFile(
            kvoAbgabeDaten::FormulareEigeneUnterlagen));
    }

    // Without a filing: the error, no filing made up, and both options as
    // they were.
    void emptySubmissionRestoresTheOptions()
    {
        CaseFixture fixture;
        const QString section = OptionSection::Printer;
        // Both options get known values first, so the comparisons after the check show whether it
        // put them back.
        vnOptionsGlobal::updateOptionData(DatenTyp(false), OptionKey::AusdruckEigeneUnterlagen, section);
        vnOptionsGlobal::updateOptionData(DatenTyp(4), OptionKey::Abgabeart, section);
        kvoElsterPrintResult printed = printedTree();
        KvoPlatformApi::LogCapture log;
        // No filing has been saved in this case and the item list is empty too. The lookup below
        // uses 1 with BesitzerMann, where the other tests use 3 with BesitzerBeide.
        checkElsterPrintPackage(&printed, BesitzerMann, {});
        QCOMPARE(log.count(QStringLiteral("Elster-kvoAbgabeDaten ist leer.")), 1);
        QVERIFY(fixture.steuer()->Prt()->getLastAbgabe(kvoAbgabeDaten::ElsterVersand, 1).isEmpty());
        QVERIFY(!vnOptionsGlobal::getBoolOption(OptionKey::AusdruckEigeneUnterlagen, section));
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::Abgabeart, section).toInt(), 4);
    }
};

FENU_TEST_MAIN(ElsterSendChecksTest)
#include "tst_elstersendchecks.moc"
