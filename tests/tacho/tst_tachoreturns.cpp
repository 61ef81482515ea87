#include "fenutest.h"

#include "casefixture.h"
#include "tachofixture.h"

#include "base/log/vnlog.h"
#include "core/data/tabliste.h"
#include "interview/formcatalog.h"
#include "services/tacho/core/tachogstdata.h"
#include "services/tacho/core/tachoustdata.h"

#include <memory>

using namespace TachoTest;

namespace {

DatenTyp euro(double amount)
{
    return DatenTyp::amount(amount);
}

QString nowrapBold(const QString& text)
{
    return QStringLiteral("<span style=\"whitespace-nowrap\">$SEMIBOLD_ON()%1$SEMIBOLD_OFF()</span>").arg(text);
}

// The page of the VAT ("Ust_") or trade-tax meter over this definition.
QString page(const QString& meter, const QByteArray& blocks)
{
    DefinitionFolder folder;
    const bool vat = meter == QLatin1String("Ust_");
    folder.write(vat ? QStringLiteral("TACHOUSTDATA") : QStringLiteral("TACHOGSTDATA"), definition(blocks));
    std::unique_ptr<KVO::TachoData> data;
    if (vat)
        data = std::make_unique<KVO::TachoUstData>();
    else
        data = std::make_unique<KVO::TachoGstData>();
    return data->toXML();
}

QByteArray lines(const QByteArray& content)
{
    return "<tachoblock hairline=\"false\"><tacholines>" + content + "</tacholines></tachoblock>";
}

QByteArray line(const QByteArray& caption, const QByteArray& variable, const QByteArray& attributes)
{
    return "<tacholine " + attributes + "><text>" + caption + "</text><variable>" + variable + "</variable></tacholine>";
}

using Values = QList<QPair<QString, DatenTyp>>;

} // namespace

Q_DECLARE_METATYPE(Values)

// The VAT and trade-tax meters over the return's record of the case.
class TachoReturnsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(!FormCatalog::instance().isEmpty()); }

    // The result row: a hairline without separator, then the wording and
    // the amount.
    void resultRow_data()
    {
        QTest::addColumn<QString>("meter");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QString>("wording");
        QTest::addColumn<QString>("amount");
        QTest::newRow("VAT 0") << "Ust_" << Values{{"ust_Saldo", euro(0)}} << "Erstattung" << "0,00 €";
        QTest::newRow("VAT -250") << "Ust_" << Values{{"ust_Saldo", euro(-250)}} << "Erstattung" << "250,00 €";
        QTest::newRow("VAT +250") << "Ust_" << Values{{"ust_Saldo", euro(250)}} << "Nachzahlung" << "250,00 €";
        QTest::newRow("trade tax, equal amounts")
            << "Gst_" << Values{{"gst_Gewerbesteuer", euro(500)}, {"gst_Vorauszahlungen", euro(500)}, {"gst_Unterschied", euro(-30)}}
            << "Erstattung" << "-30,00 €";
        QTest::newRow("trade tax due")
            << "Gst_" << Values{{"gst_Gewerbesteuer", euro(4970)}, {"gst_Vorauszahlungen", euro(1000)}, {"gst_Unterschied", euro(3970)}}
            << "Nachzahlung" << "3.970,00 €";
    }
    void resultRow()
    {
        QFETCH(QString, meter);
        QFETCH(Values, values);
        QFETCH(QString, wording);
        QFETCH(QString, amount);
        CaseFixture fixture;
        for (const auto& value : values)
            fixture.set(meter + QStringLiteral("[M]\\") + value.first, value.second);
        const QStringList elements = pageElements(page(meter, QByteArray()));
        QCOMPARE(elements, (QStringList{QStringLiteral("hairline0@0,0+3"),
                                        QStringLiteral("label_erg_text@1,0+2=$SEMIBOLD_ON()%1$SEMIBOLD_OFF()").arg(wording),
                                        QStringLiteral("label_erg_aktuell@1,2=") + nowrapBold(amount)}));
    }

    // Table cells, percentages and texts from the case.
    void valueRows()
    {
        CaseFixture fixture;
        const QString markup = QStringLiteral("<b>$TR(Planspielmodus)]]></b>");
        fixture.set(QStringLiteral("Ust_[M]\\ust_Umsaetze"),
                    DatenTyp::table(TabListeSum({Zeile({DatenTyp(markup), euro(100)}), Zeile({euro(1000), euro(70)})})));
        fixture.set(QStringLiteral("Ust_[M]\\ust_Satz"), DatenTyp(7.5));
        fixture.set(QStringLiteral("Ust_[M]\\ust_Notiz"), DatenTyp(markup));
        KvoPlatformApi::LogCapture log;
        const QString xml = page(QStringLiteral("Ust_"),
                                 lines(line("Summe", "ust_Umsaetze,-1,1", "type=\"sumline\" tableValue=\"true\" zweiNachkommastellen=\"true\"")
                                       + line("Zeile 1", "ust_Umsaetze,1,0", "tableValue=\"true\"")
                                       + line("Außerhalb", "ust_Umsaetze,2,1", "tableValue=\"true\" forceShow=\"true\"")
                                       + line("Außerhalb still", "ust_Umsaetze,2,1", "tableValue=\"true\"")
                                       + line("Ein Komma", "ust_Umsaetze,1", "tableValue=\"true\" forceShow=\"true\"")
                                       + line("Spalte -1", "ust_Umsaetze,0,-1", "tableValue=\"true\" forceShow=\"true\"")
                                       + line("Satz", "ust_Satz", "percentValue=\"true\"")
                                       + line("Zelltext", "ust_Umsaetze,0,0", "tableValue=\"true\" percentValue=\"true\" showNegativ=\"true\"")
                                       + line("Notiz", "ust_Notiz", "showNegativ=\"true\"")));
        const QString literal = QStringLiteral("&lt;b&gt;&#36;TR(Planspielmodus)]]&gt;&lt;/b&gt;");
        QCOMPARE(pageElements(xml).mid(0, 16),
                 (QStringList{"label_sumline0_text@0,0+2=$SEMIBOLD_ON()Summe$SEMIBOLD_OFF()",
                              "label_aktuellval0_text@0,2=" + nowrapBold("170,00 €"),
                              "label_sumline1_text@1,0+2=Zeile 1", "label_aktuellval1_text@1,2=<span style=\"whitespace-nowrap\">1.000 €</span>",
                              "label_sumline2_text@2,0+2=Außerhalb", "label_aktuellval2_text@2,2=<span style=\"whitespace-nowrap\"></span>",
                              "label_sumline3_text@3,0+2=Ein Komma", "label_aktuellval3_text@3,2=<span style=\"whitespace-nowrap\"></span>",
                              "label_sumline4_text@4,0+2=Spalte -1", "label_aktuellval4_text@4,2=<span style=\"whitespace-nowrap\"></span>",
                              "label_sumline5_text@5,0+2=Satz", "label_aktuellval5_text@5,2=<span style=\"whitespace-nowrap\">7.5 %</span>",
                              "label_sumline6_text@6,0+2=Zelltext", "label_aktuellval6_text@6,2=<span style=\"whitespace-nowrap\">" + literal + "</span>",
                              "label_sumline7_text@7,0+2=Notiz", "label_aktuellval7_text@7,2=<span style=\"whitespace-nowrap\">" + literal + "</span>"}));
        QCOMPARE(log.count(QStringLiteral("Ungültige Anzahl an Parametern!")), 1);
        // The text stays literal in the page XML: its CDATA section is whole.
        QVERIFY(!canonical(xml).startsWith(QStringLiteral("<kein")));
    }

    // Without the return's record: one label and nothing else.
    void noDataPage()
    {
        CaseFixture fixture;
        for (const QString& meter : {QStringLiteral("Ust_"), QStringLiteral("Gst_")}) {
            QCOMPARE(pageElements(page(meter, lines(line("Zeile", "ust_Saldo", "forceShow=\"true\"")))),
                     QStringList{"label_fehler@0,0=$SEMIBOLD_ON()Sie haben noch keine Daten erfasst.$SEMIBOLD_OFF()"});
        }
    }
};

FENU_TEST_MAIN(TachoReturnsTest)
#include "tst_tachoreturns.moc"
