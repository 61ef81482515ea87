#include "core/data/datentyp.h"
#include "fenutest.h"

#include "casefixture.h"

#include "accounts/eur/eurmodule.h"
#include "accounts/konten/auswertung.h"
#include "accounts/konten/jahresabschluss.h"
#include "accounts/konten/journal.h"
#include "accounts/konten/kassenbuch.h"
#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontotext.h"
#include "accounts/konten/rechnungen.h"
#include "accounts/konten/vorlagen.h"
#include "core/global/globalinst.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "ztools/zapp/zapph/vncommandid.h"

namespace {

KontoGlobal* accounts()
{
    return GetKontoGlobal(ProjektIndex::activeIndex(), false);
}

KontoDB& db()
{
    return *accounts()->GetDBConnectKonto_Ptr();
}

QDate day(int month, int dayOfMonth)
{
    return QDate(2017, month, dayOfMonth);
}

qint64 book(unsigned konto, unsigned gegenkonto, double amount, int key, const QDate& date)
{
    return Journal(*accounts()).buchen(
        BuchungsEingabe::einfach(date, {}, QStringLiteral("Test"), konto, gegenkonto, EuroType(amount), key), nullptr);
}

int count(const QString& sql)
{
    return db().value(sql).toInt();
}

// Ticks every template offered and shows no window.
class TickAll : public EurModule
{
public:
    QList<qint64> chooseDueTemplates(const QList<qint64>& ids, const QStringList&) override { return ids; }
    void showReminders() override {}
};

// A case of 2017 with its bookkeeping set up, the windows replaced.
class Bookkeeping
{
public:
    Bookkeeping()
    {
        m_case.steuer()->setTaxYear(2017);
        accounts()->bookkeeping();
        m_before = EurModule::install(&m_module);
    }
    ~Bookkeeping()
    {
        EurModule::install(m_before);
        KontoText::setHeute(QDate());
    }

private:
    CaseFixture m_case;
    TickAll m_module;
    EurModule* m_before = nullptr;
};

} // namespace

// The bookkeeping's runs over time: recurring bookings and reminders, the
// cash book, the takeover into the forms and the year-end closing.
class KontenAblaufTest : public QObject
{
    Q_OBJECT

private slots:
    // A monthly template is due on each month's day up to today; days on or
    // before the lock are offered but never posted; after a load nothing is
    // posted, one hint names what is due; reminders are added once.
    void recurringBookingsAndReminders()
    {
        const Bookkeeping bookkeeping;
        KontoText::setHeute(day(4, 20));
        QSqlQuery query = db().query();
        QVERIFY(db().exec(query, QStringLiteral("INSERT INTO eurBuchungsvorlage VALUES (1, 'Miete', 4210, 1200, 35000, 0, "
                                                "'Miete Atelier', 1, '2017-01-15', '', 1)")));
        QVERIFY(db().exec(query, QStringLiteral("INSERT INTO eurBuchungsvorlage VALUES (2, 'Versicherung', 4360, 1200, 12000, "
                                                "0, 'Haftpflicht', 3, '2017-02-01', '', 2)")));
        QVERIFY(db().exec(query, QStringLiteral("INSERT INTO eurBuchungsvorlage VALUES (3, 'Porto', 4900, 1000, 1000, 0, "
                                                "'Porto', 0, '', '', 0)")));
        accounts()->setFestgeschriebenBis(day(2, 28));

        const QVector<Vorlagen::Faelligkeit> due = Vorlagen(*accounts()).faellig(day(4, 20), Vorlagen::Buchen);
        QCOMPARE(due.size(), 4);
        QCOMPARE(due.first().datum, day(1, 15));
        QCOMPARE(due.last().datum, day(4, 15));
        QVERIFY(due.at(1).festgeschrieben && !due.at(2).festgeschrieben);

        {
            KvoServices::ScriptedUserInteraction script;
            QCOMPARE(accounts()->regelmaessigBuchen(0, 0), 0);
            QCOMPARE(script.transcript().size(), 1);
            QVERIFY2(script.last().text.contains(QStringLiteral("4 regelmäßige Buchungen und eine Erinnerung")),
                     qPrintable(script.last().text));
        }
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM eurVerbucht")), 0);

        KvoServices::ScriptedUserInteraction script;
        QCOMPARE(accounts()->regelmaessigBuchen(2, 1), 2);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM eurVerbucht WHERE Buchungsdatum <= '2017-02-28'")), 0);
        QCOMPARE(Auswertung(db(), 2017).salden().value(4210), EuroType(700.0));
        QCOMPARE(accounts()->regelmaessigBuchen(2, 1), 0);

        QCOMPARE(accounts()->regelmaessigBuchen(1, 1), 1);
        QCOMPARE(accounts()->regelmaessigBuchen(1, 1), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM eurErinnerung WHERE Art = 1 AND BezugID = 2")), 1);
    }

    // Cash bookings come in once by their document numbers and go out as
    // the same bookings; a file cut short or of another kind is refused with
    // its lines named; the closing takes only the book's balance and locks
    // up to its day.
    void cashBookRoundTripAndClosing()
    {
        const Bookkeeping bookkeeping;
        accounts()->setKassenkonto(1000);
        const QByteArray in = "<kassenbuch format=\"1\" jahr=\"2017\">\n"
                              "  <buchungen von=\"2017-01-01\" bis=\"2017-03-31\">\n"
                              "    <buchung beleg=\"K-1\" datum=\"2017-01-05\" richtung=\"einnahme\" konto=\"8120\" "
                              "betrag=\"500.00\" steuerschluessel=\"0\" text=\"Barverkauf\"/>\n"
                              "    <buchung beleg=\"K-2\" datum=\"2017-01-10\" richtung=\"ausgabe\" konto=\"4930\" "
                              "betrag=\"119.00\" steuerschluessel=\"9\" text=\"Bürobedarf\"/>\n"
                              "    <buchung beleg=\"K-3\" datum=\"2017-03-01\" richtung=\"ausgabe\" konto=\"4930\" "
                              "betrag=\"50.00\" steuerschluessel=\"9\" text=\"Porto\"/>\n"
                              "  </buchungen>\n"
                              "</kassenbuch>\n";
        Kassenbuch cash(*accounts());
        Kassenbuch::Datei file;
        QStringList faults;
        QVERIFY2(Kassenbuch::lesen(in, &file, &faults), qPrintable(faults.join(QLatin1Char('\n'))));
        int added = -1;
        int skipped = -1;
        QVERIFY(cash.buchungenUebernehmen(file, &added, &skipped, &faults));
        QCOMPARE(added, 3);
        QVERIFY(cash.buchungenUebernehmen(file, &added, &skipped, &faults));
        QCOMPARE(added, 0);
        QCOMPARE(skipped, 3);

        const QByteArray out = cash.schreiben(true, QDate(), QDate());
        Kassenbuch::Datei back;
        QVERIFY2(Kassenbuch::lesen(out, &back, &faults), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(back.hatStammdaten);
        QCOMPARE(back.kassenkonto, 1000u);
        QCOMPARE(back.buchungen.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(back.buchungen.at(i).beleg, file.buchungen.at(i).beleg);
            QCOMPARE(back.buchungen.at(i).betrag, file.buchungen.at(i).betrag);
            QCOMPARE(back.buchungen.at(i).konto, file.buchungen.at(i).konto);
            QCOMPARE(back.buchungen.at(i).einnahme, file.buchungen.at(i).einnahme);
            QCOMPARE(back.buchungen.at(i).steuerschluessel, file.buchungen.at(i).steuerschluessel);
        }

        for (const QByteArray& broken : {out.left(out.size() / 2), QByteArray("<kasse format=\"1\"/>"),
                                         QByteArray(out).replace("format=\"1\"", "format=\"9\"")}) {
            faults.clear();
            QVERIFY(!Kassenbuch::lesen(broken, &file, &faults));
            QVERIFY(!faults.isEmpty());
            QVERIFY2(faults.first().startsWith(QStringLiteral("Zeile ")), qPrintable(faults.first()));
        }

        QDate negative;
        QCOMPARE(cash.bestand(day(1, 31), &negative), EuroType(381.0));
        QVERIFY(!negative.isValid());
        QString reason;
        QVERIFY(!cash.abschliessen(day(1, 31), EuroType(380.0), &reason));
        QVERIFY2(reason.contains(QStringLiteral("381,00")), qPrintable(reason));
        QVERIFY(!accounts()->getFestgeschriebenBis(nullptr).isValid());
        QVERIFY2(cash.abschliessen(day(1, 31), EuroType(381.0), &reason), qPrintable(reason));
        QCOMPARE(accounts()->getFestgeschriebenBis(nullptr), day(1, 31));
    }

    // A new invoice and a cash closing each mark the change the scripts ask
    // for (isKassenbuchRechnungsbuchChanged); a case made or loaded starts
    // unchanged, and a refused invoice changes nothing.
    void cashBookAndInvoicesMarkTheirChange()
    {
        Rechnungen::Rechnung invoice;
        invoice.nummer = QStringLiteral("R-1");
        invoice.kunde = QStringLiteral("Atelier Kern");
        invoice.datum = day(2, 1);
        invoice.betrag = EuroType(119.0);
        invoice.konto = 8400;
        QString fault;
        {
            const Bookkeeping bookkeeping;
            QVERIFY(!GetGlobal()->isKassenbuchRechnungsbuchChanged());
            QVERIFY2(Rechnungen(*accounts()).anlegen({invoice}, &fault), qPrintable(fault));
            QVERIFY(GetGlobal()->isKassenbuchRechnungsbuchChanged());
        }
        const Bookkeeping another;
        QVERIFY(!GetGlobal()->isKassenbuchRechnungsbuchChanged());
        QVERIFY(!Rechnungen(*accounts()).anlegen({invoice, invoice}, &fault));
        QVERIFY(!GetGlobal()->isKassenbuchRechnungsbuchChanged());
        accounts()->setKassenkonto(1000);
        QVERIFY(book(1000, 8400, 100.0, 0, day(1, 10)) != 0);
        QVERIFY2(Kassenbuch(*accounts()).abschliessen(day(1, 31), EuroType(100.0), &fault), qPrintable(fault));
        QVERIFY(GetGlobal()->isKassenbuchRechnungsbuchChanged());
    }

    // Each takeover answers the number of values it wrote with content.
    void takeoverCountsPerForm_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("written");
        QTest::newRow("Anlage EÜR") << int(CommandId::TakeOverIntoProfitForm) << "Kont_[M]\\Euer0001_\\euer_Gewinn"
                                     << "752" << 8;
        QTest::newRow("VAT return") << int(CommandId::TakeOverIntoVatReturn) << "Ust_[M]\\ust_Umsatz19" << "1000" << 2;
        QTest::newRow("trade tax") << int(CommandId::TakeOverIntoTradeTaxReturn) << "Gst_[M]\\gst_Gewinn" << "752" << 1;
        QTest::newRow("no form") << 1250 << QString() << QString() << -1;
    }

    void takeoverCountsPerForm()
    {
        QFETCH(int, id);
        QFETCH(QString, path);
        QFETCH(QString, value);
        QFETCH(int, written);
        const Bookkeeping bookkeeping;
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        book(1200, 8400, 1190.0, 3, day(1, 10));
        book(4930, 1200, 238.0, 9, day(2, 20));
        book(4210, 1200, 200.0, 0, day(3, 1));
        QCOMPARE(steuer->Kont()->UebernahmeUstGst(id, 1, false), written);
        if (!path.isEmpty())
            QCOMPARE(steuer->getValue(path).toStorageText(), value);
    }

    // The year-end closing of all six steps books, locks the 31 December and
    // closes the year; a booking of the year is refused then, and a change of
    // an earlier one is a reversal.
    void yearEndClosingLocksTheYear()
    {
        const Bookkeeping bookkeeping;
        const qint64 may = book(4930, 1200, 119.0, 9, day(5, 10));
        QVERIFY(may != 0);
        Jahresabschluss closing(*accounts());
        QString reason;
        QVERIFY2(closing.ausfuehren(Jahresabschluss::AlleSchritte, &reason), qPrintable(reason));
        QCOMPARE(closing.erledigteSchritte(), int(Jahresabschluss::AlleSchritte));
        QCOMPARE(accounts()->getFestgeschriebenBis(nullptr), day(12, 31));
        QCOMPARE(accounts()->getJahresabschluss(), 1);
        QCOMPARE(book(4930, 1200, 10.0, 9, day(6, 30)), 0);
        // Run again, nothing is done twice.
        const int bookings = count(QStringLiteral("SELECT COUNT(*) FROM eurVerbucht"));
        QVERIFY(closing.ausfuehren(Jahresabschluss::AlleSchritte, &reason));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM eurVerbucht")), bookings);
    }
};

FENU_TEST_MAIN(KontenAblaufTest)
#include "tst_kontenablauf.moc"
