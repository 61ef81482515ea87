#include "plausi/kvoplausilisten.h"

#include "core/case/projektindex.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/viewer/casefollower.h"
#include "plausi/kvoplausilistmodel.h"
#include "plausi/vnplausicollector.h"
#include "widgets/flyout/flyout.h"
#include "widgets/util/kithelpers.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSize>
#include <QVBoxLayout>

namespace {

struct FilterButton
{
    int bit;
    const char* text;
    int kinds;
    // What the list says when nothing of these kinds was found.
    const char* none;
};

constexpr int kErrors = vnPlausiCollector::ErrorClasses;
// Topics and forms without entries are hints, never errors.
constexpr int kHints = vnPlausiCollector::ClassHinweis | vnPlausiCollector::ReceiptHints | vnPlausiCollector::NotEdited
                       | vnPlausiCollector::TopicsNotMarked | vnPlausiCollector::HiddenWithEntries;
constexpr int kTips = vnPlausiCollector::ClassTipp | vnPlausiCollector::Bookmarks | vnPlausiCollector::Notes;

const FilterButton kButtons[] = {
    {0x1, "Alle", ~0, "Keine Fehler und keine Hinweise gefunden."},
    {0x2, "Fehler", kErrors, "Keine Fehler gefunden."},
    {0x4, "Hinweise", kHints, "Keine Hinweise gefunden."},
    {0x8, "ELSTER", vnPlausiCollector::ClassElster, "Nichts gefunden, was die elektronische Abgabe verhindert."},
    {0x10, "Tipps", kTips, "Keine Tipps, Lesezeichen oder Notizen."},
    {0x200, "Nicht bearbeitet", vnPlausiCollector::NotEdited, "Alle Formulare enthalten Eingaben."},
    {0x400, "Ohne Eingaben", vnPlausiCollector::TopicsNotMarked, "Jedes Thema enthält Eingaben."},
    {0x800, "Ausgeblendet", vnPlausiCollector::HiddenWithEntries, "Kein ausgeblendetes Thema enthält Eingaben."},
};

QPointer<kvoPlausilistenDialog>& dialogInstance()
{
    static QPointer<kvoPlausilistenDialog> dialog;
    return dialog;
}

PlausiListFlyoutHolder& flyoutHolder()
{
    static PlausiListFlyoutHolder holder;
    return holder;
}

} // namespace

kvoPlausilistenView::kvoPlausilistenView(const QString& text, int filterMode, int buttons, bool closeOnOpen, int owner,
                                         QWidget* parent)
    : QWidget(parent), m_filterMode(filterMode), m_owner(owner), m_closeOnOpen(closeOnOpen),
      m_model(new kvoPlausiListModel(this)), m_shown(new kvoPlausiFilterModel(this)), m_view(new QListView(this)),
      m_empty(new QLabel(QString::fromUtf8(kButtons[0].none), this))
{
    setObjectName(QStringLiteral("kvoPlausilistenView"));
    m_shown->setSourceModel(m_model);
    m_view->setModel(m_shown);
    m_view->setObjectName(QStringLiteral("plausiList"));
    m_view->setWordWrap(true);
    m_view->setSpacing(3);
    m_view->setAlternatingRowColors(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* title = new QLabel(text, this);
    title->setObjectName(QStringLiteral("plausiTitle"));
    title->setTextFormat(Qt::PlainText);
    auto* bar = new QHBoxLayout();
    for (const FilterButton& button : kButtons) {
        if (!(buttons & button.bit))
            continue;
        auto* push = new QPushButton(QString::fromUtf8(button.text), this);
        push->setObjectName(QStringLiteral("plausiFilter%1").arg(button.bit));
        connect(push, &QPushButton::clicked, this, [this, &button]() { showKinds(button.kinds, QString::fromUtf8(button.none)); });
        bar->addWidget(push);
    }
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_empty);
    // Each entry is a link to its form: one click opens it.
    m_view->setCursor(Qt::PointingHandCursor);
    connect(m_view, &QListView::clicked, this, [this](const QModelIndex& index) { openEntry(index.row()); });
    connect(m_view, &QListView::activated, this, [this](const QModelIndex& index) { openEntry(index.row()); });
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QListView::customContextMenuRequested, this, [this](const QPoint& position) {
        const QModelIndex index = m_view->indexAt(position);
        if (!index.isValid() || index.data(kvoPlausiListModel::KindRole).toInt() != vnPlausiCollector::ClassTipp)
            return;
        QMenu menu(this);
        const bool read = index.data(kvoPlausiListModel::TipReadRole).toBool();
        QAction* toggle = menu.addAction(read ? QStringLiteral("Als ungelesen markieren")
                                              : QStringLiteral("Als gelesen markieren"));
        if (menu.exec(m_view->viewport()->mapToGlobal(position)) == toggle)
            toggleTipRead(index.row());
    });
    // Another page on screen: what was stored on the way may have settled entries.
    if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory())
        connect(factory, &vnMainWidgetFactory::dialogOpened, this, &kvoPlausilistenView::refresh);
    m_follower = new CaseFollower(this, [this] { refresh(); });
    refresh();
}

void kvoPlausilistenView::refresh()
{
    m_model->setEntries(vnPlausiCollector(ProjektIndex::activeIndex()).collect(m_filterMode, m_owner));
    m_empty->setVisible(m_shown->rowCount() == 0);
    m_follower->built();
}

void kvoPlausilistenView::toggleTipRead(int row)
{
    const QModelIndex source = m_shown->mapToSource(m_shown->index(row, 0));
    if (!source.isValid())
        return;
    const vnPlausiInfo& info = m_model->entry(source.row());
    // The main window keeps the read state with the case.
    if (vnCommonMainWindow* window = vn_getCommonMainWindow())
        QMetaObject::invokeMethod(window, "toggleTTGelesenState", Q_ARG(QString, info.dlgPath),
                                  Q_ARG(QString, info.text));
    m_model->tipReadChanged(source.row());
}

void kvoPlausilistenView::showKinds(int kinds, const QString& none)
{
    m_shown->setKinds(kinds);
    m_empty->setText(none);
    m_empty->setVisible(m_shown->rowCount() == 0);
}

QString kvoPlausilistenView::emptyText() const
{
    return m_empty->isHidden() ? QString() : m_empty->text();
}

void kvoPlausilistenView::openEntry(int row)
{
    // What the entry names is read first: the form that opens collects the
    // list anew, and a page that opens may take this list away.
    const QModelIndex index = m_shown->index(row, 0);
    const QString dlgPath = index.data(kvoPlausiListModel::DlgPathRole).toString();
    const QString field = index.data(kvoPlausiListModel::FieldRole).toString();
    const bool closeOnOpen = m_closeOnOpen;
    vnCommonMainWindow* window = vn_getCommonMainWindow();
    if (dlgPath.isEmpty() || !window)
        return;
    const QPointer<kvoPlausilistenView> list(this);
    // The form on screen stays (with its entries); another one replaces it.
    zWinDialog* dialog = GetFensterStack(1)->GetTop();
    if (!dialog || !vn_isSameDlgPath(dialog->getDlgPath(), dlgPath)) {
        window->openDialog(dlgPath);
        dialog = GetFensterStack(1)->GetTop();
    }
    QRect shownField;
    if (dialog && !field.isEmpty() && vn_isSameDlgPath(dialog->getDlgPath(), dlgPath)) {
        window->window()->activateWindow();
        if (dialog->focusField(field)) {
            const QWidget* entry = dialog->fieldWidget(field);
            shownField = QRect(entry->mapToGlobal(QPoint(0, 0)), entry->size());
        }
    }
    if (list)
        emit formOpened(shownField);
    if (closeOnOpen)
        window->window()->activateWindow();
}

kvoPlausilistenDialog::kvoPlausilistenDialog(QWidget* parent, kvoPlausilistenView* list, const QString& title)
    : QWidget(parent, Qt::Window), m_list(list)
{
    setObjectName(QStringLiteral("kvoPlausilistenDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    list->setParent(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    resize(560, 460);
}

kvoPlausilistenDialog* kvoPlausilistenDialog::open(QWidget* parent, const QString& text, int filterMode, int buttons,
                                                   bool closeOnOpen, bool, int owner)
{
    if (kvoPlausilistenDialog* shown = dialogInstance()) {
        if (shown->listView()->filterMode() == filterMode) {
            shown->listView()->refresh();
            shown->show();
            shown->raise();
            return shown;
        }
        kill();
    }
    auto* list = new kvoPlausilistenView(text, filterMode, buttons, closeOnOpen, owner);
    auto* dialog = new kvoPlausilistenDialog(parent, list, text);
    if (closeOnOpen)
        QObject::connect(list, &kvoPlausilistenView::formOpened, dialog, &QWidget::close);
    else
        QObject::connect(list, &kvoPlausilistenView::formOpened, dialog,
                         [dialog](const QRect& field) { KVO::moveWindowClearOf(dialog, field); });
    dialogInstance() = dialog;
    dialog->show();
    // Opened by a command, the list takes the keys: Escape closes it at once.
    dialog->activateWindow();
    return dialog;
}

void kvoPlausilistenDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

kvoPlausilistenDialog* kvoPlausilistenDialog::instance()
{
    return dialogInstance();
}

void kvoPlausilistenDialog::kill()
{
    delete dialogInstance().data();
}

int kvoPlausilistenDialog::GetFiltermode()
{
    return dialogInstance() ? dialogInstance()->listView()->filterMode() : 0;
}

QWidget* PlausiListFlyoutHolder::show(QWidget* parent, const QString& objectName, kvoPlausilistenView* list,
                                     const QSize& minimum, bool closeOnOpen)
{
    kill();
    auto* flyout = new KVO::Flyout(parent, KVO::Flyout::NoFlags, parent);
    flyout->setObjectName(objectName);
    flyout->setDeleteOnClose(true);
    list->setMinimumSize(minimum);
    flyout->setContent(list);
    if (closeOnOpen)
        QObject::connect(list, &kvoPlausilistenView::formOpened, flyout, &QWidget::close);
    else
        QObject::connect(list, &kvoPlausilistenView::formOpened, flyout, &KVO::Flyout::keepClearOf);
    m_flyout = flyout;
    flyout->show();
    flyout->activateWindow();
    return flyout;
}

QWidget* PlausiListFlyoutHolder::instance() const
{
    return m_flyout;
}

kvoPlausilistenView* PlausiListFlyoutHolder::listView() const
{
    return m_flyout ? qobject_cast<kvoPlausilistenView*>(m_flyout->content()) : nullptr;
}

void PlausiListFlyoutHolder::kill()
{
    delete m_flyout.data();
}

QWidget* kvoPlausilistenFlyout::open(QWidget* parent, const QString& text, int filterMode, int buttons,
                                     bool closeOnOpen, bool, int owner)
{
    if (QWidget* open = instance()) {
        if (listView()->filterMode() == filterMode) {
            listView()->refresh();
            open->show();
            open->raise();
            return open;
        }
    }
    return flyoutHolder().show(parent, QStringLiteral("kvoPlausilistenFlyout"),
                               new kvoPlausilistenView(text, filterMode, buttons, closeOnOpen, owner), QSize(480, 380),
                               closeOnOpen);
}

QWidget* kvoPlausilistenFlyout::instance()
{
    return flyoutHolder().instance();
}

kvoPlausilistenView* kvoPlausilistenFlyout::listView()
{
    return flyoutHolder().listView();
}

void kvoPlausilistenFlyout::kill()
{
    flyoutHolder().kill();
}

int kvoPlausilistenFlyout::GetFiltermode()
{
    kvoPlausilistenView* list = listView();
    return list ? list->filterMode() : 0;
}
