#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "core/case/formmarks.h"
#include "elster/history/prt.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/dialogs/vnformview.h"
#include "gui/navigation/vnnavitree.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"
#include "plausi/kvoplausilisten.h"
#include "plausi/kvoplausilistmodel.h"
#include "plausi/vnplausicollector.h"

#include <QListView>
#include <QPushButton>
#include <QSignalSpy>

namespace {

const QString kBirthdayMissing = QStringLiteral("Das Geburtsdatum des Steuerpflichtigen fehlt.");
const QString kIdNrMissing = QStringLiteral("Die Identifikationsnummer des Steuerpflichtigen fehlt.");
const QString kMaritalStatusMissing = QStringLiteral("Der Familienstand fehlt.");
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

    // What a tax office would reject: each case lands in its list with its
    // text and links to its field.
    void inputCheckCases_data()
    {
        QTest::addColumn<QStringList>("values");   // path=value, stored as the type of the value
        QTest::addColumn<QString>("klass");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        const QString personal = QStringLiteral("Aa_[M]\\Aa0001_\\");
        const QString numbers = QStringLiteral("Ad_[M]\\Ad0031_\\");
        QTest::newRow("birth after the tax year")
            << QStringList{personal + "aa1_Geburtsdatum=date:01.05.2030"} << "Fehler" << "aa1_Geburtsdatum"
            << "Das Geburtsdatum des Steuerpflichtigen (01.05.2030) liegt nach dem Ende des Steuerjahres 2017.";
        QTest::newRow("marriage before birth")
            << QStringList{personal + "aa1_Geburtsdatum=date:23.11.1956", personal + "aa1_Familienstand=int:1",
                           personal + "aa1_VerheiratetSeit=date:01.06.1950"}
            << "Fehler" << "aa1_VerheiratetSeit"
            << "Das Datum „verheiratet / verpartnert seit“ (01.06.1950) liegt vor dem Geburtsdatum (23.11.1956).";
        QTest::newRow("identification number with a wrong check digit")
            << QStringList{personal + "aa1_IdentifikationsnummerString=text:86 095 742 718"} << "Fehler"
            << "aa1_IdentifikationsnummerString"
            << "Die Identifikationsnummer des Steuerpflichtigen ist nicht gültig: Diese Identifikationsnummer gibt es "
               "nicht (Prüfziffer oder Ziffernfolge stimmt nicht). Bitte vergleichen Sie sie mit Ihrer Lohnsteuerbescheinigung.";
        QTest::newRow("tax number of another state")
            << QStringList{numbers + "ad31_Steuernummer.Beide=text:21/815/08150", numbers + "ad31_Bundesland.Beide=int:9"}
            << "Fehler" << "ad31_Steuernummer.Beide"
            << "Eine Steuernummer aus Bayern hat 11 Ziffern in der Form FFF/BBB/UUUUP (z. B. 181/815/08155); hier sind es 10.";
        QTest::newRow("tax number checked by the state of residence")
            << QStringList{numbers + "ad31_Steuernummer.Beide=text:113 815 08153", personal + "_aa1_Bundesland=int:6"}
            << "Fehler" << "ad31_Steuernummer.Beide"
            << "Eine Steuernummer aus Hessen beginnt mit 0 (Form 0FF BBB UUUUP, z. B. 013 815 08153).";
        QTest::newRow("tax number without a state") << QStringList{numbers + "ad31_Steuernummer.Beide=text:181/815/08155"}
                                                   << "Hinweis" << "ad31_Bundesland.Beide"
                                                   << "Bitte wählen Sie das Bundesland des Finanzamts, damit die Steuernummer geprüft werden kann.";
        QTest::newRow("amount beyond the computation, from a file")
            << QStringList{"N_[M]\\N0001_\\n1_Bruttoarbeitslohn=amount:1000000000000000"} << "Fehler" << "n1_Bruttoarbeitslohn"
            << "Der Betrag 1.000.000.000.000.000,00 im Feld \"Bruttoarbeitslohn (Zeile 3)\" ist größer, als die Steuerberechnung rechnen "
               "kann; sie rechnet mit höchstens 10.000.000.000,00 €. Bitte prüfen Sie den Betrag.";
        QTest::newRow("amounts within the computation adding up beyond it")
            << QStringList{"N_[M]\\N0002_\\n2_Arbeitsmittel=amount:9000000000", "N_[M]\\N0002_\\n2_Fortbildung=amount:9000000000"}
            << "Fehler" << ""
            << "Beträge des Falls ergeben zusammen 18.000.000.000,00 €, mehr als die Steuerberechnung rechnen kann; sie hat "
               "dafür mit höchstens 10.000.000.000,00 € gerechnet, ihr Ergebnis ist daher nicht genau. Bitte prüfen Sie die "
               "großen Beträge (das Programmprotokoll nennt die betroffenen Posten).";
        // The computed sum of the work expenses is held at the bound: the
        // finding names what the entries add up to, and no finding names the
        // computed sum's field.
        QTest::newRow("amounts at the bound with the commuting allowance")
            << QStringList{"N_[M]\\N0001_\\n1_Bruttoarbeitslohn=amount:40000", "N_[M]\\N0002_\\n2_Arbeitsmittel=amount:10000000000",
                           "N_[M]\\N0002_\\n2_Fortbildung=amount:10000000000", "N_[M]\\N0002_\\n2_Arbeitstage=int:220",
                           "N_[M]\\N0002_\\n2_Entfernungskm=int:15"}
            << "Fehler" << ""
            << "Beträge des Falls ergeben zusammen 20.000.000.000,00 €, mehr als die Steuerberechnung rechnen kann; sie hat "
               "dafür mit höchstens 10.000.000.000,00 € gerechnet, ihr Ergebnis ist daher nicht genau. Bitte prüfen Sie die "
               "großen Beträge (das Programmprotokoll nennt die betroffenen Posten).";
        QTest::newRow("missing tax office") << QStringList() << "Pflicht" << ""
                                            << "Das zuständige Finanzamt ist nicht angegeben; ohne es kann die Erklärung nicht abgegeben werden.";
        QTest::newRow("missing marital status") << QStringList() << "Pflicht" << "aa1_Familienstand"
                                                << "Der Familienstand fehlt. Bitte wählen Sie ihn in den persönlichen Daten.";
    }
    void inputCheckCases()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, klass);
        QFETCH(QString, field);
        QFETCH(QString, text);
        Steuer* steuer = ModeFixture::activeCase();
        for (const QString& value : values) {
            const QString path = value.section(QChar('='), 0, 0);
            const QString typed = value.section(QChar('='), 1);
            const QString kind = typed.section(QChar(':'), 0, 0);
            const QString content = typed.section(QChar(':'), 1);
            const DatenTyp stored = kind == QLatin1String("date") ? DatenTyp(QDate::fromString(content, QStringLiteral("dd.MM.yyyy")))
                                    : kind == QLatin1String("int")    ? DatenTyp(content.toInt())
                                    : kind == QLatin1String("amount") ? DatenTyp::amount(content.toDouble())
                                                                      : DatenTyp(content);
            QVERIFY(steuer->setValue(path, stored));
        }
        const QList<vnPlausiInfo> entries = vnPlausiCollector(ProjektIndex::activeIndex()).collect(0x3e7801);
        const auto found = std::find_if(entries.begin(), entries.end(), [&text](const vnPlausiInfo& entry) { return entry.text == text; });
        QVERIFY2(found != entries.end(), qPrintable(textsOf(entries).join(QChar('\n'))));
        for (const vnPlausiInfo& entry : entries) {
            const FieldDef* def = FormCatalog::instance().field(entry.dbPath + QLatin1Char('\\') + entry.field);
            QVERIFY2(!def || !def->derived, qPrintable(entry.text));
        }
        QCOMPARE(found->klass, klass);
        QCOMPARE(found->field, field);
        QVERIFY(!found->dlgPath.isEmpty());
        // The errors' list has it exactly when it is an error.
        const QList<vnPlausiInfo> errors = vnPlausiCollector(ProjektIndex::activeIndex()).collect(0x7001);
        QCOMPARE(textsOf(errors).contains(text), klass != QLatin1String("Hinweis"));
    }

    // Topics without entries are hints, once, never errors; a list without
    // entries of the chosen kind says so.
    void listsByKind()
    {
        kvoPlausilistenView list(QStringLiteral("Prüfung der Eingaben"), 0x3e7801, 31, false, 3);
        const auto shownTexts = [&list]() {
            QStringList texts;
            for (int row = 0; row < list.shown()->rowCount(); ++row)
                texts.append(list.shown()->index(row, 0).data().toString());
            return texts;
        };
        const auto click = [&list](int bit) {
            list.findChild<QPushButton*>(QStringLiteral("plausiFilter%1").arg(bit))->click();
        };
        const QString noIncome = QStringLiteral("Kapitalvermögen: kein Formular enthält Eingaben");
        click(0x4);
        QCOMPARE(shownTexts().count(noIncome), 1);
        click(0x2);
        QVERIFY(!shownTexts().contains(noIncome));
        QVERIFY(shownTexts().join(QChar('\n')).contains(kBirthdayMissing));
        click(0x8);
        QVERIFY(list.emptyText().isEmpty() || list.shown()->rowCount() == 0);

        // With the personal data complete and right, the errors' list is empty.
        Steuer* steuer = ModeFixture::activeCase();
        const QString personal = QStringLiteral("Aa_[M]\\Aa0001_\\");
        steuer->setValue(personal + "aa1_Vorname", DatenTyp(QStringLiteral("Erika")));
        steuer->setValue(personal + "aa1_Geburtsdatum", DatenTyp(QDate(1980, 3, 1)));
        steuer->setValue(personal + "aa1_Familienstand", DatenTyp(0));
        steuer->setValue(QStringLiteral("Ad_[M]\\Ad0031_\\ad31_Finanzamt.Beide"), DatenTyp(QStringLiteral("München")));
        steuer->setValue(QStringLiteral("N_[M]\\N0001_\\n1_Steuerklasse"), DatenTyp(1));
        list.refresh();
        click(0x2);
        QCOMPARE(list.shown()->rowCount(), 0);
        QCOMPARE(list.emptyText(), QStringLiteral("Keine Fehler gefunden."));
    }

    // A click on an entry opens its form with the focus on the entry's
    // field, also when the opening settles the entry (as storing the form
    // left on the way does) and the list, collected anew, moves the next
    // entry into the clicked row.
    void clickOpensTheFormOfTheEntryClicked()
    {
        FenuTest::RecordingWindow window;
        Steuer* steuer = ModeFixture::activeCase();
        vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
        QVERIFY(factory);
        // Before the list's own refresh: the entry is settled on the way.
        connect(factory, &vnMainWidgetFactory::dialogOpened, this, [steuer] {
            steuer->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Familienstand"), DatenTyp(0));
        });
        kvoPlausilistenView list(QStringLiteral("Prüfung der Eingaben"), 0x3f7801, 31, false, 3);
        list.resize(560, 460);
        list.show();
        QAbstractItemModel* shown = list.shown();
        int row = 0;
        while (row < shown->rowCount() && !shown->index(row, 0).data().toString().contains(kMaritalStatusMissing))
            ++row;
        QVERIFY(row + 1 < shown->rowCount());
        const QString dlgPath = shown->index(row, 0).data(kvoPlausiListModel::DlgPathRole).toString();
        const QString field = shown->index(row, 0).data(kvoPlausiListModel::FieldRole).toString();
        QVERIFY(!field.isEmpty());
        QVERIFY(shown->index(row + 1, 0).data(kvoPlausiListModel::FieldRole).toString() != field);
        QSignalSpy reset(shown, &QAbstractItemModel::modelReset);

        list.view()->scrollTo(shown->index(row, 0));
        QTest::mouseClick(list.view()->viewport(), Qt::LeftButton, {},
                          list.view()->visualRect(shown->index(row, 0)).center());
        QCOMPARE(reset.count(), 1);
        QVERIFY(!shown->index(row, 0).data().toString().contains(kMaritalStatusMissing));
        zWinDialog* dialog = GetFensterStack(1)->GetTop();
        QVERIFY(dialog && vn_isSameDlgPath(dialog->getDlgPath(), dlgPath));
        QWidget* entry = dialog->formView()->entryWidget(field);
        QVERIFY(entry);
        QCOMPARE(dialog->focusWidget(), entry);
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
