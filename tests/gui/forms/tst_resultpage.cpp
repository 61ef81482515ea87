#include "core/data/datentyp.h"
#include "fenutest.h"

#include "formwindow.h"

#include "gui/dialogs/zwindialog.h"
#include "interview/formeditor.h"
#include "steuer/assfunc.h"

#include <QLabel>
#include <QPushButton>

// The result page of the income-tax computation: a read-only catalogue form
// laid out like an assessment notice, showing the figures of the case as the
// forms stored them.
class ResultPageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormWindow> m_window;

    zWinDialog* open(const QString& dlgPath)
    {
        zWinDialog* dialog = m_window->open(dlgPath);
        [&] { QVERIFY2(dialog && dialog->editor(), qPrintable(dlgPath)); }();
        return dialog;
    }

    // Enters values through a form and stores them as "Übernehmen" does.
    void store(const QString& dlgPath, const QList<QPair<const char*, const char*>>& entries)
    {
        zWinDialog* dialog = open(dlgPath);
        for (const auto& entry : entries)
            dialog->editor()->setText(QLatin1String(entry.first), QString::fromUtf8(entry.second));
        QVERIFY(dialog->storeData());
    }

    QString page()
    {
        zWinDialog* dialog = open(QStringLiteral("STEUER[M]\\Y400"));
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("formHtmlPage"));
        return label ? label->text() : QString();
    }

private slots:
    void initTestCase()
    {
        vnParserfunctionFactory::getParserfunctionFactory()->addFunction(QStringLiteral("AssiUserFunc"), new AssiUserParserfunction, 3);
    }

    void init() { m_window = std::make_unique<FormWindow>(); }
    void cleanup() { m_window.reset(); }

    // Case (a) entered through the forms: the page shows the refund, the
    // assessed taxes and the taxable income, and follows every stored value.
    void showsTheCaseAndFollowsItsValues()
    {
        store(QStringLiteral("AA[M]\\AA0001"), {{"aa1_Vorname", "Max"}, {"aa1_Name", "Muster"}, {"aa1_Religion", "1"}, {"_aa1_Bundesland", "5"}});
        store(QStringLiteral("N[M]\\N0001"), {{"n1_Steuerklasse", "1"}, {"n1_Bruttoarbeitslohn", "30.000,00"}, {"n1_Lohnsteuer", "5000"},
                                              {"n1_Solidaritaetszuschlag", "275"}, {"n1_KirchensteuerAN", "450"}});
        store(QStringLiteral("N[M]\\N0002"), {{"n2_Entfernungskm", "20"}, {"n2_Arbeitstage", "220"}});
        Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
        const int changes = steuer->SichernNoetig();
        // The derived fields follow the store.
        QCOMPARE(steuer->getValue(QStringLiteral("N_[M]\\N0002_\\n2_Entfernungspauschale")).toDouble(), 1320.0);

        QString shown = page();
        QVERIFY2(shown.contains(QStringLiteral("Erstattung 145,42 €")), qPrintable(shown));
        // Thousands separated, the taxable income in whole euros, the wage's
        // derivation before its income.
        for (const char* figure : {"4.873,00 €", "268,01 €", "438,57 €", "28.230 €", "Einkünfte aus nichtselbständiger Arbeit Max Muster",
                                   "Bescheid für 2017", "Bruttoarbeitslohn Max Muster", "30.000,00 €", "Werbungskosten"})
            QVERIFY2(shown.contains(QString::fromUtf8(figure)), figure);
        // Rows of zero are left out; nothing to store on the page.
        QVERIFY(!shown.contains(QStringLiteral("Einkünfte aus Gewerbebetrieb")));
        QVERIFY(!top()->findChild<QPushButton*>(QStringLiteral("formStore"))->isVisibleTo(top()));
        QCOMPARE(steuer->SichernNoetig(), changes);

        store(QStringLiteral("N[M]\\N0001"), {{"n1_Lohnsteuer", "6000"}});
        shown = page();
        QVERIFY2(shown.contains(QStringLiteral("Erstattung 1.145,42 €")), qPrintable(shown));
        store(QStringLiteral("N[M]\\N0001"), {{"n1_Lohnsteuer", "4000"}});
        QVERIFY(page().contains(QStringLiteral("Nachzahlung 854,58 €")));
    }

    // The lines of the special rules appear where they apply, and the page
    // holds no macro text left unexpanded.
    void showsTheLinesOfTheSpecialRules()
    {
        store(QStringLiteral("AA[M]\\AA0001"), {{"aa1_Vorname", "Rita"}, {"aa1_Religion", "1"}, {"_aa1_Bundesland", "6"}});
        store(QStringLiteral("RE[M]\\RE0002"), {{"re1_Rentenbetrag", "18.000"}, {"re1_Rentenanpassungsbetrag", "2.400"},
                                                 {"re1_Rentenbeginn", "01.07.2010"}, {"re1_KVBeitrag", "1.413"}, {"re1_PVBeitrag", "459"}});
        store(QStringLiteral("G[M]\\G0001"), {{"g1_Gewinn", "80.000"}, {"g1_Gewerbesteuermessbetrag", "1.942,50"},
                                               {"g1_GewerbesteuerGezahlt", "7.770"}});
        store(QStringLiteral("N[M]\\N0001"), {{"n1_Bruttoarbeitslohn", "40.000"}, {"n1_ErmaessigtBesteuert", "30.000"}});
        store(QStringLiteral("KAP[M]\\KAP0001"), {{"kap1_ErtraegeOhneAbzug", "3.000"}});
        const QString shown = page();
        for (const char* line : {"Rentenanpassungsbetrag", "2.400,00 €", "6.240,00 €", "Fünftelregelung", "- 7.381,50 €", "§ 32d EStG",
                                 "darin außerordentliche Einkünfte"})
            QVERIFY2(shown.contains(QString::fromUtf8(line)), qPrintable(shown));
        QVERIFY2(!shown.contains(QStringLiteral("$IF")) && !shown.contains(QStringLiteral("$GETSTEUER")), qPrintable(shown));
        QVERIFY(!shown.contains(QStringLiteral("Kirchgeld")));
    }

    // A couple filing individually: the page names both balances.
    void couplesFilingIndividually()
    {
        store(QStringLiteral("AA[M]\\AA0001"), {{"aa1_Vorname", "Max"}, {"aa1_Familienstand", "1"}, {"aa1_VerheiratetSeit", "01.06.2005"},
                                                {"aa1_beideEintragen", "1"}, {"aa1_Veranlagungsart", "8"}});
        store(QStringLiteral("AA[M]\\AA0006"), {{"aa6_Vorname", "Erika"}});
        store(QStringLiteral("N[M]\\N0001"), {{"n1_Bruttoarbeitslohn", "50000"}, {"n1_Lohnsteuer", "8800"}});
        store(QStringLiteral("N[F]\\N0001"), {{"n1_Bruttoarbeitslohn", "12000"}, {"n1_Lohnsteuer", "1000"}});
        const QString shown = page();
        QVERIFY2(shown.contains(QStringLiteral("Summe der beiden Einzelveranlagungen")), qPrintable(shown));
        QVERIFY(shown.contains(QStringLiteral("Einzelveranlagung von Ehegatten")));
    }

private:
    static zWinDialog* top() { return GetFensterStack(1)->GetTop(); }
};

FENU_TEST_MAIN(ResultPageTest)
#include "tst_resultpage.moc"
