// The start centre's content: its construction, the mode column and the
// actions of the right column.
#include "mainapp/backstage/kvo_startcenterwidget.h"

#include "mainapp/backstage/kvo_modibutton.h"
#include "mainapp/backstage/kvo_startcenter.h"
#include "mainapp/backstage/startcenterrules.h"
#include "mainapp/fenu.h"
#include "mainapp/vers.h"

#include "core/cloud/vntolmcloudutils.h"
#include "core/macro/macrotext.h"
#include "core/options/privateoptions.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "core/recent/knowncasefilesmodel.h"
#include "gui/application/vncommonapplication.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/message/vnmessagebox.h"
#include "gui/style/vnstyle.h"
#include "gui/files/vnfilebutton.h"
#include "gui/widgets/vniconbutton.h"
#include "gui/widgets/vnuebersichtsbutton.h"
#include "kvoservices/video/videopreviewbutton.h"
#include "widgets/label/kvolabel.h"
#include "widgets/scroll/scrollareawithbutton.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

using StartCenterRules::Action;

namespace {

// The font whose size may widen the left column.
const int columnFont = 7;
const int headingHeight = 27;
const int bottomBarHeight = 45;
// The year cash-book editions work on.
const int cashBookYear = 2018;

QColor color(const char* name)
{
    return vn_getColor(QLatin1String(name));
}

void setBackground(QWidget* widget, const char* colorName)
{
    // Without the automatic fill a child widget would not paint its own window colour.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color(colorName));
    widget->setPalette(palette);
}

// The dark background of the left column, the cloud bar and the recent list.
QPalette darkPalette(const QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color("COLOR_STARTCENTER_BACKGROUND_DUNKEL"));
    return palette;
}

// The lighter bars: the recent list's heading and the bottom bar.
void setBarColors(QWidget* widget)
{
    // The palette is read again after this call, so that the text colour is added to the new
    // background and does not replace it.
    setBackground(widget, "COLOR_STARTCENTER_BACKGROUND_HELL");
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color("COLOR_TEXT_ON_DARK"));
    widget->setPalette(palette);
}

} // namespace

// A scroll area on the dark background: under the program's style sheet a
// palette does not pass on to children, so its viewport and its content
// (which the scroll area fills) get it as well.
void KVO_StartCenterWidget::setDarkScrollArea(QScrollArea* area)
{
    // The content may still be null, as for the recent list's area in the constructor. Code that
    // sets a new content has to call this again afterwards.
    for (QWidget* widget : {static_cast<QWidget*>(area), area->viewport(), area->widget()}) {
        if (widget)
            widget->setPalette(darkPalette(widget));
    }
    area->viewport()->setAutoFillBackground(true);
}

// Builds the parts from top to bottom and connects them last. The order matters: the create
// methods fill members that later steps use, and changeModi needs the header label made in
// createRightWidget. The recent files are listed through a filter that sits on the model.
KVO_StartCenterWidget::KVO_StartCenterWidget(KVO_StartCenter* parent)
    : QWidget(parent),
      m_leftColumnWidth(StartCenterRules::defaultLeftColumnWidth),
      m_defaultLeftColumnWidth(StartCenterRules::defaultLeftColumnWidth),
      m_modiGroup(new QButtonGroup(this)),
      m_recentFiles(new KnownCaseFilesModel(KnownCaseFilesModel::Year::Current, this)),
      m_listedFiles(new KnownCaseFilesFilter(this))
{
    m_listedFiles->setSourceModel(m_recentFiles);
    setObjectName(QStringLiteral("KVO_StartCenterWidget"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Fixed before the scroll area and the cloud bar are made, as both take this width.
    m_leftColumnWidth = StartCenterRules::leftColumnWidth(QFontInfo(vn_getFont(columnFont)).pixelSize());

    m_leftScrollArea = new KVO::ScrollAreaWithButton(this);
    m_leftScrollArea->setButtonMargins(0, 0);
    m_leftScrollArea->setButtonStyle(KVO::ScrollAreaWithButton::Dark);
    m_leftScrollArea->setObjectName(QStringLiteral("KVO_StartCenterWidgetScrollArea"));
    m_leftScrollArea->setFixedWidth(m_leftColumnWidth);
    m_leftScrollArea->setWidgetResizable(true);
    m_leftScrollArea->setFrameShape(QFrame::NoFrame);

    // Made without a parent; the scroll area becomes its owner in setWidget.
    auto* leftWidget = new QWidget;
    leftWidget->setObjectName(QStringLiteral("leftWidget"));
    auto* leftLayout = new QVBoxLayout(leftWidget);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addWidget(createModiButtons());
    leftLayout->addStretch();
    m_leftScrollArea->setWidget(leftWidget);
    // Follows setWidget, so that the content gets the dark palette too.
    setDarkScrollArea(m_leftScrollArea);
    grid->addWidget(m_leftScrollArea, 0, 0);

    // Counts the grid rows of the left column, which the right widget spans. Without the cloud bar
    // it is 1, and heading, list and bottom bar go to rows 1, 2 and 3; with separator and cloud
    // bar it is 3, and they go to rows 3, 4 and 5.
    int leftRows = 1;
    if (vnTolmCloudUtils::isCloudActive()) {
        m_separator = new QWidget(this);
        m_separator->setObjectName(QStringLiteral("cloudSeparator"));
        m_separator->setFixedHeight(1);
        m_separator->setAutoFillBackground(true);
        grid->addWidget(m_separator, 1, 0);
        grid->addWidget(createCloudBar(), 2, 0);
        leftRows = 3;
    }
    grid->addWidget(createRightWidget(), 0, 1, leftRows, 1);

    m_recentHeading = new KVO::Label(QStringLiteral("Zuletzt verwendete Dateien"), this);
    m_recentHeading->setObjectName(QStringLiteral("recentFilesHeading"));
    setBarColors(m_recentHeading);
    m_recentHeading->setFixedHeight(headingHeight);
    m_recentHeading->setIndent(10);
    grid->addWidget(m_recentHeading, leftRows, 0, 1, 2);

    m_recentArea = new QScrollArea(this);
    m_recentArea->setObjectName(QStringLiteral("recentFilesArea"));
    setDarkScrollArea(m_recentArea);
    m_recentArea->setWidgetResizable(true);
    m_recentArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_recentArea->setFrameShape(QFrame::NoFrame);
    m_recentArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->addWidget(m_recentArea, leftRows + 1, 0, 1, 2);
    // Needs the scroll area to exist, because the list is created inside its viewport.
    QWidget* list = createFileButtonWidget();
    showRecentFiles(list);
    if (list) {
        // The height is worked out here from the first list, with room for a horizontal scroll
        // bar's extent; later rebuilds leave it as it is.
        const QList<vnFileButton*> buttons = list->findChildren<vnFileButton*>();
        m_recentArea->setMinimumHeight(StartCenterRules::recentAreaMinimumHeight(
            buttons.size(), style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
    }
    grid->addWidget(createBottomBar(), leftRows + 2, 0, 1, 2);

    // The release signal also comes when the chosen mode is clicked again, so changeModi must bear
    // being called twice for one mode. The overload is named because changeModi also exists for
    // PROGRAM_MODE.
    connect(m_modiGroup, &QButtonGroup::idReleased, this,
            qOverload<int>(&KVO_StartCenterWidget::changeModi));
    connect(m_leftScrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &KVO_StartCenterWidget::scrollbarChanged);
    // Fills the header and the preview for the first time. With no mode chosen the id is -1.
    changeModi(m_modiGroup->checkedId());

    // This and the signals below share one slot, which merges them into a single queued rebuild.
    connect(vnOptionsGlobal::getOptionObserver(), &vnOptionObserver::optionsDataChanged, this,
            &KVO_StartCenterWidget::optionsChanged);
    // Without a main window at this moment these connections are not made later either. The back
    // button used below already exists, as createBottomBar ran before.
    if (vnFhoMainWindow* window = mainWindow()) {
        connect(window, &vnFhoMainWindow::localFileMovedToCloud, this, &KVO_StartCenterWidget::optionsChanged);
        connect(window, &vnFhoMainWindow::recentCloudFileDownloaded, this, &KVO_StartCenterWidget::optionsChanged,
                Qt::QueuedConnection);
        connect(window, &vnFhoMainWindow::recentLocalFileUploaded, this, &KVO_StartCenterWidget::optionsChanged,
                Qt::QueuedConnection);
        // A closed case leaves nothing to go back to.
        connect(window, &vnFhoMainWindow::dateiClosed, m_backButton, &QWidget::hide);
        // The start-page commands ask the start page to show changed recent files.
        if (vnMainWidgetFactory* factory = window->mainWidgetFactory())
            connect(factory->getCentralWidget(), &vnCentralWidget::startPageRefreshRequested, this,
                    &KVO_StartCenterWidget::optionsChanged);
    }
}

KVO_StartCenterWidget::~KVO_StartCenterWidget() = default;

// Looked up anew at each call and null when the main widget is missing or of another class, so
// callers test the result.
vnFhoMainWindow* KVO_StartCenterWidget::mainWindow()
{
    return qobject_cast<vnFhoMainWindow*>(vnCommonApplication::commonMainWidget());
}

int KVO_StartCenterWidget::selectedMode() const
{
    // The group's ids are the mode numbers given in addModiButton. Qt returns -1 when no button is
    // checked.
    return m_modiGroup->checkedId();
}

QWidget* KVO_StartCenterWidget::createModiButtons()
{
    m_modiColumn = new QWidget;
    m_modiColumn->setObjectName(QStringLiteral("modiColumn"));
    auto* layout = new QVBoxLayout(m_modiColumn);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    // The edition decides only the order here; which modes appear comes from the project.
    const StartCenterRules::Edition edition = StartCenterRules::Edition::current();
    for (const PROGRAM_MODE mode :
         StartCenterRules::modeButtonOrder(KVO::Project::getAvailibleModi(), edition.logbookEarly))
        addModiButton(mode);
    // The only mode is the chosen one.
    const QList<QAbstractButton*> modes = m_modiGroup->buttons();
    // Nothing is checked when the current mode is not among the available ones. With several modes
    // it stays that way, and modeChosen later asks the user to pick one.
    if (!m_modiGroup->checkedButton() && modes.size() == 1)
        modes.first()->setChecked(true);
    layout->addStretch();
    return m_modiColumn;
}

void KVO_StartCenterWidget::addModiButton(PROGRAM_MODE mode)
{
    // The column and its layout must exist already; createModiButtons sets them up before the
    // first call.
    auto* button = new KVO_ModiButton(mode, m_modiColumn);
    // Using the mode's number as the id is what lets checkedId() and idReleased be turned back
    // into a mode.
    m_modiGroup->addButton(button, int(mode));
    m_modiColumn->layout()->addWidget(button);
    if (mode == KVO::Project::getCurrentModi())
        button->setChecked(true);
}

QWidget* KVO_StartCenterWidget::createCloudBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("cloudBar"));
    // As wide as the scroll area above it, so that the left column keeps one edge.
    bar->setFixedWidth(m_leftColumnWidth);
    bar->setPalette(darkPalette(bar));
    bar->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(bar);
    auto* online = new vnIconButton(vn_replaceMacroText(QStringLiteral("$TR(TOLM_WEB) & App")), bar, -1);
    online->setObjectName(QStringLiteral("onlineServiceButton"));
    online->setIcon(vn_getIcon(QStringLiteral("ICON_TOLMWEBOEFFNEN")));
    online->setIconButtonStyle(KVO::IconButton::Light);
    online->setShowAsset(true);
    connect(online, &QAbstractButton::clicked, this, &KVO_StartCenterWidget::showCloudMenue);
    auto* show = new vnIconButton(vn_replaceMacroText(QStringLiteral("$TR(TOLMEXKLUSIV)")), bar, -1);
    show->setObjectName(QStringLiteral("videoShowButton"));
    show->setIcon(vn_getIcon(QStringLiteral("ICON_GO_HELL")));
    show->setIconButtonStyle(KVO::IconButton::Light);
    connect(show, &QAbstractButton::clicked, this, &KVO_StartCenterWidget::showTolmExKlusiv);
    layout->addWidget(online);
    layout->addStretch();
    layout->addWidget(show);
    return bar;
}

// Makes the header, the action buttons and, depending on the edition and a component option, the
// video preview and the help link. Everything is placed in one grid: the header in row 0, the
// actions from row 1 in column 0, the preview beside them and the help link in row 5.
QWidget* KVO_StartCenterWidget::createRightWidget()
{
    const StartCenterRules::Edition edition = StartCenterRules::Edition::current();
    auto* right = new QWidget(this);
    right->setObjectName(QStringLiteral("rightWidget"));
    setBackground(right, "COLOR_WIDGET_BACKGROUND");
    auto* grid = new QGridLayout(right);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(edition.standard ? 8 : 10);
    // Spare width is shared 200 to 10, so nearly all of it goes to the actions and little to the
    // preview's column.
    grid->setColumnStretch(0, 200);
    grid->setColumnStretch(1, 10);
    // Standard editions outside "HQ_STD*" show no video: no button is made.
    if (edition.videoPreview && !m_videoPreviewButton)
        m_videoPreviewButton = new KvoServices::VideoPreviewButton(right);

    m_headerLabel = new KVO::Label(right);
    m_headerLabel->setObjectName(QStringLiteral("headerlabel"));
    m_headerLabel->setWordWrap(true);
    grid->addWidget(m_headerLabel, 0, 0, 1, 2);

    // Puts an action button into column 0 of the given row and connects its click to a slot of
    // this class. The button is returned so that a caller can adjust it further.
    const auto addAction = [this, right, grid](int row, const QString& text, const char* icon,
                                               void (KVO_StartCenterWidget::*slot)()) {
        auto* button = new vnUebersichtsButton(text, right, true);
        button->setIcon(vn_getIcon(QLatin1String(icon)));
        connect(button, &QAbstractButton::clicked, this, slot);
        grid->addWidget(button, row, 0, 1, 1);
        return button;
    };
    // Cash-book editions get import and open in rows 1 and 2; the others get new, open and
    // takeover in rows 1 to 3. The slots rely on this when they pass a fixed cash-book flag.
    if (edition.cashBook) {
        addAction(1, QStringLiteral("Importieren"), "ICON_EINNAHMEUEBERSCHUSSRECHNUNG",
                  &KVO_StartCenterWidget::importKasse)
            ->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    } else {
        addAction(1, QStringLiteral("Neu"), "ICON_NEU", &KVO_StartCenterWidget::newFile);
    }
    addAction(2, QStringLiteral("Öffnen"), "ICON_OEFFNEN", &KVO_StartCenterWidget::openFile);
    if (!edition.cashBook)
        addAction(3, QStringLiteral("Datenübernahme"), "ICON_DATENUEBERNAHME",
                  &KVO_StartCenterWidget::startDatenuebernahme);

    // The preview covers rows 1 to 4 next to the actions. Without it, row 4 takes the spare height
    // instead, which keeps the actions together at the top.
    if (m_videoPreviewButton) {
        grid->addWidget(m_videoPreviewButton, 1, 1, 4, 1, Qt::AlignTop);
        // A first picture only: the constructor calls changeModi afterwards, which sets it again
        // for the chosen mode.
        setVideoPreviewModi(PROGRAM_MODE::EST);
        connect(m_videoPreviewButton, &QAbstractButton::clicked, this, &KVO_StartCenterWidget::showVideo);
    } else {
        grid->setRowStretch(4, 100);
    }

    if (vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_COMP_WORKSHOP_DATEI"))) {
        auto* workshop = new vnIconButton(QStringLiteral("Wie finde ich meine Dateien wieder?"), right);
        workshop->setObjectName(QStringLiteral("workshopButton"));
        workshop->setIcon(vn_getIcon(QStringLiteral("ICON_HILFE")));
        connect(workshop, &QAbstractButton::clicked, this, &KVO_StartCenterWidget::showWorkshop);
        grid->addWidget(workshop, 5, 0, 1, 2, Qt::AlignBottom | Qt::AlignLeft);
        // The row gets a share of the spare height, and the link sits at its lower edge.
        grid->setRowStretch(5, 10);
    }
    return right;
}

QWidget* KVO_StartCenterWidget::createBottomBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("bottomBar"));
    bar->setFixedHeight(bottomBarHeight);
    setBarColors(bar);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(10, 10, 10, 10);
    // Kept as a member because the constructor connects it to the closing of a case and showEvent
    // decides on its visibility.
    m_backButton = new QPushButton(QStringLiteral("Zurück zur Eingabe"), bar);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    connect(m_backButton, &QPushButton::clicked, this, &KVO_StartCenterWidget::goBack);
    layout->addWidget(m_backButton);
    // No help index is built here, so the bar shows no index progress.
    layout->addStretch(1);
    return bar;
}

bool KVO_StartCenterWidget::isVideoPreviewButtonBigPossible()
{
    return false;
}

void KVO_StartCenterWidget::changeModi(int id)
{
    // The cast is not checked, so -1 for no choice passes through as well.
    changeModi(PROGRAM_MODE(id));
}

void KVO_StartCenterWidget::changeModi(PROGRAM_MODE mode)
{
    // Cash-book editions show the fixed year whatever the mode is; the others show the mode's own
    // title.
    m_headerLabel->setText(StartCenterRules::Edition::current().cashBook
                               ? QStringLiteral("Kasse ") + QString::number(cashBookYear)
                               : vn_modi2ModiTitle(mode));
    if (m_videoPreviewButton)
        setVideoPreviewModi(mode);
}

void KVO_StartCenterWidget::sendBackstageAction(const QString& text)
{
    // Without a main window the command is dropped silently.
    if (vnFhoMainWindow* window = mainWindow())
        window->backstageAction(text);
}

// Gate for the four actions: without a chosen mode it shows a hint and returns false, so that no
// command is built with the mode -1.
bool KVO_StartCenterWidget::modeChosen()
{
    if (selectedMode() != -1)
        return true;
    kvoMessageHinweis(this, QStringLiteral("Bitte wählen Sie zuerst links einen Programmteil aus."), false,
                      QStringLiteral("Hinweis"));
    return false;
}

void KVO_StartCenterWidget::newFile()
{
    // The forms stay open with what was typed: the case gate asks about
    // it before the new case closes them.
    if (modeChosen())
        sendBackstageAction(StartCenterRules::backstageCommand(Action::New, selectedMode(), false));
}

void KVO_StartCenterWidget::openFile()
{
    // Opening is the one action offered in both kinds of edition, so its cash-book flag is asked
    // for here and not fixed.
    if (modeChosen())
        sendBackstageAction(StartCenterRules::backstageCommand(Action::Open, selectedMode(),
                                                               StartCenterRules::Edition::current().cashBook));
}

void KVO_StartCenterWidget::startDatenuebernahme()
{
    // The flag is fixed to false because this button is not made in cash-book editions.
    if (modeChosen())
        sendBackstageAction(StartCenterRules::backstageCommand(Action::Takeover, selectedMode(), false));
}

void KVO_StartCenterWidget::importKasse()
{
    // The flag is fixed to true because only cash-book editions have this button.
    if (modeChosen())
        sendBackstageAction(StartCenterRules::backstageCommand(Action::ImportCashBook, selectedMode(), true));
}

void KVO_StartCenterWidget::goBack()
{
    // The main window removes the start centre through this operation, so nothing that uses this
    // widget should follow the call.
    if (vnFhoMainWindow* window = mainWindow())
        window->closeBackStage(QString());
}

void KVO_StartCenterWidget::scrollbarChanged(int value)
{
    // The separator exists only together with the cloud bar.
    if (!m_separator)
        return;
    // The line shows that more modes lie below. With content 500 high in a view of 400 the maximum
    // is 100: at 60 the line is light, at 100 it takes the column's dark colour and vanishes. If
    // everything fits, value and maximum are both 0, which counts as the end.
    const bool atEnd = value >= m_leftScrollArea->verticalScrollBar()->maximum();
    setBackground(m_separator, atEnd ? "COLOR_STARTCENTER_BACKGROUND_DUNKEL" : "COLOR_WIDGET_BACKGROUND");
}

void KVO_StartCenterWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new height changes the scroll range, often without changing the value, and then
    // valueChanged is not sent. The separator is therefore checked again here.
    scrollbarChanged(m_leftScrollArea->verticalScrollBar()->value());
}

void KVO_StartCenterWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Sets the separator's colour for the first display too, when nothing has been scrolled yet.
    scrollbarChanged(m_leftScrollArea->verticalScrollBar()->value());
    // Decided at each show, since a case may have been opened or closed while the window was
    // hidden.
    m_backButton->setVisible(!noCaseYet());
}
