#include "plausi/kvoplausilisten.h"

#include "core/case/projektindex.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "plausi/kvoplausilistmodel.h"
#include "plausi/vnplausicollector.h"
#include "widgets/flyout/flyout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSize>
#include <QVBoxLayout>

namespace {

struct FilterButton
{
    int bit;
    const char* text;
    int kinds;
};

constexpr int kErrors = vnPlausiCollector::ClassFehler | vnPlausiCollector::ClassPflicht | vnPlausiCollector::ClassUnstimmig;
constexpr int kHints = vnPlausiCollector::ClassHinweis | vnPlausiCollector::ReceiptHints;
constexpr int kTips = vnPlausiCollector::ClassTipp | vnPlausiCollector::Bookmarks | vnPlausiCollector::Notes;

const FilterButton kButtons[] = {
    {0x1, "Alle", ~0},
    {0x2, "Fehler", kErrors},
    {0x4, "Hinweise", kHints},
    {0x8, "ELSTER", vnPlausiCollector::ClassElster},
    {0x10, "Tipps", kTips},
    {0x200, "Nicht bearbeitet", vnPlausiCollector::NotEdited},
    {0x400, "Ohne Eingaben", vnPlausiCollector::TopicsNotMarked},
    {0x800, "Ausgeblendet", vnPlausiCollector::HiddenWithEntries},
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
      m_empty(new QLabel(QStringLiteral("Es liegen keine Einträge vor."), this))
{
    setObjectName(QStringLiteral("kvoPlausilistenView"));
    m_shown->setSourceModel(m_model);
    m_view->setModel(m_shown);
    m_view->setObjectName(QStringLiteral("plausiList"));
    m_view->setWordWrap(true);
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
        connect(push, &QPushButton::clicked, this, [this, kinds = button.kinds]() { m_shown->setKinds(kinds); });
        bar->addWidget(push);
    }
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_empty);
    connect(m_view, &QListView::activated, this, [this](const QModelIndex& index) { openEntry(index.row()); });
    refresh();
}

void kvoPlausilistenView::refresh()
{
    m_model->setEntries(vnPlausiCollector(ProjektIndex::activeIndex()).collect(m_filterMode, m_owner));
    m_empty->setVisible(m_model->rowCount() == 0);
}

void kvoPlausilistenView::openEntry(int row)
{
    const QString dlgPath = m_shown->index(row, 0).data(kvoPlausiListModel::DlgPathRole).toString();
    vnCommonMainWindow* window = vn_getCommonMainWindow();
    if (dlgPath.isEmpty() || !window)
        return;
    window->openDialog(dlgPath);
    emit formOpened();
    if (m_closeOnOpen)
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
    dialogInstance() = dialog;
    dialog->show();
    return dialog;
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
    m_flyout = flyout;
    flyout->show();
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
