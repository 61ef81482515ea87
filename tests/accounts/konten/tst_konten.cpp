#include "fenutest.h"

#include "casefixture.h"

#include "accounts/konten/kontenrahmen.h"
#include "accounts/konten/kontoglobal.h"
#include "interview/fieldcheck.h"
#include "interview/formcatalog.h"

namespace {

void book(CaseFixture& fixture, int number, const DatenTyp& account, double amount)
{
    const QString entry = QStringLiteral("Kont_[M]\\Eur0000_\\Eur0001_{%1}\\").arg(number);
    fixture.set(entry + QStringLiteral("eur1_Konto"), account);
    fixture.set(entry + QStringLiteral("eur1_Betrag"), DatenTyp::amount(amount));
}

// The sums of the accounts that have one, as "category/account=amount".
QStringList sums(const QVector<KategorieMitKonten>& categories)
{
    QStringList shown;
    for (const KategorieMitKonten& category : categories) {
        for (const Konto& account : category.konten) {
            if (!account.betrag.isZero())
                shown.append(QStringLiteral("%1/%2=%3").arg(category.nummer).arg(account.nummer).arg(account.betrag.getText(2, EuroType::Plain)));
        }
    }
    return shown;
}

} // namespace

// The chart of accounts of the profit determination and the case's bookings
// summed per account.
class KontenTest : public QObject
{
    Q_OBJECT

private slots:
    void programChartIsWhole()
    {
        const Kontenrahmen& chart = Kontenrahmen::instance();
        QVERIFY(chart.kategorien().size() > 10);
        for (const Kontenrahmen::Kategorie& category : chart.kategorien()) {
            QVERIFY(!category.konten.isEmpty());
            QCOMPARE(category.einnahmen, category.nummer < 5000);
        }
        QCOMPARE(chart.kategorieOf(4851)->nummer, 5903u);
        QVERIFY(!chart.hasKonto(9999));
    }

    void chartFaults_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("fault");
        QTest::newRow("account before a category") << QByteArray("konto\t1\tA\n") << QStringLiteral("1: Konto vor der ersten Kategorie");
        QTest::newRow("category twice") << QByteArray("kategorie\t4000\tEinnahmen\tA\nkategorie\t4000\tAusgaben\tB\n")
                                        << QStringLiteral("2: Kategorie 4000 doppelt");
        QTest::newRow("account twice") << QByteArray("kategorie\t4000\tEinnahmen\tA\nkonto\t1\tX\nkonto\t1\tY\n")
                                       << QStringLiteral("3: Konto 1 doppelt");
        QTest::newRow("unknown kind") << QByteArray("# ok\n\nkategorie\t4000\tSonstiges\tA\n")
                                      << QStringLiteral("3: Zeile passt nicht zum Format");
        QTest::newRow("no number") << QByteArray("kategorie\tvier\tEinnahmen\tA\n") << QStringLiteral("1: Zeile passt nicht zum Format");
        QTest::newRow("no name") << QByteArray("kategorie\t4000\tEinnahmen\t \n") << QStringLiteral("1: Zeile passt nicht zum Format");
    }
    void chartFaults()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, fault);
        QStringList errors;
        Kontenrahmen::read(text, &errors);
        QCOMPARE(errors, QStringList{fault});
    }

    // Expenses count positive, income negative; a booking on an account the
    // chart does not hold is left out; zero and empty bookings add nothing.
    void bookingsSummedPerAccount()
    {
        CaseFixture fixture;
        book(fixture, 1, DatenTyp(8400u), 1000);
        book(fixture, 2, DatenTyp(8400u), 250.5);
        book(fixture, 3, DatenTyp(4930u), 80);
        book(fixture, 4, DatenTyp(4930u), -30);
        book(fixture, 5, DatenTyp(9999u), 500);
        book(fixture, 6, DatenTyp(4210u), 0);
        book(fixture, 8, DatenTyp(4851u), 1000000000);
        QCOMPARE(GetKontoGlobalExternal(ProjektIndex::activeIndex(), false)->slot().slot(), ProjektIndex::activeIndex().slot());
        QVector<KategorieMitKonten> categories;
        KontoGlobal::getKategorienListe(categories);
        QCOMPARE(categories.size(), Kontenrahmen::instance().kategorien().size());
        QCOMPARE(sums(categories), (QStringList{"4000/8400=-1250.50", "5600/4930=50.00", "5903/4851=1000000000.00"}));

        // No case in the slot: nothing to read, and nothing left over.
        QVERIFY(!GetKontoGlobalExternal(ProjektIndex(9), false));
        KontoGlobal::getKategorienListe(categories);
        QVERIFY(categories.isEmpty());
    }

    // The bookkeeping's settings belong to the case: another case in the
    // slot starts unset, in its own tax year.
    void settingsFollowTheCase()
    {
        {
            CaseFixture fixture;
            fixture.steuer()->setTaxYear(2018);
            KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), true);
            QCOMPARE(accounts->getSteuerjahr(), 2018);
            accounts->setKassenkonto(1000);
            accounts->setKontenplanName(QStringLiteral("SKR 03"));
            QCOMPARE(GetKontoGlobal(ProjektIndex::activeIndex(), false)->getKassenkonto(), 1000);
        }
        CaseFixture other;
        const KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
        QCOMPARE(accounts->getKassenkonto(), 0);
        QVERIFY(accounts->getKontenplanName().isEmpty());
        QCOMPARE(accounts->getSteuerjahr(), other.steuer()->taxYear());
    }

    // The form's account field takes accounts of the chart only.
    void accountFieldChecksTheChart_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("ok");
        QTest::newRow("in the chart") << QStringLiteral("8400") << true;
        QTest::newRow("not in the chart") << QStringLiteral("8401") << false;
        QTest::newRow("no number") << QStringLiteral("Miete") << false;
        QTest::newRow("empty") << QString() << true;
    }
    void accountFieldChecksTheChart()
    {
        QFETCH(QString, entry);
        QFETCH(bool, ok);
        const RecordDef* bookings = FormCatalog::instance().record(QStringLiteral("Kont_[M]\\Eur0000_\\Eur0001_{n}"));
        QVERIFY(bookings);
        const FieldCheck::Result result = FieldCheck::check(*bookings->field(QStringLiteral("eur1_Konto")), entry);
        QCOMPARE(result.ok, ok);
        QCOMPARE(result.hint.isEmpty(), ok);
    }
};

FENU_TEST_MAIN(KontenTest)
#include "tst_konten.moc"
