#include "fenutest.h"
#include "modefixture.h"

#include "core/case/formmarks.h"
#include "elster/history/prt.h"
#include "plausi/vnplausicollector.h"

namespace {

const QString kBirthdayMissing = QStringLiteral("Das Geburtsdatum des Steuerpflichtigen fehlt.");
const QString kIdNrMissing = QStringLiteral("Die Identifikationsnummer des Steuerpflichtigen fehlt.");
const QString kWageForm = QStringLiteral("N[M]\\N0001");

QStringList textsOf(const QList<vnPlausiInfo>& entries)
{
    QStringList texts;
    for (const vnPlausiInfo& entry : entries)
        texts.append(entry.text);
    return texts;
}

bool anyStartsWith(const QStringList& texts, const QString& start)
{
    return std::any_of(texts.begin(), texts.end(), [&start](const QString& text) { return text.startsWith(start); });
}

} // namespace

class PlausiCollectorTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2")});
        Steuer* steuer = ModeFixture::activeCase();
        steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp(QStringLiteral("Muster")));
        steuer->FormMarks()->setBookmark(kWageForm, true);
        kvoVaStDUEHintInfo hint;
        hint.datenpfad = QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn");
        hint.feld = QStringLiteral("Bruttoarbeitslohn");
        hint.formular = QStringLiteral("Lohnsteuerbescheinigung");
        hint.dlgPath = kWageForm;
        hint.wertFall = DatenTyp::amount(40000.0).toStorageText();
        hint.wertBeleg = DatenTyp::amount(42000.0).toStorageText();
        hint.belegIds = QStringList{QStringLiteral("A")};
        steuer->setValue(hint.datenpfad, DatenTyp::amount(40000.0));
        kvoVaStBeleg beleg;
        beleg.setBelegID(QStringLiteral("A"));
        kvoVaStDaten retrieval;
        retrieval.setBelegeList({beleg});
        retrieval.setVastDUEHintInfoList({hint});
        QVERIFY(steuer->Prt()->addVaStDaten(retrieval));
    }
    void cleanup() { ModeFixture::cleanUp(); }

    void filterModes_data()
    {
        QTest::addColumn<int>("filterMode");
        QTest::addColumn<bool>("birthday");
        QTest::addColumn<bool>("idnr");
        QTest::addColumn<bool>("receiptHint");
        QTest::addColumn<bool>("bookmark");
        QTest::newRow("errors (1332)") << 0x7001 << true << false << false << false;
        QTest::newRow("filing (1333)") << 0x10002 << false << true << false << false;
        QTest::newRow("all (1330)") << 0x3f7801 << true << true << false << true;
        QTest::newRow("receipt hints (1337)") << 4 << false << false << true << false;
        QTest::newRow("marks") << 0x300000 << false << false << false << true;
    }

    // Each list shows exactly its kinds of entries.
    void filterModes()
    {
        QFETCH(int, filterMode);
        QFETCH(bool, birthday);
        QFETCH(bool, idnr);
        QFETCH(bool, receiptHint);
        QFETCH(bool, bookmark);
        const QList<vnPlausiInfo> entries = vnPlausiCollector(ProjektIndex::activeIndex()).collect(filterMode);
        const QStringList texts = textsOf(entries);
        QCOMPARE(texts.contains(kBirthdayMissing), birthday);
        QCOMPARE(anyStartsWith(texts, kIdNrMissing), idnr);
        QCOMPARE(anyStartsWith(texts, QStringLiteral("Lohnsteuerbescheinigung: Bruttoarbeitslohn")), receiptHint);
        const bool marked = std::any_of(entries.begin(), entries.end(), [](const vnPlausiInfo& entry) {
            return entry.getImportant() == QLatin1String("bookmark") && entry.dlgPath == kWageForm;
        });
        QCOMPARE(marked, bookmark);
        for (const vnPlausiInfo& entry : entries)
            QVERIFY2(!entry.dlgPath.isEmpty(), qPrintable(entry.text));
    }

    // A hint goes once the field holds the receipt's value.
    void settledHintIsGone()
    {
        ModeFixture::activeCase()->setValue(QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn"), DatenTyp::amount(42000.0));
        QVERIFY(vnPlausiCollector(ProjektIndex::activeIndex()).collect(vnPlausiCollector::ReceiptHints).isEmpty());
    }
};

FENU_TEST_MAIN(PlausiCollectorTest)
#include "tst_plausicollector.moc"
