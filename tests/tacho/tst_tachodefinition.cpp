#include "fenutest.h"

#include "tachofixture.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "interview/formcatalog.h"
#include "services/tacho/core/tachodata.h"
#include "services/tacho/core/tachoeurdata.h"
#include "services/tacho/core/tachogstdata.h"
#include "services/tacho/core/tachosteuerdata.h"
#include "services/tacho/core/tachoustdata.h"
#include "taxobjects/tsteuer.h"

using KVO::TachoElement;
using namespace TachoTest;

namespace {

// "<kind>" then "|t<key>=<text>" for every text that is not empty and
// "|f<key>" for every flag that is set.
QString describe(const TachoElement& element)
{
    QString text = QString::number(element.kind);
    for (int key = 0; key <= 4; ++key) {
        if (!element.text(key).isEmpty())
            text += QStringLiteral("|t%1=%2").arg(key).arg(element.text(key));
    }
    for (int key = 0; key <= 10; ++key) {
        if (element.flag(key))
            text += QStringLiteral("|f%1").arg(key);
    }
    return text;
}

const char* const kBlockReport = "Tachoblock-Element ohne tacholines!";
const char* const kDataReport = "Tachodata-Element ohne tachoblock!";

} // namespace

// The reader of the tax meter's definitions.
class TachoDefinitionTest : public QObject
{
    Q_OBJECT

private slots:
    void readsTheDefinition_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("the small document: five elements")
            << definition("<tachoblock hairline=\"false\"><condition>get(a)==1</condition>"
                          "<varcondition type=\"AND\">Einkommen != 0</varcondition><tacholines>"
                          "<tacholine type=\"headline\"><text>Kopf</text></tacholine>"
                          "<tacholine zweiNachkommastellen=\"true\"><text>Zeile</text><variable>Einkommen</variable></tacholine>"
                          "<tacholine type=\"sumline\" forceShow=\"true\"><text>Summe</text><variable>Summe</variable></tacholine>"
                          "</tacholines></tachoblock>")
            << QStringList{"3|t1=AND#T#Einkommen != 0|t3=get(a)==1", "5|t0=Kopf", "7|t0=Zeile|t2=Einkommen|f1",
                           "6|t0=Summe|t2=Summe|f0", "4"}
            << QStringList();
        QTest::newRow("an empty block gives nothing")
            << definition("<tachoblock hairline=\"false\"/><tachoblock></tachoblock>") << QStringList() << QStringList();
        QTest::newRow("a block holding a comment")
            << definition("<tachoblock><!-- leer --></tachoblock>") << QStringList{"3", "4|f3"} << QStringList{kBlockReport};
        QTest::newRow("tacholines without lines")
            << definition("<tachoblock><tacholines> </tacholines></tachoblock>") << QStringList{"3", "4|f3"}
            << QStringList{kBlockReport};
        QTest::newRow("switches: only the exact words count")
            << definition("<tachoblock hairline=\"False\"><tacholines>"
                          "<tacholine forceShow=\"1\" showNegativ=\"true\" isGatteValue=\"TRUE\"><text>a</text></tacholine>"
                          "<tacholine type=\"kontblock\" imGewinn=\"nein\" habenPositiv=\"true\" showKategorieTitel=\"false\">"
                          "<text>k</text><kategorien>4000..4999</kategorien></tacholine>"
                          "</tacholines></tachoblock>")
            << QStringList{"3", "7|t0=a|f4", "8|t0=k|t4=4000..4999|f6|f7", "4|f3"} << QStringList();
        QTest::newRow("two texts: the first counts; type Headline is a line")
            << definition("<tachoblock><tacholines><tacholine type=\"Headline\"><text>eins</text><text>zwei</text>"
                          "<variable> a\n b </variable></tacholine></tacholines></tachoblock>")
            << QStringList{"3", "7|t0=eins|t2= a\n b ", "4|f3"} << QStringList();
        QTest::newRow("an empty line keeps the line before")
            << definition("<tachoblock><tacholines><tacholine/><tacholine type=\"sumline\" forceShow=\"true\" imGewinn=\"false\">"
                          "<text>s</text></tacholine><tacholine/></tacholines></tachoblock>"
                          "<tachoblock><tacholines><tacholine type=\"kontblock\" imGewinn=\"false\"><text>k</text></tacholine>"
                          "<tacholine/></tacholines></tachoblock>")
            << QStringList{"3", "7", "6|t0=s|f0", "6|f0", "4|f3", "3", "8|t0=k|f8", "8|f8", "4|f3"} << QStringList();
        QTest::newRow("a varcondition without type")
            << definition("<tachoblock><varcondition>a==1</varcondition><tacholines><tacholine/></tacholines></tachoblock>")
            << QStringList{"3|t1=#T#a==1", "7", "4|f3"} << QStringList();
        QTest::newRow("other elements are reported, other nodes passed over")
            << definition("text<!-- c --><block/><tachoblock><tacholines><zeile/><tacholine/></tacholines></tachoblock>")
            << QStringList{"3", "7", "4|f3"} << QStringList{kDataReport};
        QTest::newRow("no tachodata") << QByteArray("<tachodaten><tachoblock/></tachodaten>") << QStringList() << QStringList();
        QTest::newRow("not XML") << QByteArray("<tachodata>") << QStringList() << QStringList();
    }
    void readsTheDefinition()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, reports);
        DefinitionFolder folder;
        folder.write(QStringLiteral("FIXTURE"), document);
        KvoPlatformApi::LogCapture log;
        QVector<TachoElement> elements{TachoElement(TachoElement::ResultRow)};
        KVO::TachoData::readDefinition(QStringLiteral("FIXTURE"), elements);
        QStringList read;
        for (const TachoElement& element : elements.mid(1))
            read.append(describe(element));
        QTEST(read, "elements");
        QCOMPARE(elements.first().kind, int(TachoElement::ResultRow));
        QCOMPARE(log.count(QLatin1String(kBlockReport)), reports.count(QLatin1String(kBlockReport)));
        QCOMPARE(log.count(QLatin1String(kDataReport)), reports.count(QLatin1String(kDataReport)));
    }

    // The reset content: texts 0 to 4 null, flags 0 to 10 false but 5, which
    // only lines carry; a default element is a line.
    void resetContent()
    {
        const TachoElement element;
        QCOMPARE(element.kind, int(TachoElement::Line));
        QCOMPARE(element.texts.size(), 5);
        QVERIFY(element.text(0).isNull() && element.text(9).isNull());
        QCOMPARE(element.flags.size(), 10);
        QVERIFY(!element.flags.contains(TachoElement::SpouseValue));
    }

    // The program's four definitions read without a report, and every value
    // name resolves: a variable of the computation (income tax) or of the
    // return's record (VAT, trade tax); the profit meter names categories
    // of the chart.
    void programDefinitionsResolve()
    {
        QVERIFY(!FormCatalog::instance().isEmpty());
        KvoPlatformApi::LogCapture log;
        const KVO::TachoSteuerData incomeTax;
        const KVO::TachoUstData vat;
        const KVO::TachoGstData tradeTax;
        const KVO::TachoEurData profit;
        QCOMPARE(log.count(QStringLiteral("Tacho")), 0);
        QVERIFY(incomeTax.elements.size() > 20);
        QVERIFY(vat.elements.size() > 5);
        QVERIFY(tradeTax.elements.size() > 5);
        QVERIFY(profit.elements.size() > 5);

        TSteuer computation;
        for (const TachoElement& element : incomeTax.elements) {
            const QString name = element.text(TachoElement::ValueName);
            if (!name.isEmpty())
                QVERIFY2(computation.findVar(name), qPrintable(name));
        }
        ProjektIndex::setActiveIndex(ProjektIndex::defaultIndex());
        Steuer* steuer = vn_neuesProjekt(ProjektIndex::defaultIndex());
        for (const auto& meter : {std::make_pair(&vat.elements, QStringLiteral("Ust_[M]")),
                                  std::make_pair(&tradeTax.elements, QStringLiteral("Gst_[M]"))}) {
            DatenBase* record = steuer->GetDB(meter.second, true);
            for (const TachoElement& element : *meter.first) {
                QString name = element.text(TachoElement::ValueName);
                if (element.flag(TachoElement::TableValue))
                    name = name.section(QLatin1Char(','), 0, 0);
                if (!name.isEmpty())
                    QVERIFY2(record->getVar(name, QString(), false), qPrintable(name));
            }
        }
        int accountBlocks = 0;
        for (const TachoElement& element : profit.elements)
            accountBlocks += element.kind == TachoElement::AccountBlock && !element.text(TachoElement::Categories).isEmpty();
        QCOMPARE(accountBlocks, 3);
        DeleteSteuerPtr(ProjektIndex::defaultIndex());
    }
};

FENU_TEST_MAIN(TachoDefinitionTest)
#include "tst_tachodefinition.moc"
