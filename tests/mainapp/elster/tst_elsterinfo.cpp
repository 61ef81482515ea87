#include "core/data/datentyp.h"
#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/case/fallinfoxml.h"
#include "gui/viewer/formularapp.h"
#include "interview/formularinhalt.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "widgets/style/pictures.h"
#include "mainapp/elsterfilingpage.h"
#include "mainapp/elsterinfoslots.h"
#include "gui/factory/vndialogfactory.h"
#include "interview/formcatalog.h"
#include "mainapp/filingentrypoints.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QStatusBar>
#include <QVector>

namespace {

using FenuTest::RecordingWindow;

// An entry of the filing list with the kind (field 13) and the reports;
// fields counts the entry's fields.
QString entry(int kind, const QStringList& reports = {}, int fields = VNFallInfoXml::FieldCount,
              const QString& name = QString())
{
    QVector<QString> values(fields);
    QStringList encoded;
    for (const QString& report : reports)
        encoded.append(VNFallInfoXml::toEncoded(report));
    if (fields > VNFallInfoXml::Reports)
        values[VNFallInfoXml::Reports] = encoded.join(VNFallInfoXml::reportSeparator());
    if (fields > VNFallInfoXml::Name)
        values[VNFallInfoXml::Name] = VNFallInfoXml::toEncoded(name);
    if (fields > VNFallInfoXml::FilingClass)
        values[VNFallInfoXml::FilingClass] = QString::number(kind);
    return values.toList().join(QLatin1Char(','));
}

QString report(const QString& kind, const QString& name)
{
    return QStringLiteral("\\b Art der Erklärung\\b0 \\line %1\\line \\b Name\\b0 \\line %2\\line ").arg(kind, name);
}

QList<vnFormularPreview*> reportPreviews()
{
    QList<vnFormularPreview*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<vnFormularPreview*>(widget);
            preview && preview->windowTitle() == QLatin1String("ELSTER-Sendebericht"))
            found.append(preview);
    return found;
}

QStringList pageTitles(vnFormularPreview* preview)
{
    QStringList titles;
    if (preview->formData())
        for (const FormularSeite* page : preview->formData()->allPages())
            titles.append(page->title());
    return titles;
}

} // namespace

class ElsterInfoTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2")}); }

    void cleanup()
    {
        qDeleteAll(reportPreviews());
        ModeFixture::cleanUp();
    }

    void chooseEntry_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("chosen");
        const QStringList kinds121{entry(1), entry(2), entry(1)};
        QTest::newRow("other filing among 1 2 1") << kinds121 << -2 << 1;
        QTest::newRow("last return among 1 2 1") << kinds121 << -1 << 2;
        QTest::newRow("no other filing: the last") << QStringList{entry(1), entry(1)} << -2 << 1;
        QTest::newRow("13 fields name no kind") << QStringList{entry(2, {}, 13), entry(1)} << -2 << 1;
        QTest::newRow("other negative: the last") << kinds121 << -3 << 2;
        QTest::newRow("position") << kinds121 << 0 << 0;
        QTest::newRow("position past the end") << kinds121 << 5 << 5;
    }

    void chooseEntry()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, which);
        QFETCH(int, chosen);
        QCOMPARE(ElsterInfoSlots::chooseEntry(entries, which), chosen);
    }

    void nameRepairByVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("repair");
        QTest::newRow("2009 before the build") << "2009 1.0 8370" << true;
        QTest::newRow("2009 from the build") << "2009 1.0 8371" << false;
        QTest::newRow("dotted 2008") << "2.0.0.8 x 1" << true;
        QTest::newRow("2006") << "2006 a b" << true;
        QTest::newRow("2010") << "2010 a 1" << false;
        QTest::newRow("two parts") << "2008 1" << false;
        QTest::newRow("no number") << "zwei a 1" << false;
        QTest::newRow("ours") << VNFallInfoXml::programVersionText() << false;
    }

    void nameRepairByVersion()
    {
        QFETCH(QString, version);
        QFETCH(bool, repair);
        QCOMPARE(ElsterInfoSlots::needsNameRepair(version), repair);
    }

    void titlesAndNamesOfReports_data()
    {
        QTest::addColumn<QString>("rtf");
        QTest::addColumn<QString>("title");
        QTest::newRow("return") << report(QStringLiteral("ESt 2017"), QStringLiteral("Anna")) << "Sendebericht ESt 2017";
        QTest::newRow("announcement")
            << "\\b Art der Anmeldung\\b0 \\line UStVA 03/2018\\line \\b Art der Anmeldung\\b0 \\line x\\line"
            << "Sendebericht UStVA 03/2018";
        QTest::newRow("neither") << "\\b Name\\b0 \\line Anna\\line" << "Sendebericht ";
    }

    // Minimal matching: the title ends at the first line break after it.
    void titlesAndNamesOfReports()
    {
        QFETCH(QString, rtf);
        QFETCH(QString, title);
        QCOMPARE(ElsterInfoSlots::reportTitle(rtf), title);
    }

    void nameRepairReplacesTheNameLine()
    {
        const QString written = report(QStringLiteral("ESt"), QStringLiteral("Falsch"));
        QCOMPARE(ElsterInfoSlots::repairName(written, QStringLiteral("Anna")), report(QStringLiteral("ESt"), QStringLiteral("Anna")));
        QCOMPARE(ElsterInfoSlots::repairName(written, QStringLiteral("Falsch")), written);
        QCOMPARE(ElsterInfoSlots::repairName(QStringLiteral("kein Name"), QStringLiteral("Anna")), QStringLiteral("kein Name"));
    }

    // One page per report of the chosen entry, titled by its kind; an old
    // version's wrong name is repaired from field 11.
    void sendReportShowsThePages()
    {
        Steuer* steuer = ModeFixture::activeCase();
        steuer->setProperty(QStringLiteral("AbgabeAbgabeliste"),
                            DatenTyp(QStringList{entry(1, {report(QStringLiteral("ESt 2016"), QStringLiteral("A"))}),
                                                 entry(2, {report(QStringLiteral("USt, 2017"), QStringLiteral("Falsch")),
                                                           report(QStringLiteral("GewSt"), QStringLiteral("Falsch"))},
                                                       VNFallInfoXml::FieldCount, QStringLiteral("Anna")),
                                                 entry(1, {report(QStringLiteral("ESt 2017"), QStringLiteral("A"))})}
                                         .join(QLatin1Char('#'))));
        steuer->setProperty(QStringLiteral("AbgabeProgrammversion"), DatenTyp(QStringLiteral("2008 1 1")));
        RecordingWindow window;
        window.showElsterSendebericht(-2);
        QCOMPARE(reportPreviews().size(), 1);
        vnFormularPreview* preview = reportPreviews().first();
        QCOMPARE(pageTitles(preview), (QStringList{"Sendebericht USt, 2017", "Sendebericht GewSt"}));
        const QString shown = preview->formData()->allPages().first()->content().html;
        QVERIFY2(shown.contains(QStringLiteral("Anna")) && !shown.contains(QStringLiteral("Falsch")), qPrintable(shown));
        qDeleteAll(reportPreviews());

        // Past the end, or an entry too short to hold reports: no page.
        KvoPlatformApi::LogCapture log;
        window.showElsterSendebericht(7);
        QVERIFY(pageTitles(reportPreviews().first()).isEmpty());
        qDeleteAll(reportPreviews());
        steuer->setProperty(QStringLiteral("AbgabeAbgabeliste"), DatenTyp(QString()));
        window.showElsterSendebericht(-1);
        QVERIFY(pageTitles(reportPreviews().first()).isEmpty());
        QVERIFY(log.contains(QStringLiteral("unvollständig")));
    }

    // The office's note shows as written; none shows nothing.
    void notesShowAsWritten()
    {
        Steuer* steuer = ModeFixture::activeCase();
        const QString note = QStringLiteral("<b>fett</b> $VAL(set(x))");
        steuer->setProperty(QStringLiteral("AbgabeAbgabeElsterInfoGatte"), DatenTyp(note));
        RecordingWindow window;
        KvoServices::ScriptedUserInteraction answers;
        window.showElsterInfo();
        QVERIFY(answers.transcript().isEmpty());
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Es liegen keine Informationen der Finanzverwaltung vor."));
        window.showElsterInfoGatte();
        QCOMPARE(answers.transcript().size(), 1);
        QVERIFY2(answers.last().text.contains(note.toHtmlEscaped()), qPrintable(answers.last().text));
        QVERIFY(answers.last().text.contains(QStringLiteral("Wichtige Nachricht(en) der Finanzverwaltung")));
        // The box shows the office's picture from the resources.
        QVERIFY(KVO::resolveImageLinks(answers.last().text).contains(QStringLiteral(":/icons/ICON_ELSTERFORMULAR.svg")));
    }

    void notPossibleAndBatch()
    {
        RecordingWindow window;
        KvoServices::ScriptedUserInteraction answers;
        window.showElsterNichtMoeglich();
        QCOMPARE(answers.last().title, QStringLiteral("Abgabe per ELSTER nicht möglich"));
        window.showElsterStapel();
        QCOMPARE(window.postedCommands(), QList<int>{CommandId::FilingBatchShow});
        window.commands.clear();
        // The success message closed without a choice opens nothing.
        QVERIFY(QMetaObject::invokeMethod(&window, "showElsterStapelSuccessMessage"));
        QVERIFY(window.postedCommands().isEmpty());
    }

    void targetsNameTheOwner_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("owner");
        QTest::addColumn<int>("pendingOwner");
        QTest::newRow("spouse") << "Abgabe.Person1" << 2 << 1;
        QTest::newRow("taxpayer") << "abgabe.PERSON0" << 1 << 1;
        QTest::newRow("no suffix") << "person1.x" << 3 << 1;
        QTest::newRow("pending spouse") << ".PERSON1" << 2 << 2;
        QTest::newRow("pending is equality") << "x.person1" << 2 << 1;
    }

    void targetsNameTheOwner()
    {
        QFETCH(QString, target);
        QFETCH(int, owner);
        QFETCH(int, pendingOwner);
        QCOMPARE(int(FilingEntryPoints::ownerOfTarget(target)), owner);
        QCOMPARE(int(FilingEntryPoints::ownerOfPendingTarget(target)), pendingOwner);
    }

    void paths()
    {
        QCOMPARE(FilingEntryPoints::accountFilingPath(BesitzerFrau), QStringLiteral("STEUER[M]\\y802"));
        QCOMPARE(FilingEntryPoints::accountFilingPath(BesitzerBeide), QStringLiteral("STEUER[M]\\y800"));
        QCOMPARE(FilingEntryPoints::elsterFilingPath(BesitzerMann), QStringLiteral("STEUER[M]\\Y501"));
    }

    // The ELSTER filing's pages start its wizard for their owner; the
    // account filing's pages say it is not offered and lead to ELSTER.
    void filingPages_data()
    {
        QTest::addColumn<int>("owner");
        QTest::newRow("both") << int(BesitzerBeide);
        QTest::newRow("taxpayer") << int(BesitzerMann);
        QTest::newRow("spouse") << int(BesitzerFrau);
    }

    void filingPages()
    {
        QFETCH(int, owner);
        const auto person = BesitzerType(owner);
        std::unique_ptr<zWinDialog> elster(
            vnDialogFactory::getDialogFactory()->buildDialog(FilingEntryPoints::elsterFilingPath(person), nullptr));
        auto* page = qobject_cast<ElsterFilingPage*>(elster.get());
        QVERIFY(page);
        QCOMPARE(int(page->owner()), owner);
        QVERIFY(page->findChild<QAbstractButton*>(QStringLiteral("startElsterFiling")));

        const FormDef* account = FormCatalog::instance().form(FilingEntryPoints::accountFilingPath(person));
        QVERIFY(account && account->isReadOnly());
        QStringList texts;
        QStringList links;
        for (const FormItem& item : account->items)
            if (item.kind == FormItem::Link)
                links.append(item.target);
            else if (item.kind == FormItem::Text)
                texts.append(item.text);
        QVERIFY2(texts.join(QLatin1Char(' ')).contains(QStringLiteral("nicht zur Verfügung")), qPrintable(texts.join(' ')));
        QCOMPARE(links, QStringList{FilingEntryPoints::elsterFilingPath(person)});
    }

    void reasons_data()
    {
        QTest::addColumn<bool>("adviser");
        QTest::addColumn<bool>("photovoltaic");
        QTest::addColumn<QString>("reason");
        QTest::newRow("adviser first") << true << true << "steuerberatenden Berufes";
        QTest::newRow("photovoltaic") << false << true << "Photovoltaik-Anlage";
        QTest::newRow("none: not offered") << false << false << "steht in diesem Programm nicht zur Verfügung";
    }

    void reasons()
    {
        QFETCH(bool, adviser);
        QFETCH(bool, photovoltaic);
        QFETCH(QString, reason);
        const QString text = FilingEntryPoints::notPossibleText(adviser, photovoltaic);
        QVERIFY(text.contains(reason));
        QVERIFY(!text.contains(QStringLiteral("Umsatzsteuer")));
        QVERIFY(text.contains(QStringLiteral("ELSTER-Zertifikat")));
    }

    // The account filing is not offered: its wizard and its start give
    // nothing; a pending filing is never reported.
    void accountFilingIsNotOffered()
    {
        RecordingWindow window;
        KvoPlatformApi::LogCapture log;
        QVERIFY(!window.checkOXUPossible(BesitzerMann));
        QVERIFY(!window.createWizzard(4, QStringLiteral("oxu"), BesitzerMann));
        QVERIFY(!log.contains(QStringLiteral("KVO::OXUWizard")));
        QVERIFY(!window.createWizzard(2, QStringLiteral("x"), BesitzerMann));
        QVERIFY(log.contains(QStringLiteral("vnFhoMainWindow::createWizzard unbekannter wizzard")));
        KvoServices::ScriptedUserInteraction answers;
        window.checkOXUPending(QStringLiteral(".person1"));
        QVERIFY(answers.transcript().isEmpty() || !answers.last().text.contains(QStringLiteral("läuft noch")));
    }
};

FENU_TEST_MAIN(ElsterInfoTest)
#include "tst_elsterinfo.moc"
