#include "gui/help/vnhelpcenter.h"

#include "gui/help/helpcontents.h"
#include "gui/help/helpindex.h"
#include "gui/help/helppages.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

using KVO::HelpContents;

namespace {

QVBoxLayout* panelLayout(QWidget* panel)
{
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    return layout;
}

QListView* makeList(QWidget* parent, QAbstractItemModel* model)
{
    auto* list = new QListView(parent);
    list->setModel(model);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformItemSizes(true);
    return list;
}

} // namespace

vnHelpCenter::vnHelpCenter(QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("HelpCenter"));
    fillContentsPanel(addPanel(QStringLiteral("Inhalt")));
    fillIndexPanel(addPanel(QStringLiteral("Index")));
    fillSearchPanel(addPanel(QStringLiteral("Suche")));
    connect(this, &QTabWidget::currentChanged, this, &vnHelpCenter::focusPanel);
}

// A panel goes into its tab empty and is filled there: moved in filled, all
// it holds would be styled once more.
QWidget* vnHelpCenter::addPanel(const QString& title)
{
    auto* panel = new QWidget;
    addTab(panel, title);
    return panel;
}

void vnHelpCenter::fillContentsPanel(QWidget* panel)
{
    m_contentsModel = HelpContents::makeModel(this);
    m_contents = new QTreeView(panel);
    m_contents->setObjectName(QStringLiteral("helpContents"));
    m_contents->setModel(m_contentsModel);
    m_contents->setHeaderHidden(true);
    m_contents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_contents, &QTreeView::activated, this, &vnHelpCenter::choose);
    connect(m_contents, &QTreeView::clicked, this, &vnHelpCenter::choose);
    panelLayout(panel)->addWidget(m_contents);
}

void vnHelpCenter::fillIndexPanel(QWidget* panel)
{
    m_indexModel = new QStandardItemModel(this);
    m_indexProxy = new QSortFilterProxyModel(this);
    m_indexProxy->setSourceModel(m_indexModel);
    m_indexProxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_indexProxy->setSortLocaleAware(true);
    fillIndex();
    m_indexFilter = new QLineEdit(panel);
    m_indexFilter->setPlaceholderText(QStringLiteral("Stichwort"));
    m_indexFilter->setClearButtonEnabled(true);
    connect(m_indexFilter, &QLineEdit::textChanged, m_indexProxy, &QSortFilterProxyModel::setFilterFixedString);
    QListView* list = makeList(panel, m_indexProxy);
    list->setObjectName(QStringLiteral("helpIndex"));
    connect(list, &QListView::activated, this, &vnHelpCenter::choose);
    connect(list, &QListView::clicked, this, &vnHelpCenter::choose);
    QVBoxLayout* layout = panelLayout(panel);
    layout->addWidget(m_indexFilter);
    layout->addWidget(list);
}

void vnHelpCenter::fillSearchPanel(QWidget* panel)
{
    m_searchLine = new QLineEdit(panel);
    m_searchLine->setObjectName(QStringLiteral("helpSearchLine"));
    m_searchLine->setPlaceholderText(QStringLiteral("Suchbegriff"));
    m_searchLine->setClearButtonEnabled(true);
    auto* start = new QPushButton(QStringLiteral("Suchen"), panel);
    m_resultModel = new QStandardItemModel(this);
    QListView* results = makeList(panel, m_resultModel);
    results->setObjectName(QStringLiteral("helpResults"));
    m_status = new QLabel(panel);
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    connect(m_searchLine, &QLineEdit::returnPressed, this, [this] { search(m_searchLine->text()); });
    connect(start, &QPushButton::clicked, this, [this] { search(m_searchLine->text()); });
    connect(results, &QListView::activated, this, &vnHelpCenter::choose);
    connect(results, &QListView::clicked, this, &vnHelpCenter::choose);
    QVBoxLayout* layout = panelLayout(panel);
    layout->addWidget(m_searchLine);
    layout->addWidget(start);
    layout->addWidget(results);
    layout->addWidget(m_status);
}

void vnHelpCenter::fillIndex()
{
    m_indexModel->clear();
    const KVO::HelpPages& pages = KVO::HelpPages::instance();
    for (const QString& page : pages.pages()) {
        auto* item = new QStandardItem(pages.title(page));
        item->setData(page, HelpContents::PageRole);
        m_indexModel->appendRow(item);
    }
    m_indexProxy->sort(0);
}

void vnHelpCenter::showPanel(Panel panel)
{
    setCurrentIndex(int(panel));
    focusPanel(panel);
}

void vnHelpCenter::focusPanel(int panel)
{
    if (panel == Search)
        m_searchLine->setFocus();
    else if (panel == Index)
        m_indexFilter->setFocus();
}

int vnHelpCenter::refresh()
{
    const int count = KVO::HelpIndex::instance().rebuild();
    m_contents->setModel(nullptr);
    delete m_contentsModel;
    m_contentsModel = HelpContents::makeModel(this);
    m_contents->setModel(m_contentsModel);
    fillIndex();
    m_resultModel->clear();
    m_status->setText(QStringLiteral("Der Suchindex der Hilfe wurde neu aufgebaut: %1 Seiten.").arg(count));
    return count;
}

void vnHelpCenter::followPage(const QString& page)
{
    if (QStandardItem* item = HelpContents::findPage(m_contentsModel, page)) {
        m_contents->setCurrentIndex(item->index());
        m_contents->scrollTo(item->index());
    }
}

void vnHelpCenter::search(const QString& text)
{
    m_resultModel->clear();
    const QVector<KVO::HelpIndex::Hit> hits = KVO::HelpIndex::instance().search(text);
    for (const KVO::HelpIndex::Hit& hit : hits) {
        auto* item = new QStandardItem(hit.title);
        item->setData(hit.page, HelpContents::PageRole);
        m_resultModel->appendRow(item);
    }
    if (KVO::HelpIndex::words(text).isEmpty())
        m_status->setText(QStringLiteral("Bitte geben Sie einen Suchbegriff mit mindestens zwei Buchstaben ein."));
    else if (hits.isEmpty())
        m_status->setText(QStringLiteral("Keine Seite der Hilfe enthält „%1“.").arg(text.trimmed()));
    else
        m_status->setText(hits.size() == 1 ? QStringLiteral("1 Seite gefunden.")
                                           : QStringLiteral("%1 Seiten gefunden.").arg(hits.size()));
}

QString vnHelpCenter::statusText() const
{
    return m_status->text();
}

void vnHelpCenter::choose(const QModelIndex& index)
{
    const QString page = index.data(HelpContents::PageRole).toString();
    if (!page.isEmpty())
        emit pageChosen(page);
}
