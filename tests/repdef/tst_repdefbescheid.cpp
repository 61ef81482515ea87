// The report macros of the assessment notices and of the electronic filing.
#include "fenutest.h"

#include "casefixture.h"
#include "noticefixture.h"

#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"
#include "core/params/hortelparameter.h"
#include "core/script/parsestruct.h"
#include "elster/history/kvoabgabedaten.h"
#include "elster/history/prt.h"
#include "elster/notices/losst.h"
#include "gui/links/vnqwebkit.h"
#include "gui/style/vnicons.h"
#include "steuer/assfunc.h"
#include "widgets/style/pictures.h"

#include <QRegularExpression>
#include <QUrl>

using namespace ElsterAPI;

namespace {

QString expand(const QString& text, int deco = parseStruct::DecoPlain, int index = -1)
{
    parseStruct ps(QString(), nullptr, nullptr, deco);
    ps.setSteuerKontext(index);
    return vn_replaceMacroText(text, &ps);
}

const QString kHostile = QStringLiteral("$VAL(set(Aa_[M]\\Aa0001_\\aa1_Vorname,X)), <b>fett</b> (a,b)\\");

void sendWithTicket(Steuer* steuer, const QString& ticket)
{
    kvoAbgabeDaten filed(kvoAbgabeDaten::ElsterVersand, 1);
    filed.setZeitpunkt(QDateTime(QDate(2018, 5, 2), QTime(14, 3)));
    filed.setElsterTelenummer(ticket);
    filed.setDescription(kHostile);
    steuer->Prt()->saveAbgabe(filed);
}

} // namespace

class NoticeMacrosTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        vnParserfunctionFactory::getParserfunctionFactory()->addFunction(QStringLiteral("AssiUserFunc"),
                                                                         new AssiUserParserfunction, 3);
    }
    void cleanup() { FenuTest::resetGlobalState(); }

    void formatNoticeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tax number") << "$FORMATBESCHEIDSTR(0 91/46-218 40573)" << "914621840573";
        QTest::newRow("zeros only") << "[$FORMATBESCHEIDSTR(000)]" << "[]";
        QTest::newRow("no argument") << "[$FORMATBESCHEIDSTR]" << "[]";
    }
    void formatNoticeText()
    {
        QFETCH(QString, text);
        QTEST(expand(text), "expected");
    }

    // Values of the current notice; a missing record or a sub-name "0";
    // index 2 reads the spouse's list.
    void noticeValues()
    {
        CaseFixture fixture;
        QCOMPARE(expand(QStringLiteral("[$GETBESCHEID(0100000004)]")), QStringLiteral("[]"));
        addNotice(fixture.steuer(), 0, {{QStringLiteral("0100000004"), 'B', QVariant(-1234.5)},
                                        {QStringLiteral("0100000002"), 'D', QVariant(QDate(2018, 5, 17))}});
        addNotice(fixture.steuer(), 1, {{QStringLiteral("0100000004"), 'B', QVariant(77.0)}});
        QCOMPARE(expand(QStringLiteral("$GETBESCHEID(0100000004,wert)")), QStringLiteral("-1234.50"));
        QCOMPARE(expand(QStringLiteral("$GETBESCHEID(0100000004)")), QStringLiteral("-1.234,50 €"));
        QCOMPARE(expand(QStringLiteral("$GETBESCHEID(0100000002,datum)")), QStringLiteral("17.05.2018"));
        QCOMPARE(expand(QStringLiteral("$GETBESCHEID(0999999999)")), QStringLiteral("0"));
        QCOMPARE(expand(QStringLiteral("$GETBESCHEID(0100000004,wert,2)")), QStringLiteral("77.00"));
        QCOMPARE(expand(QStringLiteral("$GETBESCHEID(0100000004,wert)"), parseStruct::DecoPlain, 4), QStringLiteral("77.00"));
        KvoPlatformApi::LogCapture log;
        QCOMPARE(expand(QStringLiteral("$GETBESCHEID(0100000004,datum)")), QStringLiteral("-1.234,50 €"));
        QVERIFY(log.contains(QStringLiteral("Bescheidnummer 0100000004 - Wert \"…\" passt nicht zum Format \"double\"")));
        QCOMPARE(expand(QStringLiteral("$GETBESCHEID(0100000004.Teil)")), QStringLiteral("0"));
        QVERIFY(log.contains(QStringLiteral("Bescheidvariable Teil nicht gefunden (RepStrFuncGetBescheid)")));
        QVERIFY(!log.contains(QStringLiteral("wird nicht behandelt")));
    }

    // The explanations (this notice's first), separated by the output form.
    void explanations_data()
    {
        QTest::addColumn<int>("deco");
        QTest::addColumn<QString>("expected");
        QTest::newRow("html") << int(parseStruct::DecoHtml) << "Arbeitsmittel gekuerzt.<br>Vorlaeufig";
        QTest::newRow("rtf after a full stop") << int(parseStruct::DecoRtf) << "Arbeitsmittel gekuerzt.}\\tablerow{\\tab Vorlaeufig";
        QTest::newRow("plain") << int(parseStruct::DecoPlain) << "Arbeitsmittel gekuerzt.\nVorlaeufig";
    }
    void explanations()
    {
        QFETCH(int, deco);
        CaseFixture fixture;
        addNotice(fixture.steuer(), 0, {{QStringLiteral("0100000004"), 'B', QVariant(1.0)}},
                  {QStringLiteral("Arbeitsmittel gekuerzt.")}, {QStringLiteral("Vorlaeufig")});
        QTEST(expand(QStringLiteral("$GETBESCHEIDERLAEUTERUNGEN(,,)"), deco), "expected");
    }

    void rtfSeparatorWithoutFullStop()
    {
        CaseFixture fixture;
        addNotice(fixture.steuer(), 0, {{QStringLiteral("0100000004"), 'B', QVariant(1.0)}}, {QStringLiteral("Eins")},
                  {QStringLiteral("Zwei")});
        QCOMPARE(expand(QStringLiteral("$GETBESCHEIDERLAEUTERUNGEN(,,)"), parseStruct::DecoRtf), QStringLiteral("Eins\\line Zwei"));
    }

    // Columns: fields, combine mode, negate, direction; the expected row.
    void comparisonLine_data()
    {
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("combine");
        QTest::addColumn<QString>("negate");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("expected");
        const QString head = QStringLiteral("<tr><td>Einkommen</td><td class=\"rechts\">");
        const QString mid = QStringLiteral("</td><td class=\"rechts\">1.000 €</td><td class=\"rechts\">");
        QTest::newRow("sum from the second field, favourable")
            << "|0400000001|0400000002" << "" << "" << "true" << head + "1.500 €" + mid + "500 €</td><td>GRUEN</td>";
        QTest::newRow("SUB, unfavourable reversed direction")
            << "0400000001|0400000002" << "SUB" << "" << "false" << head + "1.100 €" + mid + "100 €</td><td>ROT</td>";
        QTest::newRow("first field alone without SUB: nothing")
            << "0400000001" << "" << "" << "true" << head + "0 €" + mid + "-1.000 €</td><td>ROT</td>";
        QTest::newRow("negated, equal, neutral")
            << "|0400000003" << "" << "true" << "true" << head + "-1.000 €</td><td class=\"rechts\">-1.000 €</td><td class=\"rechts\">0 €</td><td>GELB</td>";
    }
    void comparisonLine()
    {
        QFETCH(QString, fields);
        QFETCH(QString, combine);
        QFETCH(QString, negate);
        QFETCH(QString, direction);
        CaseFixture fixture;
        addNotice(fixture.steuer(), 0, {{QStringLiteral("0400000001"), 'B', QVariant(1300.0)},
                                        {QStringLiteral("0400000002"), 'B', QVariant(200.0)},
                                        {QStringLiteral("0400000003"), 'B', QVariant(999.6)}});
        QString line = expand(QStringLiteral("$BESCHEIDPRUEFERLINE(Einkommen,1000,%1,%2,,0,x,y,%3,%4)")
                                  .arg(fields, combine, negate, direction),
                              parseStruct::DecoHtml);
        // The arrow is an image: its key is enough here.
        for (const char* colour : {"GRUEN", "GELB", "ROT"}) {
            if (line.contains(QStringLiteral("STEUERSCH_PFEILE_") + QLatin1String(colour)))
                line.replace(QRegularExpression(QStringLiteral("<td><img[^>]*>|<td>\\$IMAGE\\([^)]*\\)")),
                             QStringLiteral("<td>") + QLatin1String(colour));
        }
        QTEST(line, "expected");
    }

    void comparisonLineAsRtf()
    {
        CaseFixture fixture;
        addNotice(fixture.steuer(), 0, {{QStringLiteral("0400000001"), 'B', QVariant(1500.0)}});
        QCOMPARE(expand(QStringLiteral("$BESCHEIDPRUEFERLINE(Steuer,1000,|0400000001,,auf,2,,,,true)"), parseStruct::DecoRtf),
                 QStringLiteral("Steuer\\tab1.500,00 €\\tab1.000,00 €\\tab500,00 €\\tab\\f0\\fs18\\b\\f4 y \\f0\\b0\\f0\\fs18"));
    }

    void elster_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("log");
        QTest::newRow("unknown field") << "$GET_ERICFELD_MAXLENGTH(99999999)" << "999" << "Feldkennung 99999999 nicht gefunden.";
        QTest::newRow("forms needed") << "$GET_TEXT_ELSTER_SIG_BELEGE_NOTWENDIG(true,true)"
                                      << "<p>Ihre Angaben erfordern zwingend, dass für die Bearbeitung Ihrer Erklärung noch "
                                         "Belege eingereicht werden. Deshalb ist eine Abwahl dieses Punktes nicht möglich. </p>"
                                         "<p><b>Tipp:</b>  In der Checkliste erfahren Sie, welche Belege das Finanzamt benötigt.</p>"
                                      << "";
        QTest::newRow("receipts with link") << "$GET_TEXT_ELSTER_SIG_BELEGE_NOTWENDIG(true,false,http://x)"
                                            << "<p>Mit dieser Einstellung teilen Sie der Finanzverwaltung mit, dass Sie keine "
                                               "zusätzlichen Belege zur Bearbeitung Ihrer Steuererklärung nachreichen.</p><p>"
                                               "<b>Achtung</b><br> Für einige der Belege besteht eine gesetzliche Vorlagepflicht."
                                               "<br>Sie können anhand unserer Checkliste prüfen, welche Belege beim Finanzamt "
                                               "eingereicht werden müssen.</p>"
                                            << "";
        QTest::newRow("neither") << "[$GET_TEXT_ELSTER_SIG_BELEGE_NOTWENDIG(0,false)]" << "[]" << "";
        QTest::newRow("one value") << "[$GET_TEXT_ELSTER_SIG_BELEGE_NOTWENDIG(true)]" << "[]" << "erwartet 3 Paramter";
        QTest::newRow("empty second") << "[$GET_TEXT_ELSTER_SIG_BELEGE_NOTWENDIG(true,,x)]" << "[]" << "erwartet 3 Paramter";
        QTest::newRow("ticket: short first") << "$LAST_ELSTERABGABE_PROPERTY(Mann, ElsterTelenummer)" << "abc" << "";
        QTest::newRow("owner trimmed, time") << "$LAST_ELSTERABGABE_PROPERTY( Mann ,Vorgangstyp)" << "1" << "";
        QTest::newRow("spouse never sent") << "[$LAST_ELSTERABGABE_PROPERTY(Frau,ElsterTelenummer)]" << "[]" << "";
        QTest::newRow("bad owner") << "[$LAST_ELSTERABGABE_PROPERTY(Kind,Id)]" << "[]" << "Im 1 Paramter muss eine String";
        QTest::newRow("unknown property") << "[$LAST_ELSTERABGABE_PROPERTY(Mann,Gibts)]" << "[]"
                                          << "PropertyGibts nicht in kvoAbgabeDaten gefunden.";
        QTest::newRow("three values") << "[$LAST_ELSTERABGABE_PROPERTY(Mann,Id,x)]" << "[]" << "erwartet 2 Paramter";
    }
    void elster()
    {
        QFETCH(QString, text);
        QFETCH(QString, log);
        CaseFixture fixture;
        sendWithTicket(fixture.steuer(), QStringLiteral("abc|T0123"));
        KvoPlatformApi::LogCapture capture;
        QTEST(expand(text), "expected");
        if (!log.isEmpty())
            QVERIFY2(capture.contains(log), qPrintable(capture.lines().join(QLatin1Char('\n'))));
        QVERIFY(!capture.contains(QStringLiteral("wird nicht behandelt")));
    }

    void ticketWithLongFirstPart()
    {
        CaseFixture fixture;
        sendWithTicket(fixture.steuer(), QStringLiteral("abcd|T0123"));
        QCOMPARE(expand(QStringLiteral("$LAST_ELSTERABGABE_PROPERTY(Beide,ElsterTelenummer)")), QStringLiteral("T0123"));
    }

    // Values of the notice and the filing are shown as written in every
    // output form; they change nothing in the case and stay out of the log.
    void hostileValuesStayText_data()
    {
        QTest::addColumn<int>("deco");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString plain = kHostile;
        const QString html = QStringLiteral("$VAL(set(Aa_[M]\\Aa0001_\\aa1_Vorname,X)), &lt;b&gt;fett&lt;/b&gt; (a,b)\\");
        QTest::newRow("record, plain") << int(parseStruct::DecoPlain) << "$GETBESCHEID(0999000001,wert)" << plain;
        QTest::newRow("record, html") << int(parseStruct::DecoHtml) << "$GETBESCHEID(0999000001)" << html;
        QTest::newRow("explanations, plain") << int(parseStruct::DecoPlain) << "$GETBESCHEIDERLAEUTERUNGEN" << plain + "\n" + plain;
        QTest::newRow("explanations, html") << int(parseStruct::DecoHtml) << "$GETBESCHEIDERLAEUTERUNGEN" << html + "<br>" + html;
        QTest::newRow("filing, plain") << int(parseStruct::DecoPlain) << "$LAST_ELSTERABGABE_PROPERTY(Mann,Description)" << plain;
    }
    void hostileValuesStayText()
    {
        QFETCH(int, deco);
        QFETCH(QString, text);
        CaseFixture fixture;
        addNotice(fixture.steuer(), 0, {{QStringLiteral("0999000001"), 'T', QVariant(kHostile)}}, {kHostile}, {kHostile});
        sendWithTicket(fixture.steuer(), QStringLiteral("abc"));
        KvoPlatformApi::LogCapture log;
        QTEST(expand(text, deco), "expected");
        QVERIFY(fixture.value(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname")).toQString().isEmpty());
        QVERIFY(!log.contains(QStringLiteral("fett")));
    }

    void rtfEscapesHostileExplanations()
    {
        CaseFixture fixture;
        addNotice(fixture.steuer(), 0, {{QStringLiteral("0100000004"), 'B', QVariant(1.0)}}, {QStringLiteral("{\\b x}")});
        const QString rtf = expand(QStringLiteral("$GETBESCHEIDERLAEUTERUNGEN"), parseStruct::DecoRtf);
        QVERIFY2(!rtf.contains(QStringLiteral("{\\b")), qPrintable(rtf));
    }
    // Columns: edition, argument, key.
    void navigationIcons_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("512, client management") << "NV_MV_EST" << "512" << "ICON_EINNAHMEUEBERSCHUSSRECHNUNG[n_s24]";
        QTest::newRow("512, NV") << "NV_EST" << "512" << "ICON_EINNAHMEUEBERSCHUSSRECHNUNG";
        QTest::newRow("1, other") << "HQ_STD" << "1" << "ICON_EINKOMMENSTEUERERKLAERUNG[n_s24]";
        QTest::newRow("unknown mode, NV") << "NV_EST" << "3" << "ICON_STEUERN";
        QTest::newRow("no number") << "NV_EST" << "0x80" << "ICON_STEUERN[n_s24]";
        QTest::newRow("negative") << "HQ_STD" << "-1" << "ICON_STEUERN[n_s24]";
        QTest::newRow("small image") << "HQ_STD" << "" << "vnfile:///sm_steuer.png";
        QTest::newRow("small image flagged") << "HQ_STD" << "sm_x.png,1" << "_sm_x.png";
        QTest::newRow("small image, JEV") << "NV_X_JEV" << "a.png,0" << "vnfile:///_sm_jev.png";
        QTest::newRow("small image, JEV flagged") << "NV_X_JEV" << "a.png,1" << "_sm_jev_24.png";
    }
    void navigationIcons()
    {
        QFETCH(QString, edition);
        QFETCH(QString, args);
        QFETCH(QString, expected);
        HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-progid=") + edition});
        const QString macro = expected.contains(QLatin1String("sm_")) ? QStringLiteral("$GETNUVSMNAVIIMAGE") : QStringLiteral("$GETNAVIGATIONICON");
        QCOMPARE(expand(args.isEmpty() ? macro : macro + QLatin1Char('(') + args + QLatin1Char(')')), expected);
        HortelParameter::init({QStringLiteral("fenu")});
    }

    // Every key the mode icons give has its picture.
    void everyModeIconHasAPicture()
    {
        for (const char* edition : {"NV_MV_EST", "HQ_STD"}) {
            HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-progid=") + QLatin1String(edition)});
            for (quint64 mode : {0x1, 0x2, 0x8, 0x80, 0x100, 0x200, 0x4000, 0x10000, 0x20000, 0x80000, 0x100000, 0x4000000, 0x3}) {
                const QString key = expand(QStringLiteral("$GETNAVIGATIONICON(%1)").arg(mode));
                QVERIFY2(vn_hasIconKey(key), qPrintable(key));
            }
        }
        HortelParameter::init({QStringLiteral("fenu")});
        for (const char* image : {"STEUERSCH_PFEILE_GRUEN", "STEUERSCH_PFEILE_GELB", "STEUERSCH_PFEILE_ROT"})
            QVERIFY(QFile::exists(QStringLiteral(":/icons/") + QLatin1String(image) + QStringLiteral(".svg")));
    }

    // The start page's small pictures resolve in labels and in our pages;
    // the flagged names are pictures of the same folder.
    void smallNavigationPicturesResolve()
    {
        for (const char* edition : {"HQ_STD", "NV_X_JEV"}) {
            HortelParameter::init({QStringLiteral("fenu"), QStringLiteral("-progid=") + QLatin1String(edition)});
            const QString link = expand(QStringLiteral("$GETNUVSMNAVIIMAGE"));
            const QString label = KVO::resolveImageLinks(QStringLiteral("<img src=\"%1\">").arg(link));
            QVERIFY2(label.contains(QStringLiteral("\":/icons/")), qPrintable(label));
            QVERIFY(QFile::exists(VNQWebKit::resourceOf(QUrl(link))));
            const QString flagged = expand(QStringLiteral("$GETNUVSMNAVIIMAGE(sm_steuer.png,1)"));
            QVERIFY2(QFile::exists(QStringLiteral(":/icons/") + flagged), qPrintable(flagged));
        }
        HortelParameter::init({QStringLiteral("fenu")});
        QCOMPARE(KVO::resolveImageLinks(QStringLiteral("vnfile:///fehlt.png vnfile:///../x.png")),
                 QStringLiteral("vnfile:///fehlt.png vnfile:///../x.png"));
        QVERIFY(VNQWebKit::resourceOf(QUrl(QStringLiteral("vnfile:///steuerberechnung.html"))).startsWith(QStringLiteral(":/pages/")));
    }
};

FENU_TEST_MAIN(NoticeMacrosTest)
#include "tst_repdefbescheid.moc"
