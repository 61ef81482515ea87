/*
 * Shows the bookings of one category as a scrolling list of accordions, with the category's icon
 * and name above it. A selection reaches the list view, which hands the category to the adapter;
 * the adapter takes the matching indexes from the shared proxy and fills one accordion for each
 * position the list asks for. Filter, sort and booking changes come back from the proxy and the
 * model as queued signals and end in one rebuild, which refreshes the adapter before the list.
 * Clicks on an accordion's buttons travel the other way, to a menu of documents or a pop-up of
 * dialogs. The shared proxy must exist before the view is constructed, or the view stays empty.
 */
#include "services/finance/overview/bookingoverviewlistview.h"

#include "services/finance/overview/bookingdocumentfiles.h"
#include "services/finance/overview/bookingoverviewaccordion.h"
#include "services/finance/overview/bookingoverviewdialogresult.h"
#include "services/finance/overview/bookingoverviewfiltermodel.h"
#include "services/finance/overview/bookingoverviewmodel.h"
#include "services/finance/overview/bookingoverviewshared.h"

#include "accounts/booking/booking.h"
#include "accounts/booking/bookingfactory.h"
#include "base/log/vnlog.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "gui/cloud/vncloudlogindialog.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/style/vnicons.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagetext.h"
#include "widgets/accordion/accordionpart.h"
#include "widgets/flyout/flyout.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace KVO {

namespace {

const char* const kSource = "services/finance/overview/bookingoverviewlistview";
// The proxy announces a filter once it is worked out: the list follows
// within a frame, the announcements of quick typing taken as one.
constexpr int kFilterDelayMs = 16;
// Pixels between two rows, and also the margin above the first row and below the last.
constexpr int kSpacing = 10;
// New rows are made until a turn has spent this long, the rest in the
// next turns: their first paint comes on top of it in the same turn.
constexpr int kMakingBudgetMs = 4;

// The data-path fragments of the input forms that fit a category, from the
// bank bookings' plug-in.
QVector<BookingPathFragments> formFragmentsOf(const QString& categoryId)
{
    BookingPlugin* plugin = BookingFactory::instance()->getPlugin(0);
    // Without a category or a plug-in the result is empty, and onShowDialogsClicked then opens no
    // pop-up.
    if (categoryId.isEmpty() || !plugin)
        return {};
    return plugin->getDatapathFragmentListForTaxCategory(categoryId);
}

} // namespace

// --- adapter

BookingOverviewListviewAdapter::BookingOverviewListviewAdapter(QObject* parent)
    : RecyclingListAdapter(parent),
      m_proxy(BookingOverviewShared::instance().proxy()),
      m_model(BookingOverviewShared::instance().model())
{
    if (m_proxy) {
        // The cached indexes are plain QModelIndex values, which do not follow their rows. The
        // flag is set on the signals sent before a change, so it already stands when the rows
        // shift; the indexes are fetched again only at the next use, by which time the proxy has
        // finished.
        const auto stale = [this] { m_stale = true; };
        connect(m_proxy, &QAbstractItemModel::rowsAboutToBeRemoved, this, stale);
        connect(m_proxy, &QAbstractItemModel::rowsAboutToBeInserted, this, stale);
        connect(m_proxy, &QAbstractItemModel::layoutAboutToBeChanged, this, stale);
        connect(m_proxy, &QAbstractItemModel::modelAboutToBeReset, this, stale);
    }
}

void BookingOverviewListviewAdapter::setCurrentCategory(const QModelIndex& proxyIndex)
{
    // An invalid index is logged and the former category stays, together with its bookings.
    if (!proxyIndex.isValid()) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("p_proxyindex.isValid() invalid QModelIndex"));
        return;
    }
    // Kept as a persistent index, so the category is still found after rows were inserted or
    // sorted. It turns invalid when its row goes or the model is reset, which is why the methods
    // below test it again.
    m_currentCategory = proxyIndex;
    updateCategoryBookings();
}

// Overload for signals that carry an index; the index is not used, the current category counts.
void BookingOverviewListviewAdapter::updateCategoryBookings(const QModelIndex&)
{
    updateCategoryBookings();
}

void BookingOverviewListviewAdapter::updateCategoryBookings()
{
    // Cleared before the early return as well: without a proxy or a valid category the empty list
    // is the up-to-date answer, and bookingIndexes need not ask again until the rows change.
    m_stale = false;
    m_bookingIndexes.clear();
    if (!m_proxy || !m_currentCategory.isValid())
        return;
    m_bookingIndexes = m_proxy->shownBookingIndexes(m_currentCategory);
}

// Refreshes first if the proxy's rows have changed since the last fetch. The reference points at
// the member itself, so its content changes with the next refresh; take a copy to keep it longer.
const QVector<QModelIndex>& BookingOverviewListviewAdapter::bookingIndexes()
{
    if (m_stale)
        updateCategoryBookings();
    return m_bookingIndexes;
}

// Asks the proxy each time instead of using the size of the cached indexes. An invalid category is
// logged, but the proxy is still asked.
int BookingOverviewListviewAdapter::getCount()
{
    if (!m_currentCategory.isValid())
        kvo_logAssert(kSource, __LINE__, QStringLiteral("m_currentCategory.isValid() invalid category index (@m. harvel)"));
    if (!m_proxy)
        return 0;
    return m_proxy->countBookings(m_currentCategory);
}

// Fills the accordion for one position, reusing the one offered or making a new one. Returns null
// if the position has no booking or a new accordion would be for a row that is not a booking, so
// the caller must expect null.
QWidget* BookingOverviewListviewAdapter::getView(int position, QWidget* reusable, QWidget* parent)
{
    if (m_currentCategory.model() != m_proxy)
        kvo_logAssert(kSource, __LINE__, QStringLiteral("m_currentCategory.model() == m_proxymodel wrong model (@m. harvel)"));
    const QVector<QModelIndex>& indexes = bookingIndexes();
    // With three bookings the positions 0 to 2 pass; -1 and 3 are logged and give no widget.
    if (position < 0 || position >= indexes.size()) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("missing booking for position (@m.harvel)"));
        return nullptr;
    }
    const QModelIndex index = indexes.at(position);
    // The cast gives null both when nothing is offered and when the widget is of another class;
    // either way a new accordion is made. The signals are connected only then, so a reused
    // accordion does not report twice.
    auto* accordion = qobject_cast<BookingOverviewAccordion*>(reusable);
    if (!accordion) {
        // The checks run from left to right: the value is read as a type only after it is known to
        // be there and convertible.
        const QVariant type = index.data(BookingOverviewModel::TypeRole);
        if (!type.isValid() || !type.canConvert<ItemData::Type>() || type.value<ItemData::Type>() != ItemData::BookingData) {
            kvo_logAssert(kSource, __LINE__,
                          QStringLiteral("test.isValid() && test.canConvert<ItemData::Type>() && "
                                         "test.value<ItemData::Type>() == ItemData::Type::BookingData "
                                         "invalid booking-entry (@m.harvel)"));
            return nullptr;
        }
        accordion = new BookingOverviewAccordion(parent);
        // A queued connection stores the signal's arguments in an event, for which their types
        // must be known to Qt's meta-type system. Doing it again for each new accordion changes
        // nothing.
        qRegisterMetaType<AccordionState>("AccordionState");
        // Queued, so the slot runs in a later turn, after the part has finished sending its
        // signal. The slot changes the accordion's height and makes the list update, which should
        // not happen in the middle of the part's own work.
        connect(accordion->part(), &AccordionPart::animationFinished, this,
                &BookingOverviewListviewAdapter::onAccordionPartStateChanged, Qt::QueuedConnection);
        connect(accordion->part(), &AccordionPart::animationStarted, this,
                &BookingOverviewListviewAdapter::onAccordionAnimationStart);
        connect(accordion, &BookingOverviewAccordion::ShowDocumentsClicked, this,
                &BookingOverviewListviewAdapter::ShowDocumentsClicked);
        connect(accordion, &BookingOverviewAccordion::ShowDialogsClicked, this,
                &BookingOverviewListviewAdapter::ShowDialogsClicked);
    }
    // The position goes with every fill: a reused accordion shows another row.
    accordion->setProperty("ACCORDION_RECYCLINGLIST_POSITION", position);
    // The accordion gets the row twice, as the proxy's index and as the source model's. The
    // proxy's is the one used later to store the open state.
    accordion->fillAccordion(index, m_proxy->mapToSource(index));
    return accordion;
}

// Settles an accordion after its animation: fixes its height, stores the open state in the model
// and asks the list to update the row. The state goes to the row's data because the widget itself
// may show another booking after scrolling.
void BookingOverviewListviewAdapter::onAccordionPartStateChanged()
{
    auto* part = qobject_cast<AccordionPart*>(sender());
    if (!part) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("s != nullptr unexpected sender() result (m. harvel)"));
        return;
    }
    auto* accordion = qobject_cast<BookingOverviewAccordion*>(part->parent());
    if (!accordion) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("p != nullptr unexpected parent() result (m. harvel)"));
        return;
    }
    // Read when the queued slot runs, not when the signal was sent: if the part was toggled in
    // between, the newer state counts.
    const bool open = part->isOpen();
    accordion->setFixedHeight(accordion->heightFor(open));
    if (m_proxy && accordion->proxyIndex().isValid())
        m_proxy->setData(accordion->proxyIndex(), open, BookingOverviewModel::ExpandedRole);
    bool ok = false;
    // getView sets this property at every fill. If it is missing, toInt reports failure and the
    // whole list is updated, since the row to update is unknown.
    const int position = accordion->property("ACCORDION_RECYCLINGLIST_POSITION").toInt(&ok);
    if (ok) {
        emit signalUpdateRecyclingListOne(position);
    } else {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("cannot convert (@m. harvel)"));
        emit signalUpdateRecyclingListAll();
    }
}

// Changes nothing; it logs if the sender or its parent is not of the class that
// onAccordionPartStateChanged relies on when the animation ends.
void BookingOverviewListviewAdapter::onAccordionAnimationStart()
{
    auto* part = qobject_cast<AccordionPart*>(sender());
    if (!part)
        kvo_logAssert(kSource, __LINE__, QStringLiteral("s != nullptr unexpected sender() result (m. harvel)"));
    else if (!qobject_cast<BookingOverviewAccordion*>(part->parent()))
        kvo_logAssert(kSource, __LINE__, QStringLiteral("p != nullptr unexpected parent() result (m. harvel)"));
}

// --- recycling list

BookingOverviewRecyclingList::BookingOverviewRecyclingList(BookingOverviewListviewAdapter* adapter, QWidget* parent)
    : RecyclingList(parent), m_listAdapter(adapter)
{
}

// Shows or hides the text for a list without rows. The label is made at the first show and kept;
// the text is set anew at each show, because it depends on the current filter and category.
void BookingOverviewRecyclingList::createNullWidget(bool show, QWidget* container)
{
    if (!show) {
        if (m_nullLabel)
            m_nullLabel->hide();
        return;
    }
    if (!m_nullLabel) {
        // Made once only: a widget holds a single layout, and Qt refuses a second one for the same
        // container.
        m_nullLayout = new QVBoxLayout(container);
        m_nullLayout->setContentsMargins(10, 10, 10, 10);
        m_nullLayout->setSpacing(0);
        m_nullLabel = new QLabel(container);
        m_nullLabel->setObjectName(QStringLiteral("NullWidget"));
        m_nullLabel->setWordWrap(true);
        m_nullLabel->setAlignment(Qt::AlignCenter);
        m_nullLayout->addStretch();
        m_nullLayout->addWidget(m_nullLabel);
        // The stretches share the free height equally, so this gap lifts the label 20 pixels above
        // the middle. In a container 300 high with a label of 60, each stretch gets 280 - 60 - 40
        // = 180, halved to 90; the label lies from 100 to 160, its centre at 130 instead of 150.
        m_nullLayout->addSpacing(40);
        m_nullLayout->addStretch();
    }
    BookingOverviewFilterModel* proxy = BookingOverviewShared::instance().proxy();
    // The invalid index stands for the whole list instead of one category: below 1 there is no
    // match anywhere, otherwise the matches lie in other categories.
    if (!proxy || proxy->countBookings(QModelIndex()) < 1) {
        m_nullLabel->setText(QStringLiteral("Zu Ihrem Suchbegriff wurde keine passende Buchung gefunden."));
    } else {
        // The text below contains a line break tag, so the label reads it as rich text. The name
        // is escaped to show as written: "A & B" goes in as "A &amp; B".
        const QString category =
            m_listAdapter->currentCategory().data(BookingOverviewModel::CategoryNameRole).toString().toHtmlEscaped();
        m_nullLabel->setText(QStringLiteral("Zu Ihrem Suchbegriff gibt es in der Kategorie ") + category
                             + QStringLiteral(" keine Buchung.<br>Es gibt jedoch Treffer in anderen Kategorien."));
    }
    m_nullLabel->show();
}

// --- list view

BookingOverviewListview::BookingOverviewListview(QWidget* parent)
    : QWidget(parent),
      m_model(BookingOverviewShared::instance().model()),
      m_proxy(BookingOverviewShared::instance().proxy())
{
    // Without a proxy the adapter, the list and the labels stay null; the slots that need them
    // test the adapter first.
    if (!m_proxy)
        return;
    const QModelIndex start = m_proxy->rowCount() > 0 ? m_proxy->index(0, 0) : QModelIndex();

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    m_icon = new QLabel(this);
    m_icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("listview-categoryname"));
    // Plain text, so the name needs no escaping here, unlike in the text for an empty result.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    header->addWidget(m_icon);
    header->addWidget(m_name);
    header->addStretch();

    m_adapter = new BookingOverviewListviewAdapter(this);
    // The adapter and both labels must exist by now, since the slot uses them. The list does not
    // yet, so the slot leaves out its reset. With an empty proxy the index is invalid; the slot
    // logs that and the header stays blank.
    onCategorySelected(start);
    m_list = new BookingOverviewRecyclingList(m_adapter, this);
    m_list->setSpacing(kSpacing);
    m_list->setMakingBudget(kMakingBudgetMs);
    m_list->setVerticalMargins(kSpacing, kSpacing);
    connect(m_adapter, &RecyclingListAdapter::signalUpdateRecyclingListOne, m_list, &RecyclingList::slotUpdateOne);
    connect(m_adapter, &RecyclingListAdapter::signalUpdateRecyclingListAll, m_list, &RecyclingList::slotUpdateAll);
    // The list gets its adapter when this timer fires, so not before the constructor has returned
    // and the event loop runs.
    m_startTimer = startTimer(0, Qt::CoarseTimer);

    connect(m_adapter, &BookingOverviewListviewAdapter::ShowDocumentsClicked, this,
            &BookingOverviewListview::onShowDocumentsClicked);
    connect(m_adapter, &BookingOverviewListviewAdapter::ShowDialogsClicked, this,
            &BookingOverviewListview::onShowDialogsClicked);
    // Queued like the connections below: the rebuild starts after the proxy has returned from
    // sending its signal, not in the midst of its change.
    connect(m_proxy, &BookingOverviewFilterModel::filterChanged, this, &BookingOverviewListview::onProxyFilterChanged,
            Qt::QueuedConnection);
    connect(m_proxy, &BookingOverviewFilterModel::sortChanged, this, &BookingOverviewListview::onProxySortChanged,
            Qt::QueuedConnection);
    // A reset filter takes the same way as a new sort order: rebuilt from the top, without the
    // delay of the filter timer.
    connect(m_proxy, &BookingOverviewFilterModel::filterReseted, this, &BookingOverviewListview::onProxySortChanged,
            Qt::QueuedConnection);
    // A booking marked used or not: its rows may have left the filter, and
    // counts and marks change; the list takes its bookings anew, keeping its place.
    if (m_model)
        connect(m_model, &BookingOverviewModel::dataChangedBooking, this, [this] { rebuildBookings(false); },
                Qt::QueuedConnection);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 10, 0, 0);
    layout->addLayout(header);
    layout->addWidget(m_list, 1);
}

void BookingOverviewListview::timerEvent(QTimerEvent* event)
{
    // Both timers serve once. Qt's timers repeat until killed, so each is stopped before its work
    // is done, and its id goes back to 0, which stands for not running.
    if (event->timerId() == m_startTimer) {
        killTimer(m_startTimer);
        m_startTimer = 0;
        m_list->setAdapter(m_adapter);
    } else if (event->timerId() == m_filterTimer) {
        killTimer(m_filterTimer);
        m_filterTimer = 0;
        workNewFilter();
    } else {
        QWidget::timerEvent(event);
    }
}

// Switches the view to another category. The adapter comes first, because the reset makes the list
// ask it for the new rows. An invalid index, or a view without a proxy, leaves everything as it
// was.
void BookingOverviewListview::onCategorySelected(const QModelIndex& index)
{
    if (!m_adapter || !index.isValid()) {
        kvo_logAssert(kSource, __LINE__,
                      QStringLiteral("BookingOverviewListview - Seite kann nicht angezeigt werden (@m. harvel)"));
        return;
    }
    m_adapter->setCurrentCategory(index);
    if (m_list)
        m_list->slotResetAll();
    const QPixmap icon =
        BookingOverviewShared::instance().categoryPixmap(index.data(BookingOverviewModel::CategoryIdRole).toString(), 1);
    if (!icon.isNull())
        m_icon->setPixmap(icon);
    m_name->setText(index.data(BookingOverviewModel::CategoryNameRole).toString());
}

void BookingOverviewListview::onProxyFilterChanged()
{
    // Each announcement starts the wait anew. With filters announced at 0, 10 and 20 ms, the first
    // two timers are killed and one rebuild follows at about 36 ms.
    if (m_filterTimer)
        killTimer(m_filterTimer);
    m_filterTimer = startTimer(kFilterDelayMs, Qt::CoarseTimer);
}

void BookingOverviewListview::onProxySortChanged()
{
    rebuildBookings(true);
}

// Runs when the filter timer fires; the main page also calls it directly after the last bookings
// are loaded.
void BookingOverviewListview::workNewFilter()
{
    rebuildBookings(true);
}

// The common end of filter, sort and booking changes. The adapter takes its indexes before the
// list is told, so that the list does not build rows from the old ones. From the top the list is
// reset; otherwise its rows are only updated.
void BookingOverviewListview::rebuildBookings(bool fromTop)
{
    if (!m_adapter)
        return;
    m_adapter->updateCategoryBookings();
    if (m_list) {
        if (fromTop)
            m_list->slotResetAll();
        else
            m_list->slotUpdateAll();
    }
    emit bookingsRebuilt();
}

void BookingOverviewListview::onShowDocumentsClicked(QPushButton* button)
{
    // The button carries its documents as a property. A null button gives an empty value that
    // cannot be converted, so it ends at the check below and the button can be used without a test
    // further down.
    const QVariant value = button ? button->property("MODELINDEX_DOCUMENTSLIST") : QVariant();
    if (!value.canConvert<QVector<BookingDocument>>()) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("cannot convert (@m. harvel)"));
        return;
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("BookingOverviewMenu"));
    // popup returns at once, so the menu must outlive this method. It deletes itself on closing;
    // otherwise one menu per click would remain until the view is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const BookingDocument& document : value.value<QVector<BookingDocument>>()) {
        QAction* action = menu->addAction(QIcon(kvo_getPixmap(QStringLiteral("ICON_BUCHUNGBELEG"), 16, 0)),
                                          document.getFileTitle(), this, &BookingOverviewListview::onDocumentClicked);
        // onDocumentClicked gets no arguments and reads the document back from these properties of
        // the action that was clicked.
        action->setProperty("DOCUMENT_FILENAME", document.getFileTitle());
        action->setProperty("DOCUMENT_DOCUMENTID", document.getDocumentId());
        if (!menu->activeAction())
            menu->setActiveAction(action);
    }
    // The corner is turned into screen coordinates, so the menu opens at the button's lower left
    // edge.
    menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
}

void BookingOverviewListview::onDocumentClicked()
{
    // Works only when called through a signal: the action that sent it holds the title and the id
    // of the document.
    const QObject* action = sender();
    if (!action)
        return;
    // The title is the service's text: a bare name in a folder of the user's
    // own, and only harmless kinds of file are handed to the desktop.
    const QString fileName = BookingDocumentFiles::safeFileName(action->property("DOCUMENT_FILENAME").toString());
    const QString documentId = action->property("DOCUMENT_DOCUMENTID").toString();
    const QString folder = BookingDocumentFiles::privateFolder();
    vnCloudAccessManager* cloud = vnCloudAccessManager::getInstance();
    if (fileName.isEmpty() || folder.isEmpty())
        return;
    // The documents lie in the online storage: its log-in first.
    vnCloudLoginDialog::showIfNeed(this);
    // The log-in dialog can be closed without logging in, so the state is asked after it.
    if (!cloud->isLoggedIn())
        return;
    QString path;
    const vnCloudAccessManager::Error error =
        cloud->downloadDocument(documentId, fileName, folder + QDir::separator() + fileName, &path);
    if (!error.isOk() || path.isEmpty())
        return;
    // Tests the path the download handed back, which is the one opened below, not the name that
    // was asked for.
    if (!BookingDocumentFiles::isAllowedType(path)) {
        KvoServices::Message::message(this, QStringLiteral("Dokument anzeigen"),
                                      KvoServices::MessageText(QStringLiteral(
                                          "Das Dokument \"%1\" ist keine PDF-, Bild- oder Textdatei und wird "
                                          "nicht geöffnet."))
                                          .arg(fileName));
        return;
    }
    BookingDocumentFiles::open(path, this);
}

// Opens a pop-up with the input dialogs that fit the button's category. The category leads to path
// fragments, these to nodes of the navigation tree, and the nodes to dialog paths. If a stage
// yields nothing, no pop-up is made.
void BookingOverviewListview::onShowDialogsClicked(QPushButton* button)
{
    vnNaviTreeBase_* tree = vn_getNaviTree();
    if (!button || !tree || !vnNaviBaseNode::getTree())
        return;
    const QVector<BookingPathFragments> fragments = formFragmentsOf(button->property("BOOKING_CATEGORYID").toString());
    if (fragments.isEmpty())
        return;
    QList<vnPath> paths;
    for (const BookingPathFragments& fragment : fragments)
        paths.append(vnPath(fragment.getPathFragment()));
    // Override cursors are stacked, so each one set needs one restore. Put no return between the
    // two calls, or the wait cursor stays.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QList<const vnNaviBaseNode*> nodes = vnNaviBaseNode::getBaseNodesByFragments(paths);
    const QStringList dialogPaths = vnNaviBaseNode::getDlgPathesByBaseNodes(nodes, true);
    QApplication::restoreOverrideCursor();
    if (dialogPaths.isEmpty())
        return;
    // The pop-up belongs to the overview and goes with it.
    auto* flyout = new Flyout(button, Flyout::ClosesOnOutsideClick, this);
    flyout->setContentsMargins(0, 0, 0, 0);
    flyout->setPointerPosition(36);
    // Each click makes a new flyout, which is deleted when it closes; the result inside is its
    // child and goes with it.
    flyout->setDeleteOnClose(true);
    auto* result = new BookingOverviewDialogResult(paths, flyout);
    result->buildUi(dialogPaths, tree, button->property("BOOKING_DATAPATH").toString());
    // It stays on the button's screen: a long list scrolls.
    if (const QScreen* screen = button->screen())
        result->setMaximumHeight(screen->availableGeometry().height() - flyoutPointerHeight - 2);
    // The close request is passed on step by step: from here to the pane and from there to the
    // main page.
    connect(result, &BookingOverviewDialogResult::onClose, this, &BookingOverviewListview::onClose);
    flyout->setContent(result);
    flyout->show();
}

void BookingOverviewListview::onOpenDialogClicked()
{
    // The path comes from a property of the sending object. A direct call, or a sender without the
    // property, gives an empty path and is logged.
    const QString path = sender() ? sender()->property("BOOKING_DATAPATH").toString() : QString();
    if (path.isEmpty()) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("!dlgpath.isEmpty() Dialog-Pfad fehlerhaft (@m. harvel)"));
        return;
    }
    if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory())
        factory->openDialogByDlgPath(path);
}

// --- pane

BookingOverviewBookings::BookingOverviewBookings(QWidget* parent)
    : QWidget(parent), m_listView(new BookingOverviewListview(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_listView);
    connect(m_listView, &BookingOverviewListview::onClose, this, &BookingOverviewBookings::onClose);
    // The pane's own signal serves as its entrance: the main page connects the navigation's
    // selection to it, and it is passed on to the list here.
    connect(this, &BookingOverviewBookings::newSelection, m_listView, &BookingOverviewListview::onCategorySelected);
    connect(this, &BookingOverviewBookings::newSelection, this, &BookingOverviewBookings::onNewSelection);
}

void BookingOverviewBookings::onNewSelection(const QModelIndex&)
{
}

// The minimum width can only grow, as the present one is part of the comparison: from 725, a
// layout that needs 760 raises it to 760, and a later need of 700 leaves it there.
bool BookingOverviewBookings::event(QEvent* event)
{
    // The list widens to what its bookings' rows need in their font; the
    // pane follows, never below the minimum it was given.
    if (event->type() == QEvent::LayoutRequest && layout())
        setMinimumWidth(qMax(minimumWidth(), layout()->minimumSize().width()));
    return QWidget::event(event);
}

} // namespace KVO
