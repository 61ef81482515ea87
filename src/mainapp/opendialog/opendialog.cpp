#include "mainapp/opendialog/opendialog.h"

#include "mainapp/fenu.h"
#include "mainapp/opendialog/cloudpages.h"
#include "mainapp/opendialog/lastfilepage.h"
#include "mainapp/opendialog/musterfallpage.h"
#include "mainapp/opendialog/opendialogitemdelegate.h"
#include "mainapp/opendialog/opendialogpage.h"
#include "mainapp/opendialog/opendialogrules.h"
#include "mainapp/opendialog/ordnerpage.h"
#include "mainapp/opendialog/takeoverpages.h"
#include "mainapp/vers.h"

#include "core/cloud/vncloudaccessmanager.h"
#include "core/cloud/vntolmcloudutils.h"
#include "core/global/globalinst.h"
#include "core/macro/macrotext.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "core/recent/kvodateixml.h"
#include "gui/application/vncommonapplication.h"
#include "gui/help/fenuhelp.h"
#include "gui/style/vnstyle.h"
#include "gui/util/vnprofilechangeaction.h"
#include "widgets/buttons/iconbutton.h"
#include "widgets/lines/hairline.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

using namespace OpenDialogRules;

namespace {

const QString kFindFilesText = QStringLiteral("Wie finde ich meine Dateien wieder?");
const char* const kPathFromOpenDialog = "PathFromOpenDialog";
constexpr quint32 kDeveloperTestFlag = 4;

QString titleOf(PROGRAM_MODE mode, int kind)
{
    switch (kind) {
    case SampleCaseKind: return QStringLiteral("Musterfall öffnen");
    case TakeoverKind: return vn_modi2ModiTitle_pur(mode) + QStringLiteral(" - Datenübernahme");
    default: return vn_modi2ModiTitle_pur(mode) + QStringLiteral(" öffnen");
    }
}

bool workshopFindFiles()
{
    return vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_COMP_WORKSHOP_DATEI"));
}

KVO::HairLine* separator(Qt::Orientation orientation, QWidget* parent)
{
    auto* line = new KVO::HairLine(orientation, QColor(), 1, parent);
    line->setObjectName(QStringLiteral("sepLine"));
    return line;
}

} // namespace

OpenDialog::OpenDialog(PROGRAM_MODE mode, int kind, QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_mode(mode),
      m_kind(kind),
      m_pages(new QListWidget(this)),
      m_stack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("OpenDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titleOf(mode, kind));
    const bool secondProductLine = GetGlobal()->isNUVVersion();

    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pages->setObjectName(QStringLiteral("pageList"));
    m_pages->setPalette(vn_getPalette(secondProductLine ? QStringLiteral("PALETTE_NAVI") : QStringLiteral("PALETTE_NAVITREE")));
    m_pages->setFrameShape(QFrame::NoFrame);
    m_pages->setItemDelegate(new OpenDialogItemDelegate(m_pages));
    m_pages->setMouseTracking(true);
    m_pages->setFocusPolicy(Qt::NoFocus);
    QPalette stackPalette = m_stack->palette();
    stackPalette.setColor(m_stack->backgroundRole(), vn_getColor(QStringLiteral("COLOR_WIDGET_BACKGROUND")));
    m_stack->setPalette(stackPalette);
    m_stack->setAutoFillBackground(true);

    addPages();

    m_pages->viewport()->setAttribute(Qt::WA_Hover);
    m_pages->setFixedWidth(qMax(m_pages->sizeHintForColumn(0), 220));
    grid->addWidget(m_pages, 0, 0);
    const bool withSeparators = secondProductLine && kind != SampleCaseKind;
    if (withSeparators) {
        QWidget* line = separator(Qt::Vertical, this);
        line->setFixedWidth(1);
        line->setMinimumHeight(0);
        line->setMaximumHeight(QWIDGETSIZE_MAX);
        grid->addWidget(line, 0, 1);
        grid->addWidget(m_stack, 0, 2);
    } else {
        grid->addWidget(m_stack, 0, 1);
    }
    m_pages->setCurrentRow(0);
    connect(m_pages, &QListWidget::currentItemChanged, this, &OpenDialog::changePage);

    QWidget* footer = makeFooter(secondProductLine);
    if (withSeparators) {
        grid->addWidget(separator(Qt::Horizontal, this), 1, 0, 1, grid->columnCount());
        grid->addWidget(footer, 2, 0, 1, grid->columnCount());
    } else {
        grid->addWidget(footer, 1, 0, 1, grid->columnCount());
    }
    m_stack->setMinimumWidth(580);
    setMinimumHeight(595);
    if (kind == SampleCaseKind)
        m_pages->hide();
    vnProfileChangeAction::restoreWidgetGeometry(this, geometryKey(),
                                                 vnPlacement(QPoint(), sizeHint(), Qt::WindowNoState, 2));
}

OpenDialog::~OpenDialog()
{
    vnProfileChangeAction::saveWidgetGeometry(this, geometryKey());
}

QString OpenDialog::geometryKey() const
{
    return m_kind == SampleCaseKind ? QStringLiteral("opendialog_muster_position")
                                    : QStringLiteral("opendialog_position");
}

void OpenDialog::addPages()
{
    const kvoDateiXml& current = kvoDateiXml::instance();
    const kvoDateiXml& previous = kvoDateiXml::instanceLastYear();
    QList<kvoDateiXmlEntry> files;
    if (m_kind == OpenKind)
        files = recentList(current, m_mode);
    else if (m_kind == TakeoverKind)
        files = takeoverList(previous, current, m_mode, &KVO::Project::isModiAvailible);

    Situation situation;
    situation.mode = m_mode;
    situation.kind = m_kind;
    situation.secondProductLine = GetGlobal()->isNUVVersion();
    situation.cloudActive = vnTolmCloudUtils::isCloudActive();
    situation.editionPlh = vnOptionsGlobal::isProg(QStringLiteral("*PLH"));
    situation.editionXkt = vnOptionsGlobal::isProg(QStringLiteral("*XKT*"));
    situation.testFlag4 = (vn_getTestFlags() & kDeveloperTestFlag) != 0;
    situation.didoComponent = vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_FEAT_DIDO"));
    situation.recentFiles = m_kind == OpenKind && !files.isEmpty();
    situation.takeoverFiles = m_kind == TakeoverKind && !files.isEmpty();

    const bool takeover = m_kind == TakeoverKind;
    for (const Page page : pages(situation)) {
        switch (page) {
        case Page::RecentFiles:
        case Page::PreviousYearFiles: {
            auto* recent = new LastFilePage(takeover, m_mode, files, m_stack);
            connect(recent, &LastFilePage::canClose, this, &QDialog::accept);
            addPage(QStringLiteral("Zuletzt verwendete Dateien"), QStringLiteral("ICON_HISTORY"), recent);
            break;
        }
        case Page::Computer: {
            auto* computer = new OrdnerPage(files, takeover ? rememberedTakeoverFolders(m_mode) : QList<QDir>(),
                                            takeover, m_stack);
            connect(computer, &OrdnerPage::canClose, this, &OpenDialog::closeUndOeffneWeitere);
            m_computerRow = m_pages->count();
            addPage(QStringLiteral("Computer"), QStringLiteral("ICON_ORDNER"), computer);
            break;
        }
        case Page::Cloud: {
            auto* login = new CloudLoginPage(m_stack);
            connect(login, &CloudLoginPage::loggedIn, this, &OpenDialog::loginToCloud);
            addPage(vn_replaceMacroText(QStringLiteral("$TR(TOLM_WEB)")), QStringLiteral("ICON_TOLMWEBDATEIOEFFNEN"),
                    login);
            m_loginPageIndex = m_stack->indexOf(login);
            m_cloudFilePage = new CloudFilePage(m_mode, m_stack);
            connect(m_cloudFilePage, &CloudFilePage::canClose, this, &OpenDialog::closeUndOeffneAusCloud);
            m_stack->addWidget(m_cloudFilePage);
            break;
        }
        case Page::SampleCases: {
            auto* samples = new MusterFallPage(m_mode, m_stack);
            connect(samples, &MusterFallPage::canClose, this, &QDialog::accept);
            addPage(QStringLiteral("Musterfälle"), QStringLiteral("ICON_MUSTERFALL"), samples);
            break;
        }
        case Page::Quindor: {
            auto* quindor = new QuindorPage(m_mode, m_stack);
            connect(quindor, &QuindorPage::canClose, this, &QDialog::accept);
            addPage(QStringLiteral("Quindor"), QStringLiteral("ICON_QUINDOR"), quindor);
            break;
        }
        case Page::ElsterFormular: {
            auto* dido = new DidoPage(m_mode, m_stack);
            connect(dido, &DidoPage::canClose, this, &QDialog::accept);
            addPage(QStringLiteral("ElsterFormular"), QStringLiteral("ICON_ANDERE_STEUERPROGRAMME"), dido);
            break;
        }
        case Page::Batch: {
            auto* batch = new StapelPage(m_stack);
            connect(batch, &StapelPage::canClose, this, &OpenDialog::closeUndStapel);
            addPage(QStringLiteral("Stapeldatenübernahme"), QStringLiteral("ICON_DATENUEBERNAHME"), batch);
            break;
        }
        }
    }
}

void OpenDialog::addPage(const QString& text, const QString& icon, QWidget* page)
{
    auto* item = new QListWidgetItem(vn_getIcon(icon), text, m_pages);
    item->setData(Qt::UserRole, m_stack->addWidget(page));
}

QWidget* OpenDialog::makeFooter(bool secondProductLine)
{
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("footer"));
    QPalette palette = footer->palette();
    palette.setColor(footer->backgroundRole(), vn_getColor(QStringLiteral("COLOR_FOOTER_BACKGROUND")));
    footer->setPalette(palette);
    footer->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(footer);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* help = new KVO::IconButton(kFindFilesText, footer,
                                     secondProductLine ? KVO::IconButton::Dark : KVO::IconButton::Light);
    help->setObjectName(QStringLiteral("helpButton"));
    help->setIcon(vn_getIcon(secondProductLine ? QStringLiteral("ICON_HILFE") : QStringLiteral("ICON_HILFE_HELL")));
    help->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    help->setFocusPolicy(Qt::NoFocus);
    connect(help, &QAbstractButton::clicked, this, &OpenDialog::openHelp);
    m_helpButton = help;
    if (m_kind == SampleCaseKind)
        help->setText(QStringLiteral("Hilfe"));
    else
        help->setVisible(workshopFindFiles());
    layout->addWidget(help);
    layout->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), footer);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel);
    return footer;
}

void OpenDialog::selectStartPage()
{
    if (m_computerRow > 0)
        m_pages->setCurrentRow(m_computerRow);
}

void OpenDialog::changePage(QListWidgetItem* item)
{
    if (!item)
        return;
    int index = item->data(Qt::UserRole).toInt();
    if (index == m_loginPageIndex && vnCloudAccessManager::getInstance()->isLoggedIn()) {
        m_cloudFilePage->loadFiles(m_kind == TakeoverKind);
        ++index;
    }
    m_stack->setCurrentIndex(index);
    updateHelpButton();
}

void OpenDialog::updateHelpButton()
{
    if (qobject_cast<MusterFallPage*>(m_stack->currentWidget())) {
        m_helpButton->setText(QStringLiteral("Hilfe"));
        m_helpButton->show();
    } else {
        m_helpButton->setText(kFindFilesText);
        m_helpButton->setVisible(workshopFindFiles());
    }
}

void OpenDialog::loginToCloud()
{
    if (!m_cloudFilePage)
        return;
    m_cloudFilePage->loadFiles(m_kind == TakeoverKind);
    m_stack->setCurrentIndex(m_loginPageIndex + 1);
}

void OpenDialog::openHelp()
{
    if (qobject_cast<MusterFallPage*>(m_stack->currentWidget())) {
        KVO::FenuHelp::call(GetGlobal()->Getfenu_hlp(), 2, QStringLiteral("tech/musterfall.html"));
        return;
    }
    if (vnFhoMainWindow* window = OpenDialogPage::mainWindow())
        window->backstageAction(QStringLiteral("Backstage.Modi(%1).WorkshopDateiFinden").arg(ulong(m_mode)));
}

// The command the start page runs passes the case gate itself, with the
// case's windows still open on what was typed.
void OpenDialog::closeAndSend(const QString& command)
{
    accept();
    OpenDialogPage::sendBackstageAction(command, m_mode);
}

void OpenDialog::closeUndOeffneAusCloud()
{
    closeAndSend(m_kind == OpenKind ? QStringLiteral("Backstage.Tolmcloud.Modi(%1).OpenFile")
                                    : QStringLiteral("Backstage.Tolmcloud.Modi(%1).Due"));
}

void OpenDialog::closeUndOeffneWeitere()
{
    // A browse without a folder: the blank tells the main window that its
    // file dialog was reached from here, so a cancelled one brings this
    // dialog back.
    if (QWidget* widget = vnCommonApplication::commonMainWidget()) {
        if (widget->property(kPathFromOpenDialog).toString().isEmpty())
            widget->setProperty(kPathFromOpenDialog, QStringLiteral(" "));
    }
    closeAndSend(m_kind == TakeoverKind ? QStringLiteral("Backstage.Modi(%1).DueWeitere")
                                        : QStringLiteral("Backstage.Modi(%1).OeffnenWeitere"));
}

void OpenDialog::closeUndStapel()
{
    closeAndSend(QStringLiteral("Backstage.Modi(%1).Stapel"));
}
