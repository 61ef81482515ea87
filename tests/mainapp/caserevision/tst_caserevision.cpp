#include "fenutest.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "core/case/caserevision.h"
#include "core/case/projektindexundoredo.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/history/kvoabgabedaten.h"
#include "elster/history/prt.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/bookingbuttonstate.h"
#include "gui/viewer/formularapp.h"
#include "imports/forms/formvalues.h"
#include "interview/formcatalog.h"
#include "interview/formularinhalt.h"
#include "kvoservices/overview/kvooverviewpage.h"
#include "plausi/kvoplausilisten.h"
#include "plausi/kvoplausilistmodel.h"
#include "plausi/vnplausicollector.h"
#include "services/tacho/core/tachodata.h"
#include "services/tacho/gui/tachoflyout.h"
#include "widgets/flyout/flyout.h"
#include "widgets/label/kvolabel.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QPushButton>
#include <QTemporaryDir>

#include <functional>

namespace {

using FenuTest::RecordingWindow;

const QString kWage = QStringLiteral("N_[M]\\N0001_\\n1_Bruttoarbeitslohn");
const QString kWageForm = QStringLiteral("N[M]\\N0001");
const QString kName = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name");
constexpr unsigned long kDetailed = 0x10;
constexpr int kInputCheck = 0x1 | 0x1000 | 0x2000 | 0x4000 | 0x10;

Steuer* activeCase()
{
    return GetSteuerPtr(ProjektIndex::activeIndex());
}

void fillIn(Steuer* steuer, const QString& name, int wage)
{
    steuer->setValue(kName, DatenTyp(name));
    steuer->setValue(kWage, DatenTyp::amount(wage));
}

// The pages as their texts: title, rows and page text of each.
QStringList pageTexts(const FormularTypeBase* content, const QList<Identifikator>& ids)
{
    QStringList texts;
    QList<const FormularSeite*> pages;
    for (const Identifikator& id : ids)
        pages.append(content->findPage(id));
    if (ids.isEmpty())
        pages = content->allPages();
    for (const FormularSeite* page : pages) {
        if (!page) {
            texts.append(QStringLiteral("(keine Seite)"));
            continue;
        }
        texts.append(page->content().title);
        for (const FormDocumentRow& row : page->content().rows)
            texts.append(row.label + QLatin1Char('|') + row.value);
        texts.append(page->content().html);
    }
    return texts;
}

QStringList labelTexts(const QWidget* page)
{
    QStringList texts;
    for (const KVO::Label* label : page->findChildren<KVO::Label*>())
        texts.append(label->text());
    return texts;
}

QStringList entryTexts(const QAbstractItemModel& model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, 0).data().toString());
    return texts;
}

// A view of the case's figures: opened in the window, then what it shows
// and what a fresh build of it shows.
struct View
{
    std::function<void(RecordingWindow&)> open;
    std::function<QStringList(RecordingWindow&)> shown;
    std::function<QStringList(RecordingWindow&)> fresh;
};

FormularApp* pageView(RecordingWindow& window, ViewerType type)
{
    return window.getViewControllerBase()->getFormularView(false, type);
}

View pageCommand(unsigned id, ViewerType type = FormViewer, bool detailed = false)
{
    return {[id](RecordingWindow& window) { SendQtWmCommand(window, id, 0); },
            [type](RecordingWindow& window) {
                FormularApp* form = pageView(window, type);
                return form && form->isActive() && form->hasFormData()
                           ? pageTexts(form->formData(), form->getLastPages())
                           : QStringList{QStringLiteral("(nicht gezeigt)")};
            },
            [type, detailed](RecordingWindow& window) {
                const unsigned long flag = GetGlobal()->GetSteuerberechnungFlag();
                if (detailed)
                    GetGlobal()->SetSteuerberechnungFlag(flag | kDetailed);
                const FormularType fresh(ProjektIndex::activeIndex());
                GetGlobal()->SetSteuerberechnungFlag(flag);
                FormularApp* form = pageView(window, type);
                return pageTexts(&fresh, form ? form->getLastPages() : QList<Identifikator>());
            }};
}

QWidget* meterPage(RecordingWindow& window)
{
    const QList<KVO::Flyout*> flyouts = window.findChildren<KVO::Flyout*>(QStringLiteral("TachoFlyout"));
    return flyouts.isEmpty() ? nullptr : flyouts.last()->findChild<KvoServices::KvoOverviewPage*>();
}

View taxMeter()
{
    return {[](RecordingWindow& window) { KVO::openTachoFlyout(&window); },
            [](RecordingWindow& window) {
                QWidget* page = meterPage(window);
                return page ? labelTexts(page) : QStringList{QStringLiteral("(nicht gezeigt)")};
            },
            [](RecordingWindow&) {
                KvoServices::KvoOverviewPage fresh;
                fresh.setPageXml(KVO::tachoContentWidget::meterForMode()->toXML());
                return labelTexts(&fresh);
            }};
}

View inputCheckList()
{
    return {[](RecordingWindow& window) {
                kvoPlausilistenFlyout::open(&window, QStringLiteral("Prüfung der Eingaben"), kInputCheck, 0x1, false,
                                            false, 3);
            },
            [](RecordingWindow&) {
                kvoPlausilistenView* list = kvoPlausilistenFlyout::listView();
                return list && list->isVisible() ? entryTexts(*list->model()) : QStringList{QStringLiteral("(nicht gezeigt)")};
            },
            [](RecordingWindow&) {
                kvoPlausiListModel fresh;
                fresh.setEntries(vnPlausiCollector(ProjektIndex::activeIndex()).collect(kInputCheck, 3));
                return entryTexts(fresh);
            }};
}

View bookingButton()
{
    return {[](RecordingWindow& window) { window.updateNumberOfUnassigendBookings(); },
            [](RecordingWindow& window) {
                auto* button = window.findChild<QPushButton*>(QStringLiteral("bookingButton"));
                return QStringList{button ? button->text() : QStringLiteral("(nicht gezeigt)")};
            },
            [](RecordingWindow& window) { return QStringList{BookingButtonState::current(window.isCaseOpen()).text}; }};
}

// Every view of the case's figures, by name.
const QMap<QString, View>& views()
{
    using namespace CommandId;
    static const QMap<QString, View> all{
        {QStringLiteral("computation"), pageCommand(ComputationPages)},
        {QStringLiteral("computation detailed"), pageCommand(ComputationPagesDetailed, FormViewer, true)},
        {QStringLiteral("taxpayer's overview"), pageCommand(OverviewTaxpayerPage)},
        {QStringLiteral("overview of all forms"), pageCommand(OverviewAllPage)},
        {QStringLiteral("all pages"), pageCommand(AllPages)},
        {QStringLiteral("print list"), pageCommand(PrintList, PrintListViewer)},
        {QStringLiteral("tax meter"), taxMeter()},
        {QStringLiteral("input-check list"), inputCheckList()},
        {QStringLiteral("booking button"), bookingButton()},
    };
    return all;
}

// A change of the case as the program makes it, without telling any view.
void change(const QString& kind, const QString& folder)
{
    const ProjektIndex active = ProjektIndex::activeIndex();
    if (kind == QLatin1String("stored entry")) {
        activeCase()->setValue(kWage, DatenTyp::amount(24000));
    } else if (kind == QLatin1String("import")) {
        const QString path = folder + QStringLiteral("/formularwerte.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<FenuFormularwerte version=\"1\" jahr=\"2017\">\n"
                   "  <Wert pfad=\"N_[M]\\N0001_\" feld=\"n1_Bruttoarbeitslohn\">24.000,00</Wert>\n"
                   "  <Wert pfad=\"G_[M]\\G0001_\" feld=\"g1_Gewinn\">12.345,67</Wert>\n"
                   "</FenuFormularwerte>\n");
        file.close();
        const FormValues values = FormValues::read(path, FormValues::Kind::Return, 2017, FormCatalog::instance());
        QVERIFY2(values.isUsable(), qPrintable(values.error + values.refusals.join(QLatin1Char(' '))));
        QVERIFY(values.store(*activeCase()));
    } else if (kind == QLatin1String("undo") || kind == QLatin1String("redo")) {
        ProjektIndexUndoRedo* history = GetUndoRedo(active);
        const DatenTyp before = activeCase()->getValue(kWage);
        const DatenTyp after = DatenTyp::amount(24000);
        activeCase()->setValue(kWage, after);
        history->record(kWageForm, {{kWage, before, after}});
        QVERIFY(history->undo(kWageForm));
        if (kind == QLatin1String("redo")) {
            QCoreApplication::processEvents();
            QVERIFY(history->redo(kWageForm));
        }
    } else if (kind == QLatin1String("filing recorded")) {
        kvoAbgabeDaten filing(kvoAbgabeDaten::ElsterVersand);
        activeCase()->Prt()->saveAbgabe(filing);
    } else if (kind == QLatin1String("case replaced")) {
        fillIn(vn_neuesProjekt(active), QStringLiteral("Zweitfall"), 24000);
    } else if (kind == QLatin1String("other slot active")) {
        const ProjektIndex other = vn_getNextFreeSteuerPtrIndex();
        fillIn(vn_neuesProjekt(other), QStringLiteral("Zweitfall"), 24000);
        ProjektIndex::setActiveIndex(other);
    }
}

const QStringList kChanges{"stored entry", "import", "undo", "redo", "filing recorded", "case replaced",
                           "other slot active"};

} // namespace

class CaseRevisionTest : public QObject
{
    Q_OBJECT
    // A window for each row: the parts share the rows.
    Q_CLASSINFO("FenuTestRowsInParts", "viewsFollowTheCase")

private slots:
    void init()
    {
        ModeFixture::startWith({QStringLiteral("-edition=2"), QStringLiteral("-variant=2")});
        vnOptionsGlobal::updateOptionData(DatenTyp(1), QStringLiteral("enableIndoRedo"), QStringLiteral("Private"));
        fillIn(activeCase(), QStringLiteral("Erstfall"), 42000);
    }

    void cleanup()
    {
        ProjektIndex::setActiveIndex(ProjektIndex::defaultIndex());
        for (int slot = ProjektIndex::kFirstFreeSlot; slot < ProjektIndex::kSlotCount; ++slot)
            DeleteSteuerPtr(ProjektIndex(slot));
        ModeFixture::cleanUp();
    }

    // Every change of the case moves its revision; every view of its
    // figures shows what a fresh build of it shows, both when it is on
    // screen at the change and when it comes back on screen after it.
    void viewsFollowTheCase_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("onScreen");
        int row = 0;
        for (const QString& change : kChanges) {
            for (const QString& view : views().keys()) {
                if (FenuTest::rowOfPart(row++))
                    QTest::addRow("%s, %s, on screen", qPrintable(change), qPrintable(view)) << change << view << true;
                if (FenuTest::rowOfPart(row++))
                    QTest::addRow("%s, %s, shown again", qPrintable(change), qPrintable(view)) << change << view << false;
            }
        }
    }

    void viewsFollowTheCase()
    {
        QFETCH(QString, change);
        QFETCH(QString, view);
        QFETCH(bool, onScreen);
        const QTemporaryDir folder;
        RecordingWindow window(RecordingWindow::RunsAsTheProgram);
        window.setCaseOpen(true);
        vnCommonApplication::setMainWidget(&window);
        window.resize(1280, 800);
        window.show();
        const View shown = views().value(view);
        shown.open(window);
        QCoreApplication::processEvents();
        QCOMPARE(shown.shown(window), shown.fresh(window));
        const QStringList before = shown.shown(window);
        const quint64 revision = CaseRevision::current();

        if (!onScreen)
            window.hide();
        ::change(change, folder.path());
        QVERIFY(CaseRevision::current() != revision);
        QCoreApplication::processEvents();
        if (!onScreen)
            window.show();
        QCoreApplication::processEvents();

        QCOMPARE(shown.shown(window), shown.fresh(window));
        const bool figuresMove = change != QLatin1String("undo") && change != QLatin1String("filing recorded");
        if (view == QLatin1String("computation") && figuresMove)
            QVERIFY(shown.shown(window) != before);
        for (KVO::Flyout* flyout : window.findChildren<KVO::Flyout*>())
            delete flyout;
        kvoPlausilistenFlyout::kill();
        vnCommonApplication::setMainWidget(nullptr);
    }
};

FENU_TEST_MAIN(CaseRevisionTest)
#include "tst_caserevision.moc"
