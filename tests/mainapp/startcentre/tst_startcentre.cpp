// The start centre: its sizes and tables, the mode column and the actions
// per edition, the recent list with its pins and menu, the videos and the
// video show, and the main window's slots that show, close and return to it,
// with the quit it asks for.
#include "core/data/datentyp.h"
#include "fenutest.h"
#include "gui/help/vnhelpbrowser.h"
#include "modefixture.h"
#include "recordingwindow.h"

#include "base/log/vnlog.h"
#include "core/options/optionstore.h"
#include "core/case/steuer.h"
#include "core/cloud/cloudfile.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/recent/kvodateixml.h"
#include "gui/application/vncommonapplication.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/files/vnfilebutton.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/widgets/vnuebersichtsbutton.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/notavailable/notavailable.h"
#include "kvoservices/video/videopreviewbutton.h"
#include "mainapp/backstage/kvo_modibutton.h"
#include "mainapp/backstage/kvo_startcenter.h"
#include "mainapp/backstage/kvo_startcenterwidget.h"
#include "mainapp/backstage/startcenterrules.h"
#include "mainapp/fenustartpage.h"
#include "mainapp/opendialog/opendialog.h"
#include "widgets/dialog/dialogbutton.h"
#include "widgets/dialog/kvodialog.h"
#include "widgets/label/kvolabel.h"
#include "widgets/lines/hairline.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QLabel>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStyle>

using KVO::DialogButton;
using KvoServices::ScriptedUserInteraction;
using namespace StartCenterRules;

namespace {

QString hqStandard()
{
    return QStringLiteral("-progid=HQ_STD");
}

// The main window with the start-page commands and mode selections it gets
// recorded; each goes on to the window only when asked.
class StartCentreWindow : public FenuTest::RecordingWindow
{
public:
    QStringList backstageCommands;
    QStringList selections;
    bool passCommands = false;
    bool runSelections = false;

    void backstageAction(QString command) override
    {
        backstageCommands.append(command);
        if (passCommands)
            FenuTest::RecordingWindow::backstageAction(command);
    }

    void slotHandleModiSelection(PROGRAM_MODE mode, ulong command, QString startCode) override
    {
        selections.append(QStringLiteral("0x%1 %2").arg(ulong(mode), 0, 16).arg(command));
        if (runSelections)
            FenuTest::RecordingWindow::slotHandleModiSelection(mode, command, startCode);
    }

    KVO_StartCenter* startCentre() const { return findChild<KVO_StartCenter*>(QStringLiteral("KVO_StartCenter")); }
    KVO_StartCenterWidget* widget() const { return startCentre() ? startCentre()->startCenterWidget() : nullptr; }
};

// Opens the https addresses handed to the desktop, by recording them.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Counts the widgets put into the object it watches.
class ChildCounter : public QObject
{
public:
    int added = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded)
            ++added;
        return false;
    }
};

void flushQueuedCalls()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void setPrivate(const QString& key, int value)
{
    vnOptionsGlobal::updateOptionData(DatenTyp(value), key, OptionSection::Private);
}

QList<quint32> modeButtons(const KVO_StartCenterWidget* widget)
{
    QList<quint32> modes;
    const QWidget* column = widget->findChild<QWidget*>(QStringLiteral("modiColumn"));
    for (int i = 0; i < column->layout()->count(); ++i) {
        if (auto* button = qobject_cast<KVO_ModiButton*>(column->layout()->itemAt(i)->widget()))
            modes.append(quint32(widget->findChild<QButtonGroup*>()->id(button)));
    }
    return modes;
}

QStringList actionTexts(const KVO_StartCenterWidget* widget)
{
    QStringList texts;
    for (const vnUebersichtsButton* button : widget->findChildren<vnUebersichtsButton*>())
        texts.append(button->text());
    return texts;
}

vnUebersichtsButton* actionButton(const KVO_StartCenterWidget* widget, const QString& text)
{
    for (vnUebersichtsButton* button : widget->findChildren<vnUebersichtsButton*>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

void selectMode(KVO_StartCenterWidget* widget, int mode)
{
    auto* group = widget->findChild<QButtonGroup*>();
    if (QAbstractButton* button = group->button(mode)) {
        button->setChecked(true);
        return;
    }
    group->setExclusive(false);
    if (QAbstractButton* checked = group->checkedButton())
        checked->setChecked(false);
    group->setExclusive(true);
}

// A registry entry of a local case.
kvoDateiXmlEntry entry(const QString& fileName, quint32 mode, bool pinned = false)
{
    kvoDateiXmlEntry result(QDir(FenuTest::homeDir()).filePath(fileName), mode);
    result.setPinned(pinned);
    return result;
}

// A registry entry of a case in the online storage, with the name it has there.
kvoDateiXmlEntry cloudEntry(int cloudId, const QString& name, quint32 mode)
{
    kvoDateiXmlEntry result = entry(QStringLiteral("%1.gewerbe2017").arg(cloudId), mode);
    result.setCloudFile(cloudId, QStringLiteral("demo"), QStringLiteral("a1"));
    result.setDisplayText(name);
    return result;
}

// Fills the registry so that it lists the entries in the order given.
void fillRegistry(const QList<kvoDateiXmlEntry>& entries)
{
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        QVERIFY(kvoDateiXml::instance().addEntry(*it));
}

// The file buttons' names of a layout, in order.
QStringList namesIn(const QLayout* layout)
{
    QStringList names;
    for (int i = 0; layout && i < layout->count(); ++i) {
        if (auto* button = qobject_cast<vnFileButton*>(layout->itemAt(i)->widget()))
            names.append(button->getXmlEntry().displayName());
    }
    return names;
}

QWidget* recentList(const KVO_StartCenterWidget* widget)
{
    return widget->findChild<QScrollArea*>(QStringLiteral("recentFilesArea"))->widget();
}

vnFileButton* fileButton(const KVO_StartCenterWidget* widget, const QString& name)
{
    for (vnFileButton* button : recentList(widget)->findChildren<vnFileButton*>()) {
        if (button->getXmlEntry().displayName() == name)
            return button;
    }
    return nullptr;
}

} // namespace

class StartCentreTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StartCentreWindow> m_window;

    // A run of the edition with a window that shows the start centre; the
    // preparation runs on the fresh settings before the window is made.
    KVO_StartCenterWidget* start(const QStringList& args = {hqStandard()},
                                 const std::function<void()>& prepare = {})
    {
        m_window.reset();
        ModeFixture::startWith(args);
        if (prepare)
            prepare();
        KvoServices::vn_resetNotAvailableLog();
        m_window = std::make_unique<StartCentreWindow>();
        m_window->removeViewController();
        setPrivate(OptionKey::KeinFallAngelegt, 1);
        m_window->showBackStage();
        return m_window->widget();
    }

private slots:
    void cleanup()
    {
        m_window.reset();
        flushDeletions();
        ModeFixture::cleanUp();
    }

    void windowSizes_data()
    {
        QTest::addColumn<int>("fontPixels");
        QTest::addColumn<int>("columnWidth");
        QTest::newRow("font 13") << 13 << 455;
        QTest::newRow("font 14") << 14 << 463;
        QTest::newRow("font 16") << 16 << 527;
    }

    void windowSizes()
    {
        QFETCH(int, fontPixels);
        QFETCH(int, columnWidth);
        QCOMPARE(leftColumnWidth(fontPixels), columnWidth);
    }

    void windowHeights_data()
    {
        QTest::addColumn<int>("available"); // -1: no screen
        QTest::addColumn<int>("height");
        QTest::newRow("900") << 900 << 830;
        QTest::newRow("1080") << 1080 << 898;
        QTest::newRow("no screen") << -1 << 872;
    }

    void windowHeights()
    {
        QFETCH(int, available);
        QFETCH(int, height);
        QCOMPARE(windowHeight(available < 0 ? std::nullopt : std::optional<int>(available)), height);
        if (available > 0)
            QCOMPARE(centredPosition(QSize(1400, available), QSize(windowWidth, height)),
                     QPoint((1400 - windowWidth) / 2, (available - height) / 2));
    }

    // The window as the main window makes it: fixed size, named, centred.
    void windowOnTheScreen()
    {
        KVO_StartCenterWidget* widget = start();
        KVO_StartCenter* centre = m_window->startCentre();
        const QSize available = QGuiApplication::primaryScreen()->availableSize();
        QCOMPARE(centre->objectName(), QStringLiteral("KVO_StartCenter"));
        QCOMPARE(centre->width(), windowWidth);
        QCOMPARE(centre->height(), windowHeight(available.height()));
        QCOMPARE(centre->pos(), centredPosition(available, centre->size()));
        QCOMPARE(widget->leftColumnWidth(), leftColumnWidth(QFontInfo(QApplication::font()).pixelSize()));
        QCOMPARE(widget->defaultLeftColumnWidth(), defaultLeftColumnWidth);
    }

    // Mode buttons in the column's order, the right column's actions, the
    // video preview and the header per edition.
    void columnsPerEdition_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QList<quint32>>("modes");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("firstButton");
        const QStringList standard{"Neu", "Öffnen", "Datenübernahme"};
        QTest::newRow("standard, logbook twelfth")
            << QStringList{hqStandard()}
            << QList<quint32>{0x1, 0x200, 0x2, 0x10000, 0x20000, 0x8, 0x80, 0x100, 0x4000, 0x4000000, 0x100000, 0x80000}
            << standard << true << "Einkommensteuererklärung 2017" << "Einkommensteuererklärung 2017";
        QTest::newRow("EÜR edition, logbook third")
            << QStringList{"-progid=HQ_EUR_STD"}
            << QList<quint32>{0x1, 0x200, 0x4000000, 0x2, 0x10000, 0x20000, 0x8, 0x80, 0x100, 0x4000, 0x100000, 0x80000}
            << standard << false << "Einkommensteuererklärung 2017" << "Einkommensteuererklärung 2017";
        QTest::newRow("cash-basis edition")
            << QStringList{"-edition=6", "-variant=6", "-progid=HQ_FABU_EUR"}
            << QList<quint32>{0x200, 0x4000000, 0x20000, 0x80, 0x100} << standard << false
            << "Einnahmen-Überschuss-Rechnung 2018" << "Einnahmen-Überschuss-Rechnung 2018";
        QTest::newRow("cash book")
            << QStringList{"-edition=18", "-variant=18", "-progid=HQ_KASSE_STD"} << QList<quint32>{0x200}
            << QStringList{"Importieren", "Öffnen"} << false << "Kasse 2018" << "Kasse 2018";
        QTest::newRow("second product line, no preview")
            << QStringList{"-edition=17", "-subcode=OMRA", "-variant=17", "-progid=NV_STD_OMRA"}
            << QList<quint32>{0x1, 0x2, 0x10000, 0x20000, 0x8, 0x80, 0x100, 0x4000} << standard << false
            << "Einkommensteuererklärung 2017" << "Einkommensteuererklärung 2017";
    }

    void columnsPerEdition()
    {
        QFETCH(QStringList, args);
        QFETCH(QList<quint32>, modes);
        QFETCH(QStringList, actions);
        QFETCH(bool, preview);
        QFETCH(QString, header);
        QFETCH(QString, firstButton);
        KVO_StartCenterWidget* widget = start(args);
        QCOMPARE(modeButtons(widget), modes);
        QCOMPARE(actionTexts(widget), actions);
        QCOMPARE(widget->findChild<KvoServices::VideoPreviewButton*>() != nullptr, preview);
        QCOMPARE(widget->findChild<KVO::Label*>(QStringLiteral("headerlabel"))->text(), header);
        auto* first = widget->findChild<KVO_ModiButton*>();
        QCOMPARE(first->text() + QLatin1Char(' ') + first->sideText(), firstButton);
        QVERIFY(first->isChecked());
        QCOMPARE(widget->selectedMode(), int(modes.first()));
    }

    // Each action sends its start-page command for the selected mode;
    // without a chosen mode the user is asked to choose one.
    void actionCommands_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("command");
        const QStringList cashBook{"-edition=18", "-variant=18", "-progid=HQ_KASSE_STD"};
        QTest::newRow("new") << QStringList{hqStandard()} << 0x100 << "Neu" << "Backstage.Modi(256).New";
        QTest::newRow("open") << QStringList{hqStandard()} << 1 << "Öffnen" << "Backstage.Modi(1).OeffneOpenDialog";
        QTest::newRow("takeover, profit") << QStringList{hqStandard()} << 512 << "Datenübernahme"
                                          << "Backstage.Modi(512).DueWeitere";
        QTest::newRow("takeover, logbook") << QStringList{hqStandard()} << 0x4000000 << "Datenübernahme"
                                           << "Backstage.Modi(67108864).DueWeitere";
        QTest::newRow("takeover, income tax") << QStringList{hqStandard()} << 1 << "Datenübernahme"
                                              << "Backstage.Modi(1).OeffneDueDialog";
        QTest::newRow("takeover, no mode") << QStringList{hqStandard()} << -1 << "Datenübernahme" << "";
        QTest::newRow("new, no mode") << QStringList{hqStandard()} << -1 << "Neu" << "";
        QTest::newRow("cash book import") << cashBook << 512 << "Importieren" << "Backstage.Modi(512).ImportKasse";
        QTest::newRow("cash book open") << cashBook << 512 << "Öffnen" << "Backstage.Modi(512).OeffnenWeitere";
    }

    void actionCommands()
    {
        QFETCH(QStringList, args);
        QFETCH(int, mode);
        QFETCH(QString, action);
        QFETCH(QString, command);
        KVO_StartCenterWidget* widget = start(args);
        m_window->passCommands = true;
        selectMode(widget, mode);
        QCOMPARE(widget->selectedMode(), mode);
        ScriptedUserInteraction script;
        actionButton(widget, action)->click();
        QCOMPARE(m_window->backstageCommands, command.isEmpty() ? QStringList() : QStringList{command});
        if (mode == -1) {
            flushQueuedCalls();
            QVERIFY(m_window->selections.isEmpty());
            QVERIFY(!m_window->findChild<OpenDialog*>());
            QCOMPARE(script.transcript().size(), 1);
            QVERIFY(script.last().text.contains(QStringLiteral("Programmteil")));
        }
    }

    // The second product line's start centre offers one mode: it is the
    // chosen one, so "Neu" works at once.
    void theOnlyModeIsChosen()
    {
        KVO_StartCenterWidget* widget = start({QStringLiteral("-edition=4"), QStringLiteral("-variant=4")});
        const QList<QAbstractButton*> modes = widget->findChild<QButtonGroup*>()->buttons();
        QCOMPARE(modes.size(), 1);
        QVERIFY(widget->selectedMode() != -1);
        ScriptedUserInteraction script;
        actionButton(widget, QStringLiteral("Neu"))->click();
        QCOMPARE(m_window->backstageCommands,
                 QStringList{QStringLiteral("Backstage.Modi(%1).New").arg(widget->selectedMode())});
    }

    // The header follows the mode chosen by the user.
    void choosingAModeChangesTheHeader()
    {
        KVO_StartCenterWidget* widget = start();
        auto* group = widget->findChild<QButtonGroup*>();
        QTest::mouseClick(group->button(PROGRAM_MODE::UST_VA), Qt::LeftButton);
        QCOMPARE(widget->selectedMode(), int(PROGRAM_MODE::UST_VA));
        QCOMPARE(widget->findChild<KVO::Label*>(QStringLiteral("headerlabel"))->text(),
                 QStringLiteral("Umsatzsteuer-Voranmeldung und weitere Anmeldungen 2018"));
        const auto* preview = widget->findChild<KvoServices::VideoPreviewButton*>();
        QVERIFY(!preview->backgroundImage(KvoServices::VideoPreviewButton::Normal).isNull());
        QVERIFY(!preview->foregroundImage(KvoServices::VideoPreviewButton::Pressed).isNull());
    }

    // The back button: only while a case exists, and gone when it closes.
    void backButton()
    {
        start();
        QVERIFY(m_window->startCentre()->isVisible());
        auto* back = m_window->widget()->findChild<QPushButton*>(QStringLiteral("backButton"));
        QVERIFY(back->isHidden());
        m_window->closeBackStage(QStringLiteral("donotopen"));
        setPrivate(OptionKey::KeinFallAngelegt, 0);
        m_window->showBackStage();
        back = m_window->widget()->findChild<QPushButton*>(QStringLiteral("backButton"));
        QVERIFY(!back->isHidden());
        emit m_window->dateiClosed();
        QVERIFY(back->isHidden());
    }

    // A case opened from the start centre after the last one was closed
    // shows the interview with its tree again.
    void openingAfterCloseShowsTheInterview()
    {
        m_window.reset();
        ModeFixture::startWith({hqStandard()});
        m_window = std::make_unique<StartCentreWindow>();
        ViewControllerBase* controller = m_window->getViewControllerBase();
        QVERIFY(controller);
        setPrivate(OptionKey::KeinFallAngelegt, 1);
        m_window->showBackStage();
        controller->reset(true);
        QVERIFY(!controller->existViewer(InterviewViewer));
        m_window->closeBackStage(QStringLiteral("donotopen"));
        QVERIFY(m_window->isVisible());
        QVERIFY(controller->existViewer(InterviewViewer));
    }

    // The main window keeps one start centre and hides while it shows.
    void showBackStageKeepsOneWindow()
    {
        start();
        const QPointer<KVO_StartCenter> first = m_window->startCentre();
        QSignalSpy shown(m_window.get(), &vnCommonMainWindow::backstageShown);
        m_window->showBackStage();
        m_window->showBackStageQueued();
        flushQueuedCalls();
        int named = 0;
        for (const QWidget* window : QApplication::topLevelWidgets())
            named += window->objectName() == QLatin1String("KVO_StartCenter") ? 1 : 0;
        QCOMPARE(named, 1);
        QCOMPARE(m_window->startCentre(), first.data());
        QVERIFY(first->isVisible());
        QVERIFY(!m_window->isVisible());
        QVERIFY(vn_isBackStageActive());
        QCOMPARE(shown.count(), 0);

        // The start page inside the window removes the start centre.
        setPrivate(OptionKey::UseStartcenter, 0);
        m_window->showBackStage();
        flushDeletions();
        QVERIFY(!first);
        QVERIFY(m_window->isVisible());
        QCOMPARE(shown.count(), 1);
        QVERIFY(m_window->mainWidgetFactory()->isBackStageActive());
    }

    // Without a main window of the program, the actions do nothing.
    void withoutTheProgramsMainWindow()
    {
        ModeFixture::startWith({hqStandard()});
        QWidget other;
        other.setWindowTitle(QStringLiteral("Anderes Programm"));
        vnCommonApplication::setMainWidget(&other);
        KVO_StartCenter centre(nullptr, Qt::WindowFlags());
        KVO_StartCenterWidget* widget = centre.startCenterWidget();
        QCOMPARE(centre.windowTitle(), other.windowTitle());
        ScriptedUserInteraction script;
        for (const QString& action : actionTexts(widget))
            actionButton(widget, action)->click();
        widget->goBack();
        widget->showVideo();
        flushQueuedCalls();
        QVERIFY(script.transcript().isEmpty());
        vnCommonApplication::setMainWidget(nullptr);
    }

    // The start centre is the default; the option file can choose the page
    // inside the window.
    void startCentreIsTheDefault()
    {
        ModeFixture::startWith({});
        QCOMPARE(vnOptionsGlobal::getOptionData(OptionKey::UseStartcenter, OptionSection::Private).toInt(), 1);
        QVERIFY(usesStartCentreWindow());
        FenuTest::removeSettingsFiles();
        QFile file(KvoPlatformApi::OptionStore::defaultPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Private]\nUseStartcenter=I:0\n");
        file.close();
        FenuTest::startWith({});
        QVERIFY(!usesStartCentreWindow());
    }

    // The dialog that closing the start page opens.
    void dialogAfterClosing_data()
    {
        QTest::addColumn<QString>("progid");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("empty") << "NV_STD" << "" << "DEFAULTDLG";
        QTest::newRow("empty in HQ_*") << "HQ_STD" << "" << "";
        QTest::newRow("donotopen") << "NV_STD" << "donotopen" << "";
        QTest::newRow("a path") << "HQ_STD" << "AA[M]\\AA0001" << "AA[M]\\AA0001";
    }

    void dialogAfterClosing()
    {
        QFETCH(QString, progid);
        QFETCH(QString, path);
        QFETCH(QString, dialog);
        FenuTest::startWith({QStringLiteral("-progid=") + progid});
        QCOMPARE(StartPageDisplay::dialogAfterClose(path), dialog);
    }

    // Closing the start page: the start centre goes, the main window shows
    // the work area and the dialog of the path.
    void closeBackStageShowsTheWorkArea()
    {
        start({QStringLiteral("-progid=NV_STD")});
        const QPointer<KVO_StartCenter> centre = m_window->startCentre();
        QSignalSpy closed(m_window.get(), &vnCommonMainWindow::backstageClosed);
        m_window->closeBackStage(QString());
        QVERIFY(centre && centre->isHidden() && centre->objectName().isEmpty());
        flushDeletions();
        QVERIFY(!centre);
        QVERIFY(m_window->isVisible());
        QVERIFY(!vn_isBackStageActive());
        QCOMPARE(closed.count(), 1);
        QVERIFY(!m_window->mainWidgetFactory()->getLastDlgPath().isEmpty());

        // Once more while nothing is shown: the window stays, nothing opens.
        m_window->closeBackStage(QString());
        QCOMPARE(closed.count(), 1);
        QVERIFY(m_window->isVisible());
    }

    // Closing the start page inside the main window brings the work area
    // back as the case is: the planning notice as the mode is now.
    void closingTheInnerStartPageShowsThePlanningNoticeAsItIs()
    {
        start({hqStandard()}, [] { setPrivate(OptionKey::UseStartcenter, 0); });
        QVERIFY(m_window->mainWidgetFactory()->isBackStageActive());
        auto* notice = m_window->mainWidgetFactory()->getCentralWidget()->findChild<QLabel*>(
            QStringLiteral("planspielmodusHinweis"));
        notice->show();
        m_window->closeBackStage(QStringLiteral("donotopen"));
        QVERIFY(!m_window->mainWidgetFactory()->isBackStageActive());
        QVERIFY(notice->isHidden());
    }

    // The window's own back button and "Neu" end the start centre from inside
    // one of its slots without harm.
    void buttonsOfTheStartCentreEndIt_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("mode");
        QTest::newRow("back") << "backButton" << 1;
        QTest::newRow("new, same mode") << "Neu" << 1;
        QTest::newRow("new, other mode") << "Neu" << 0x100;
    }

    void buttonsOfTheStartCentreEndIt()
    {
        QFETCH(QString, button);
        QFETCH(int, mode);
        KVO_StartCenterWidget* widget = start();
        const QPointer<KVO_StartCenter> centre = m_window->startCentre();
        m_window->passCommands = true;
        m_window->runSelections = true;
        m_window->runCommands = true;
        if (button == QLatin1String("backButton")) {
            setPrivate(OptionKey::KeinFallAngelegt, 0);
            widget->findChild<QPushButton*>(QStringLiteral("backButton"))->click();
        } else {
            selectMode(widget, mode);
            actionButton(widget, button)->click();
        }
        m_window->postedCommands();
        flushQueuedCalls();
        flushDeletions();
        QVERIFY(!centre);
        QVERIFY(m_window->isVisible());
        QVERIFY(!vn_isBackStageActive());
        QVERIFY(m_window->isCaseOpen());
        QCOMPARE(quint32(KVO::Project::getCurrentModi()), quint32(mode));
    }

    // A new case (3060) from elsewhere while the start centre shows: there
    // is no case to leave, so nothing is asked and the new case takes the
    // start centre's place.
    void newCaseElsewhereWithoutCase()
    {
        start();
        m_window->runCommands = true;
        ScriptedUserInteraction script;
        PostQtWmCommand(*m_window, CommandId::NewCase);
        m_window->postedCommands();
        flushQueuedCalls();
        flushDeletions();
        QVERIFY(script.transcript().isEmpty());
        QVERIFY(m_window->isCaseOpen());
        QVERIFY(!m_window->startCentre() || !m_window->startCentre()->isVisible());
        QVERIFY(m_window->isVisible());
    }

    // Leaving the open case for the start page: the save question, its
    // answers, and no question without a case or while planning stays on.
    void jumpToBackstageOpenNew_data()
    {
        QTest::addColumn<bool>("caseOpen");
        QTest::addColumn<bool>("planning");
        QTest::addColumn<int>("answer"); // 0: no question expected
        QTest::addColumn<int>("saveResult");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("saves");
        QTest::newRow("no case yet") << false << false << 0 << 1 << true << 0;
        QTest::newRow("saved") << true << false << int(DialogButton::Save) << 1 << true << 1;
        QTest::newRow("save failed") << true << false << int(DialogButton::Save) << 0 << false << 1;
        QTest::newRow("not to be saved") << true << false << int(DialogButton::Discard) << 1 << true << 0;
        QTest::newRow("cancel") << true << false << int(DialogButton::Cancel) << 1 << false << 0;
        QTest::newRow("planning stays on") << true << true << 0 << 1 << false << 0;
    }

    void jumpToBackstageOpenNew()
    {
        QFETCH(bool, caseOpen);
        QFETCH(bool, planning);
        QFETCH(int, answer);
        QFETCH(int, saveResult);
        QFETCH(bool, shown);
        QFETCH(int, saves);
        start();
        m_window->closeBackStage(QStringLiteral("donotopen"));
        flushDeletions();
        setPrivate(OptionKey::KeinFallAngelegt, caseOpen ? 0 : 1);
        ModeFixture::activeCase()->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp(QStringLiteral("X")));
        m_window->planning = planning;
        m_window->saveResult = saveResult;
        ScriptedUserInteraction script;
        if (answer != 0)
            script.answerChoice(answer);

        m_window->jumpToBackstageOpenNew();
        flushQueuedCalls();
        QCOMPARE(script.transcript().size(), answer != 0 ? 1 : 0);
        if (answer != 0)
            QCOMPARE(script.last().text, QStringLiteral("Möchten Sie die Änderungen an „Neuer Fall“ speichern?"));
        QCOMPARE(m_window->saves, saves);
        QCOMPARE(m_window->startCentre() != nullptr && m_window->startCentre()->isVisible(), shown);
        QCOMPARE(m_window->isVisible(), !shown);
        if (shown && caseOpen)
            QCOMPARE(ModeFixture::activeCase()->SichernNoetig(), 0);
    }

    // With the start page inside the window, the page for new cases follows.
    void jumpToBackstageOpenNewInTheWindow()
    {
        start();
        setPrivate(OptionKey::UseStartcenter, 0);
        m_window->jumpToBackstageOpenNew();
        flushQueuedCalls();
        QCOMPARE(m_window->backstageCommands, QStringList{QStringLiteral("Backstage.ShowNew")});
        QVERIFY(m_window->mainWidgetFactory()->isBackStageActive());
    }

    // Closing the start centre never closes it: the main window's quit runs
    // (3068), which asks about unsaved data and ends the program unless the
    // user keeps it.
    void closingTheStartCentreQuits_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("ended");
        QTest::newRow("nothing to save") << 0 << true;
        QTest::newRow("not saved") << int(DialogButton::Discard) << true;
        QTest::newRow("cancelled") << int(DialogButton::Cancel) << false;
    }

    void closingTheStartCentreQuits()
    {
        QFETCH(int, answer);
        QFETCH(bool, ended);
        start();
        m_window->runCommands = true;
        if (answer != 0) {
            setPrivate(OptionKey::KeinFallAngelegt, 0);
            ModeFixture::activeCase()->setValue(QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name"), DatenTyp(QStringLiteral("X")));
        }
        ScriptedUserInteraction script;
        if (answer != 0)
            script.answerChoice(answer);
        QSignalSpy closed(m_window.get(), &vnCommonMainWindow::mainWindowClosed);

        QVERIFY(!m_window->startCentre()->close());
        QVERIFY(m_window->startCentre()->isVisible());
        QCOMPARE(m_window->postedCommands(), QList<int>{CommandId::Quit});
        QCOMPARE(script.transcript().size(), answer != 0 ? 1 : 0);
        QCOMPARE(closed.count(), ended ? 1 : 0);
    }

    // The recent row: pinned cases first, a hair line, the others, each group
    // in the registry's order; the hair line lasts while a case is pinned.
    void recentRowAndPins()
    {
        KVO_StartCenterWidget* widget = start({hqStandard()}, [] {
            fillRegistry({entry("a.tolm2017", 1), entry("b.tolm2017", 1, true), entry("c.tolm2017", 1),
                          entry("d.tolm2017", 1, true), entry("e.tolm2017", 1)});
        });
        QWidget* list = recentList(widget);
        auto* row = static_cast<QHBoxLayout*>(list->layout());
        QCOMPARE(namesIn(list->findChild<QLayout*>(QStringLiteral("recentFileButtonsPinLayout"))),
                 (QStringList{"b", "d"}));
        QVERIFY(qobject_cast<KVO::HairLine*>(row->itemAt(1)->widget()));
        QCOMPARE(namesIn(list->findChild<QLayout*>(QStringLiteral("recentFileButtonsLayout"))),
                 (QStringList{"a", "c", "e"}));
        QCOMPARE(widget->findChild<QScrollArea*>(QStringLiteral("recentFilesArea"))->minimumHeight(),
                 recentAreaMinimumHeight(5, widget->style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
        const QPointer<KVO::HairLine> hairLine = list->findChild<KVO::HairLine*>();

        widget->onTogglePinRequest(fileButton(widget, QStringLiteral("b")));
        flushDeletions();
        list = recentList(widget);
        QCOMPARE(namesIn(list->findChild<QLayout*>(QStringLiteral("recentFileButtonsPinLayout"))), QStringList{"d"});
        QCOMPARE(list->findChild<KVO::HairLine*>(), hairLine.data());
        QVERIFY(!kvoDateiXml::instance().getEntryByFilepathHash(entry("b.tolm2017", 1).getFilePathHash()).isPinned());

        widget->onTogglePinRequest(fileButton(widget, QStringLiteral("d")));
        flushDeletions();
        list = recentList(widget);
        QVERIFY(!list->findChild<QLayout*>(QStringLiteral("recentFileButtonsPinLayout")));
        QVERIFY(!hairLine);
        QCOMPARE(namesIn(list->findChild<QLayout*>(QStringLiteral("recentFileButtonsLayout"))),
                 (QStringList{"a", "b", "c", "d", "e"}));
    }

    void recentAreaHeight_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("withScrollBar");
        QTest::newRow("four") << 4 << false;
        QTest::newRow("five") << 5 << true;
    }

    void recentAreaHeight()
    {
        QFETCH(int, files);
        QFETCH(bool, withScrollBar);
        QCOMPARE(recentAreaMinimumHeight(files, 17), withScrollBar ? 157 : 140);
    }

    // A local click opens the case in its own mode; a cloud click hands the
    // case's record to the main window in its own mode; the menu's links
    // go to the window as the program's own.
    void recentFileActions()
    {
        kvoDateiXmlEntry cloud = cloudEntry(5, QStringLiteral("Werkstatt <b>Kunz</b>"), PROGRAM_MODE::GEWST);
        cloud.setLastModified(QDateTime(QDate(2017, 3, 5), QTime(9, 7)));
        const kvoDateiXmlEntry local = entry("fall.umsatz2017", PROGRAM_MODE::UST);
        KVO_StartCenterWidget* widget = start({hqStandard()}, [&] { fillRegistry({local, cloud}); });
        const QString hash = local.getFilePathHash();

        fileButton(widget, QStringLiteral("fall"))->click();
        QCOMPARE(m_window->backstageCommands,
                 QStringList{QStringLiteral("Backstage.Modi(128).openlastproject(%1)").arg(hash)});

        m_window->backstageCommands.clear();
        vnFileButton* cloudButton = fileButton(widget, QStringLiteral("Werkstatt <b>Kunz</b>"));
        cloudButton->click();
        flushQueuedCalls();
        QCOMPARE(m_window->backstageCommands, QStringList{QStringLiteral("Backstage.Tolmcloud.Modi(256).OpenFile")});
        const auto record = m_window->property("CloudFileFromOpenDialog").value<cloudFile>();
        QCOMPARE(record.id, 5);
        QCOMPARE(record.name, QStringLiteral("Werkstatt <b>Kunz</b>"));
        QCOMPARE(record.year, 2017);
        QCOMPARE(record.accountName, QStringLiteral("demo"));
        QCOMPARE(record.lastChangeText, QStringLiteral("05.03.2017 | 09:07 Uhr"));
        QCOMPARE(record.taxKind, QStringLiteral("GST"));

        // The cloud case's menu offers only the pin; closed, it sends nothing.
        m_window->backstageCommands.clear();
        emit cloudButton->customContextMenuRequested(QPoint(5, 5));
        auto* menu = cloudButton->findChild<QMenu*>(QStringLiteral("RecentFileContextMenu"));
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("Datei in der Liste fixieren"));
        menu->close();
        flushQueuedCalls();
        QVERIFY(m_window->backstageCommands.isEmpty());

        // The local case's menu: pin, remove, properties.
        vnFileButton* localButton = fileButton(widget, QStringLiteral("fall"));
        emit localButton->customContextMenuRequested(QPoint(5, 5));
        menu = localButton->findChild<QMenu*>(QStringLiteral("RecentFileContextMenu"));
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts.append(action->text());
        QCOMPARE(texts, (QStringList{"Datei in der Liste fixieren", "Datei aus der Liste entfernen", QString(),
                                     "Dateieigenschaften"}));
        menu->actions().at(1)->trigger();
        menu->actions().at(3)->trigger();
        flushQueuedCalls();
        QCOMPARE(m_window->backstageCommands,
                 (QStringList{QStringLiteral("backstage.modi(128).deletefile(%1)").arg(hash),
                              QStringLiteral("backstage.modi(128).eigenschaften(%1)").arg(hash)}));
    }

    // Removing a case through the window's command rebuilds the row.
    void removedCaseLeavesTheRow()
    {
        KVO_StartCenterWidget* widget =
            start({hqStandard()}, [] { fillRegistry({entry("a.tolm2017", 1), entry("b.tolm2017", 1)}); });
        m_window->passCommands = true;
        ScriptedUserInteraction script;
        script.answerDialog([](QDialog& dialog) {
            auto& box = static_cast<KVO::Dialog&>(dialog);
            box.button(DialogButton::Yes)->click();
            return box.result();
        });
        emit fileButton(widget, QStringLiteral("a"))->customContextMenuRequested(QPoint(5, 5));
        fileButton(widget, QStringLiteral("a"))->findChild<QMenu*>()->actions().at(1)->trigger();
        flushQueuedCalls();
        flushQueuedCalls();
        flushDeletions();
        QCOMPARE(namesIn(recentList(widget)->findChild<QLayout*>(QStringLiteral("recentFileButtonsLayout"))),
                 QStringList{"b"});
    }

    // An unreadable registry shows no row and writes nothing back; an
    // invalid entry has neither pin nor menu.
    void unreadableRegistryAndInvalidEntries()
    {
        KVO_StartCenterWidget* widget = start({hqStandard()}, [] {
            QFile file(kvoDateiXml::registryPath(2017));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<recentFiles");
            file.close();
            kvoDateiXml::releaseInstances();
        });
        QVERIFY(widget->findChild<KVO::Label*>(QStringLiteral("recentFilesHeading"))->isHidden());
        QVERIFY(widget->findChild<QScrollArea*>(QStringLiteral("recentFilesArea"))->isHidden());
        KvoPlatformApi::LogCapture log;
        widget->onEntryChanged(entry("a.tolm2017", 1));
        QVERIFY(log.contains(QStringLiteral("mainapp/backstage/kvo_startcenter:678")));

        vnFileButton invalid(kvoDateiXmlEntry(), widget);
        connect(&invalid, &vnFileButton::togglePinn, widget, &KVO_StartCenterWidget::onTogglePinRequest);
        connect(&invalid, &QWidget::customContextMenuRequested, widget,
                &KVO_StartCenterWidget::showRecentFileContextMenu);
        QSignalSpy changed(&invalid, &vnFileButton::entryChanged);
        emit invalid.togglePinn(&invalid);
        emit invalid.customContextMenuRequested(QPoint(1, 1));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!invalid.findChild<QMenu*>());
    }

    // A sample case in the recent row shows what it is, not its file's name.
    void recentSampleCaseByItsTitle()
    {
        KVO_StartCenterWidget* widget
            = start({hqStandard()}, [] { fillRegistry({entry("konfigurator_verheiratet.conf2017", 1)}); });
        QCOMPARE(recentList(widget)->findChild<vnFileButton*>()->title(), QStringLiteral("Musterfall: Verheiratet, ein Kind"));
    }

    // A burst of option changes rebuilds the row once, after the event.
    void optionChangesRebuildOnce()
    {
        KVO_StartCenterWidget* widget = start({hqStandard()}, [] { fillRegistry({entry("a.tolm2017", 1)}); });
        const QPointer<QWidget> before = recentList(widget);
        ChildCounter lists;
        widget->findChild<QScrollArea*>(QStringLiteral("recentFilesArea"))->viewport()->installEventFilter(&lists);
        fillRegistry({entry("b.tolm2017", 1)});
        for (int i = 0; i < 3; ++i)
            vnOptionsGlobal::updateOptionData(DatenTyp(i), QStringLiteral("Irgendwas"));
        QCOMPARE(recentList(widget), before.data());
        flushQueuedCalls();
        // One list put in for the three changes; the one before goes.
        QCOMPARE(lists.added, 1);
        flushDeletions();
        QVERIFY(!before);
        QCOMPARE(namesIn(recentList(widget)->findChild<QLayout*>(QStringLiteral("recentFileButtonsLayout"))),
                 (QStringList{"b", "a"}));
    }

    void videoTable_data()
    {
        QTest::addColumn<QString>("entries");
        QTest::addColumn<int>("video");
        QTest::newRow("advance returns: the first") << videoIdsForModi(PROGRAM_MODE::UST_VA) << 121;
        QTest::newRow("income tax") << videoIdsForModi(PROGRAM_MODE::EST) << 101;
        QTest::newRow("0x1000: none") << videoIdsForModi(PROGRAM_MODE::UNNAMED_1000) << 0;
        QTest::newRow("no ~") << "101" << 0;
        QTest::newRow("empty title") << "101~" << 0;
        QTest::newRow("not a number") << "abc~Titel" << 0;
    }

    void videoTable()
    {
        QFETCH(QString, entries);
        QFETCH(int, video);
        QCOMPARE(firstVideoId(entries), video);
    }

    // What the video button shows for a mode: the mode's picture, and the
    // title of the video it plays.
    void videoButtonShowsTheMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::newRow("income tax") << int(PROGRAM_MODE::EST) << "Einkommsteuererklärung";
        QTest::newRow("logbook") << int(PROGRAM_MODE::FAHRTENBUCH) << "Fahrtenbuch";
    }

    void videoButtonShowsTheMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, title);
        KVO_StartCenterWidget* widget = start();
        selectMode(widget, mode);
        auto* button = widget->findChild<KvoServices::VideoPreviewButton*>();
        QVERIFY(!button->backgroundImage(0).isNull());
        ScriptedUserInteraction script;
        button->click();
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY2(script.last().text.contains(QStringLiteral("„%1“").arg(title)), qPrintable(script.last().text));
    }

    // The video button plays the mode's first video; no video ships, which
    // the user learns, naming it, with the help's first steps offered
    // instead.
    void playingAVideo()
    {
        KVO_StartCenterWidget* widget = start();
        selectMode(widget, PROGRAM_MODE::UST_VA);
        ScriptedUserInteraction script;
        script.answerChoice(int(KVO::DialogButton::Yes));
        widget->findChild<KvoServices::VideoPreviewButton*>()->click();
        QCOMPARE(script.transcript().size(), 1);
        QVERIFY2(script.last().text.contains(QStringLiteral("Das Video „Umsatzsteuer-Voranmeldung“ wird wie alle "
                                                            "Videos nicht mit dem Programm ausgeliefert")),
                 qPrintable(script.last().text));
        QVERIFY(script.last().text.contains(QStringLiteral("„Ersten Schritte“")));
        QCOMPARE(vnHelpBrowser::instance()->currentPage(), QStringLiteral("start/erste_schritte.html"));
        vnHelpBrowser::instance()->close();
    }

    // The video show's box: without an answer (headless) nothing opens; the
    // address opens only as https.
    void videoShowBox_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("hint");
        QTest::newRow("no answer") << false << "https://example.org/sendung" << false << false;
        QTest::newRow("watch") << true << "https://example.org/sendung" << true << false;
        QTest::newRow("no address") << true << "" << false << true;
        QTest::newRow("not https") << true << "http://example.org/sendung" << false << true;
        QTest::newRow("a command") << true << "file:///usr/bin/xterm" << false << true;
    }

    void videoShowBox()
    {
        QFETCH(bool, answered);
        QFETCH(QString, address);
        QFETCH(bool, opened);
        QFETCH(bool, hint);
        KVO_StartCenterWidget* widget = start();
        vnOptionsGlobal::updateOptionData(DatenTyp(address), QStringLiteral("TolmExklusivAdresse"));
        UrlRecorder urls;
        ScriptedUserInteraction script;
        if (answered)
            script.answerChoice(0);
        widget->findChild<QAbstractButton*>(QStringLiteral("videoShowButton"))->click();
        QCOMPARE(script.transcript().first().title, QStringLiteral("tolm:Exklusiv"));
        QCOMPARE(urls.opened.size(), opened ? 1 : 0);
        QCOMPARE(script.transcript().size(), hint ? 2 : 1);
    }

    // The online-service menu sends the cloud commands: logged out, the
    // log-in opens the storage's log-in dialog.
    void onlineServiceMenu()
    {
        KVO_StartCenterWidget* widget = start();
        auto* button = widget->findChild<QAbstractButton*>(QStringLiteral("onlineServiceButton"));
        QCOMPARE(button->text(), QStringLiteral("tolm:web && App"));
        ScriptedUserInteraction script;
        button->click();
        auto* menu = widget->findChild<QMenu*>(QStringLiteral("onlineServiceMenu"));
        QStringList titles;
        for (const QAction* action : menu->actions())
            titles << action->text();
        QCOMPARE(titles, QStringList({"Anmelden …", "", "Was ist tolm:web?"}));
        m_window->passCommands = true;
        menu->actions().first()->trigger();
        QCOMPARE(m_window->backstageCommands, QStringList{"backstage.tolmcloud.anmelden"});
        QCOMPARE(script.transcript().size(), 1);
        QCOMPARE(script.last().kind, KvoServices::AskKind::Dialog);
    }
};

FENU_TEST_MAIN(StartCentreTest)
#include "tst_startcentre.moc"
