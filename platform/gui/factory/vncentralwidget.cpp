#include "gui/factory/vncentralwidget.h"

#include "gui/dialogs/formundo.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/links/vnhtmlview.h"
#include "gui/navigation/vnnaviview.h"
#include "gui/tools/vntoolframe.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

vnCentralWidget::vnCentralWidget(QWidget* parent)
    : QWidget(parent),
      m_planningHint(new QLabel(this)),
      m_splitter(new QSplitter(Qt::Horizontal, this)),
      m_naviHolder(new QWidget(m_splitter)),
      m_naviLayout(new QVBoxLayout(m_naviHolder)),
      m_content(new QStackedWidget(m_splitter)),
      m_startPage(new vnHtmlView(LinkOrigin::Program, m_content)),
      m_dialogs(new QStackedWidget(m_content)),
      m_toolFrame(new vnToolFrame(this))
{
    setObjectName(QStringLiteral("vnCentralWidget"));
    m_startPage->setObjectName(QStringLiteral("vnStartPage"));
    m_naviLayout->setContentsMargins(0, 0, 0, 0);
    m_naviHolder->setVisible(false);
    m_content->addWidget(m_startPage);
    m_content->addWidget(m_dialogs);
    m_toolFrame->setVisible(false);
    connect(m_content, &QStackedWidget::currentChanged, this, &vnCentralWidget::contentChanged);
    // Undo and redo act on the form only while the dialogs are shown.
    connect(m_content, &QStackedWidget::currentChanged, this, [] { FormUndo::report(); });
    connect(m_toolFrame, &vnToolFrame::openToolsChanged, this, &vnCentralWidget::updateToolFrameVisibility);
    connect(m_dialogs, &QStackedWidget::widgetRemoved, this, &vnCentralWidget::dialogAreaChanged);
    m_splitter->setChildrenCollapsible(false);
    m_planningHint->setObjectName(QStringLiteral("planspielmodusHinweis"));
    m_planningHint->setWordWrap(true);
    m_planningHint->setContentsMargins(10, 4, 10, 4);
    m_planningHint->setStyleSheet(QStringLiteral("background: #fff3c4; color: #5a4500;"));
    m_planningHint->setText(QStringLiteral(
        "<b>Planspielmodus:</b> Ihre Eingaben werden mit der unveränderten Steuererklärung verglichen. Beenden Sie "
        "den Planspielmodus, um sie zu verwerfen oder in die Steuererklärung zu übernehmen."));
    m_planningHint->setVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_planningHint);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(m_splitter, 1);
    row->addWidget(m_toolFrame);
    layout->addLayout(row, 1);
}

void vnCentralWidget::updatePlanspielmodusHinweis()
{
    m_planningHint->setVisible(window()->property("isPlanspielModusActive").toBool());
}

bool vnCentralWidget::isPlanspielmodusHinweisShown() const
{
    return !m_planningHint->isHidden();
}

void vnCentralWidget::setNaviView(vnNaviView* view)
{
    if (view == m_naviView)
        return;
    delete m_naviView;
    m_naviView = view;
    if (view) {
        m_naviLayout->addWidget(view);
        view->installEventFilter(this);
    }
    updateNaviVisibility();
    restoreSizes();
}

void vnCentralWidget::showStartPage()
{
    m_content->setCurrentWidget(m_startPage);
    updateNaviVisibility();
}

void vnCentralWidget::refresh(int what, int flags, int mode)
{
    emit startPageRefreshRequested(what, flags, mode);
}

QString vnCentralWidget::modiLink(unsigned long mode)
{
    return QStringLiteral("BACKSTAGE_MODI_%1").arg(mode);
}

void vnCentralWidget::showDialogs()
{
    m_content->setCurrentWidget(m_dialogs);
    if (m_naviView)
        m_naviView->show();
    updateNaviVisibility();
    emit dialogAreaChanged();
}

bool vnCentralWidget::isDialogAreaBlank() const
{
    return isVisible() && m_content->currentWidget() == m_dialogs && m_dialogs->count() == 0;
}

void vnCentralWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit dialogAreaChanged();
}

void vnCentralWidget::updateCentralWidget()
{
    updateNaviVisibility();
    update();
}

bool vnCentralWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_naviView && (event->type() == QEvent::HideToParent || event->type() == QEvent::ShowToParent))
        updateNaviVisibility();
    return QWidget::eventFilter(watched, event);
}

void vnCentralWidget::updateNaviVisibility()
{
    m_naviHolder->setVisible(m_naviView && !m_naviView->isHidden() && m_content->currentWidget() == m_dialogs);
    updateToolFrameVisibility();
}

void vnCentralWidget::updateToolFrameVisibility()
{
    m_toolFrame->setVisible(m_toolFrame->hasOpenTools() && !isStartPageActive());
}

bool vnCentralWidget::isStartPageActive() const
{
    return m_content->currentWidget() == m_startPage;
}

void vnCentralWidget::showDialog(zWinDialog* dialog)
{
    m_dialogs->addWidget(dialog);
    m_dialogs->setCurrentWidget(dialog);
    showDialogs();
}

QWidget* vnCentralWidget::dialogArea() const
{
    return m_dialogs;
}

void vnCentralWidget::showViewer(QWidget* viewer)
{
    if (m_content->indexOf(viewer) < 0)
        m_content->addWidget(viewer);
    m_content->setCurrentWidget(viewer);
    updateNaviVisibility();
}

bool vnCentralWidget::isShowing(const QWidget* viewer) const
{
    return viewer && m_content->currentWidget() == viewer;
}

void vnCentralWidget::restoreSizes()
{
    const int total = qMax(width(), 800);
    m_splitter->setSizes({total / 4, total - total / 4});
}

void vnCentralWidget::setDefaultSizes()
{
    m_toolFrame->setFixedWidth(vnToolFrame::kDefaultWidth);
    restoreSizes();
}
