/*
 * Checks the German tax helpers with fixed cases: converting tax numbers between the paper
 * spelling and the 13-digit Elster form, the deadline for objecting to a notice, the holiday table
 * behind it, and the search for a tax office. A federal state is passed as a number throughout,
 * and 17 serves as a state that does not exist. The deadline rests on the holiday table, because
 * both the delivery day and the end of the month move to the next working day.
 */
#include "fenutest.h"

#include "core/tax/feiertage.h"
#include "core/tax/finanzamt.h"
#include "core/tax/steuernummer.h"

class TestTax : public QObject
{
    Q_OBJECT

private slots:
    // The Elster form is the state's prefix, the office digits, a 0 and the rest: 146/218/40573 in
    // state 9 becomes 9, 146, 0, 218, 40573. The separators on paper differ by state and must come
    // back exactly.
    void taxNumbersBothWays_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<QString>("elster");
        QTest::newRow("Bayern, the sample case") << 9 << "146/218/40573" << "9146021840573";
        QTest::newRow("Baden-Württemberg") << 8 << "93815/08152" << "2893081508152";
        QTest::newRow("Nordrhein-Westfalen") << 5 << "133/8150/8159" << "5133081508159";
        // The office is written 013 on paper, but only 13 goes into the Elster form behind the
        // prefix 26. The way back has to restore the zero.
        QTest::newRow("Hessen, leading zero") << 6 << "013 815 08153" << "2613081508153";
        QTest::newRow("Rheinland-Pfalz") << 7 << "22/815/0815/4" << "2722081508154";
        QTest::newRow("Sachsen-Anhalt") << 15 << "101/815/08154" << "3101081508154";
    }
    // Converts there and back and compares both with the row, so a digit lost in one direction
    // shows up in the other.
    void taxNumbersBothWays()
    {
        QFETCH(int, state);
        QFETCH(QString, paper);
        QFETCH(QString, elster);
        QString converted;
        QVERIFY(KVO_Steuernummer::getElsterSteuernummerFromPapierSteuernummer(paper, state, converted));
        QCOMPARE(converted, elster);
        QString back;
        QVERIFY(KVO_Steuernummer::getPapierSteuernummerFromElsterSteuernummer(elster, back));
        QCOMPARE(back, paper);
        QCOMPARE(KVO_Steuernummer::getBundeslandFromElsterSteuernummer(elster), state);
        // Written without separators.
        QVERIFY(KVO_Steuernummer::getElsterSteuernummerFromPapierSteuernummer(
            QString(paper).remove(QLatin1Char('/')).remove(QLatin1Char(' ')), state, converted));
        QCOMPARE(converted, elster);
        // A notice's number against the one filed under.
        QVERIFY(KVO_Steuernummer::isSameNumber(paper, elster));
        QVERIFY(KVO_Steuernummer::isSameNumber(elster, elster));
        QString otherOffice = elster;
        // Index 3 falls within the office digits for prefixes of one digit and of two. A 1 there
        // becomes 2, as in 3101..., and anything else becomes 1, so the number always changes.
        otherOffice[3] = otherOffice.at(3) == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
        QVERIFY(!KVO_Steuernummer::isSameNumber(paper, otherOffice));
    }

    // Each number breaks one rule of the Elster form: the 0 in fifth place, the prefix, the length
    // of 13, or digits only.
    void unknownTaxNumbersAreRefused_data()
    {
        QTest::addColumn<QString>("elster");
        QTest::newRow("fifth digit not 0 (the sample's old number)") << "9146218040573";
        QTest::newRow("no state's prefix") << "6146021840573";
        QTest::newRow("too short") << "914602184057";
        QTest::newRow("letters") << "91460218405x3";
    }
    void unknownTaxNumbersAreRefused()
    {
        QFETCH(QString, elster);
        // Filled beforehand to show that a refusal leaves the output untouched.
        QString paper = QStringLiteral("unchanged");
        QVERIFY(!KVO_Steuernummer::getPapierSteuernummerFromElsterSteuernummer(elster, paper));
        QCOMPARE(paper, QStringLiteral("unchanged"));
        QString converted;
        // The number itself is valid for Bavaria; only the state is unknown.
        QVERIFY(!KVO_Steuernummer::getElsterSteuernummerFromPapierSteuernummer(QStringLiteral("146/218/40573"), 17,
                                                                              converted));
        // One digit short of the eleven that a Bavarian number has.
        QVERIFY(!KVO_Steuernummer::getElsterSteuernummerFromPapierSteuernummer(QStringLiteral("146/218/4057"), 9,
                                                                              converted));
        QVERIFY(converted.isEmpty());
    }

    // The notice counts as delivered three days after its date, or on the next working day. One
    // month is added, and the end moves to a working day again. Bavaria in 2017: 28.10. plus three
    // is Reformation Day, 1.11. is All Saints, so delivery is 2.11.; 2.12. is a Saturday, which
    // makes it Monday 4.12.
    void objectionDeadline_data()
    {
        QTest::addColumn<QDate>("notice");
        QTest::addColumn<int>("state");
        QTest::addColumn<QDate>("deadline");
        // Delivery on Saturday 31.03.2018, moved over Easter to Tuesday 03.04.
        QTest::newRow("Easter") << QDate(2018, 3, 28) << 9 << QDate(2018, 5, 3);
        // The month ends on All Saints' Day, a holiday in Bavaria only.
        QTest::newRow("All Saints, Bavaria") << QDate(2018, 9, 28) << 9 << QDate(2018, 11, 2);
        QTest::newRow("All Saints, Hesse") << QDate(2018, 9, 28) << 6 << QDate(2018, 11, 1);
        // Delivery on 31 January: the month ends on the last day of February.
        QTest::newRow("31 January") << QDate(2018, 1, 28) << 9 << QDate(2018, 2, 28);
        // Reformation Day 2017 in every state, from 2018 in the north too.
        QTest::newRow("Reformation Day 2017, Bavaria") << QDate(2017, 10, 28) << 9 << QDate(2017, 12, 4);
        QTest::newRow("Reformation Day 2017, Hesse") << QDate(2017, 10, 28) << 6 << QDate(2017, 12, 1);
        QTest::newRow("Reformation Day 2018, Hamburg") << QDate(2018, 10, 28) << 2 << QDate(2018, 12, 3);
        // Delivery on 31.10. is a working day here. November has no 31st, so the month ends on the
        // 30th.
        QTest::newRow("Reformation Day 2018, Bavaria") << QDate(2018, 10, 28) << 9 << QDate(2018, 11, 30);
        // Delivery on Friday 8.2. leads to 8.3., a holiday in Berlin. The weekend follows, so the
        // deadline is Monday 11.3.; Hamburg keeps the 8th.
        QTest::newRow("Women's Day 2019, Berlin") << QDate(2019, 2, 5) << 11 << QDate(2019, 3, 11);
        QTest::newRow("Women's Day 2019, Hamburg") << QDate(2019, 2, 5) << 2 << QDate(2019, 3, 8);
        QTest::newRow("Children's Day 2019, Thuringia") << QDate(2019, 8, 17) << 16 << QDate(2019, 9, 23);
        QTest::newRow("Children's Day 2019, Saxony") << QDate(2019, 8, 17) << 14 << QDate(2019, 9, 20);
        // Without a valid date or a known state the answer is a null date, not a guess.
        QTest::newRow("no notice date") << QDate() << 9 << QDate();
        QTest::newRow("no state") << QDate(2018, 3, 28) << 17 << QDate();
    }
    void objectionDeadline()
    {
        QFETCH(QDate, notice);
        QFETCH(int, state);
        QFETCH(QDate, deadline);
        QCOMPARE(BescheidFristablauf(notice, state), deadline);
    }

    void holidayTableReadsStatesAndRefusesBadLines()
    {
        // A line holds date, states and name, separated by tabs, and # starts a comment. The lines
        // with month 13 and with the unknown state XX are dropped, while the good line before them
        // stays.
        const Feiertage table = Feiertage::fromText(QStringLiteral("# x\n2018-11-01\tBY,BW\tAllerheiligen\n"
                                                                   "2018-13-01\tBY\tkaputt\n2018-11-02\tXX\tkaputt\n"));
        QVERIFY(table.isFeiertag(QDate(2018, 11, 1), 9));
        QVERIFY(!table.isFeiertag(QDate(2018, 11, 1), 6));
        QVERIFY(!table.isFeiertag(QDate(2018, 11, 2), 9));
        // A Saturday without an entry in the table: weekends are no working days on their own
        // account.
        QVERIFY(!table.isWerktag(QDate(2018, 11, 3), 6));
        QVERIFY(table.kenntJahr(2018));
        // A year without entries is reported as unknown, so a caller can tell missing data from a
        // year without holidays.
        QVERIFY(!table.kenntJahr(2021));
        // Uses the built-in table: 22.12.2018 is a Saturday, and Monday the 24th is not a holiday
        // there.
        QCOMPARE(Feiertage::instance().naechsterWerktag(QDate(2018, 12, 22), 9), QDate(2018, 12, 24));
    }

    // The office digits in the number win over the state passed along: 9146... gives state 9
    // although 6 was asked for. Only when the digits are unknown, as in 9999..., does the passed
    // state decide.
    void taxOfficeByDigitsElseByState()
    {
        const FinanzamtInfo byDigits = FinanzamtInfo::find(QStringLiteral("9146021840573"), 6);
        QCOMPARE(byDigits.bundesland, 9);
        // The top-level domain .invalid is reserved and never resolves, so no mail can reach a
        // real office.
        QVERIFY(byDigits.email.endsWith(QStringLiteral(".invalid")));
        QCOMPARE(FinanzamtInfo::find(QStringLiteral("9999021840573"), 6).bundesland, 6);
        // Neither digits nor a valid state: the result is empty.
        QVERIFY(FinanzamtInfo::find(QString(), 17).isEmpty());
        QCOMPARE(FinanzamtInfo::all().size(), 16);
    }
};

FENU_TEST_MAIN(TestTax)
#include "tst_tax.moc"
