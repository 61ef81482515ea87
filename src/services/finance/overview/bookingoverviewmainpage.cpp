/*
 * Builds the booking overview page: a toolbar above a splitter with the categories on the left and
 * the bookings on the right. It creates the model, the proxy and the loader, publishes model and
 * proxy through the shared object, and connects the panes. Selections go from the navigation to
 * the bookings pane, search texts from the toolbar to the proxy. The categories are there from the
 * start; the loader adds the bookings after the first paint, and its finished signal triggers the
 * final tidying of the navigation and a rebuild of the list.
 */
#include "services/finance/overview/bookingoverviewmainpage.h"

#include "services/finance/overview/bookingoverviewdata.h"
#include "services/finance/overview/bookingoverviewfiltermodel.h"
#include "services/finance/overview/bookingoverviewlistview.h"
#include "services/finance/overview/bookingoverviewloader.h"
#include "services/finance/overview/bookingoverviewmodel.h"
#include "services/finance/overview/bookingoverviewnavigation.h"
#include "services/finance/overview/bookingoverviewshared.h"
#include "services/finance/overview/bookingoverviewtoolbar.h"

#include "accounts/booking/bookingfactory.h"

#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace KVO {

BookingOverviewMainpage::BookingOverviewMainpage(QWidget* parent) : QWidget(parent)
{
    buildLayout();
}

// One list for all pages of the running program, so a new page opens with the split the user last
// set. It is empty until a splitter is moved.
QList<int>& BookingOverviewMainpage::savedSplitterSizes()
{
    static QList<int> sizes;
    return sizes;
}

void BookingOverviewMainpage::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_splitter = new QSplitter(this);
    connect(m_splitter, &QSplitter::splitterMoved, this, &BookingOverviewMainpage::splitterMoved);

    const QVector<BookingTaxCategory> categories = overviewCategoryTree();
    auto* model = new BookingOverviewModel(categories, this);
    m_loader = new BookingOverviewLoader(
        [](int from, int count) { return BookingFactory::instance()->getBookingRange(false, from, count); },
        categories, model, this);
    // Connected before the other handler of this signal further down, and Qt calls them in that
    // order: bookingsLoaded goes out before the empty categories are hidden. isLoaded is already
    // true by then.
    connect(m_loader, &BookingOverviewLoader::finished, this, &BookingOverviewMainpage::bookingsLoaded);
    connect(model, &BookingOverviewModel::dataChangedBooking, this, &BookingOverviewMainpage::onDataChangedBooking);
    auto* proxy = new BookingOverviewFilterModel(model);
    proxy->setSourceModel(model);

    // Must be filled before the panes are made: the list view fetches the proxy from here in its
    // constructor and builds nothing without one.
    BookingOverviewShared& shared = BookingOverviewShared::instance();
    shared.setCategories(categories);
    shared.setModel(model);
    shared.setProxy(proxy);

    m_navigation = new BookingOverviewNavigation;
    m_bookings = new BookingOverviewBookings;
    m_toolbar = new BookingOverviewToolbar;
    connect(m_navigation, &BookingOverviewNavigation::newSelection, m_bookings, &BookingOverviewBookings::newSelection);
    connect(m_bookings, &BookingOverviewBookings::onClose, this, &BookingOverviewMainpage::onClose);
    connect(m_toolbar, &BookingOverviewToolbar::showBankingSetupRequest, this,
            &BookingOverviewMainpage::showBankingSetupRequest);
    connect(m_toolbar, &BookingOverviewToolbar::synchronizeRequest, this, &BookingOverviewMainpage::synchronizeRequest);
    connect(m_toolbar, &BookingOverviewToolbar::textFilterChanged, this, &BookingOverviewMainpage::onTextFilterChanged);
    connect(m_toolbar, &BookingOverviewToolbar::filterCleared, this, &BookingOverviewMainpage::onFilterCleared);

    for (QWidget* pane : {static_cast<QWidget*>(m_navigation), static_cast<QWidget*>(m_bookings)})
        pane->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_navigation->setMinimumWidth(275);
    m_bookings->setMinimumWidth(725);
    m_splitter->addWidget(m_navigation);
    m_splitter->addWidget(m_bookings);
    m_splitter->setCollapsible(0, false);
    m_splitter->setCollapsible(1, false);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    if (savedSplitterSizes().size() == 2)
        m_splitter->setSizes(savedSplitterSizes());

    layout->addWidget(m_toolbar);
    layout->addWidget(m_splitter);
    // Comes after the connections above, so that the selection it makes can reach the bookings
    // pane.
    m_navigation->selectDefaultCategory();
    // The categories show at once, the bookings follow; the empty categories
    // are known after the last slice. The list takes the bookings in the
    // next turn: with the last slice in one turn it would stall the window.
    connect(m_loader, &BookingOverviewLoader::finished, m_navigation, [this] {
        m_navigation->hideZeroBookingsCategory();
        m_navigation->hideMyTaxBookings();
        QTimer::singleShot(0, m_bookings->listView(), &BookingOverviewListview::workNewFilter);
    });
    // Started last, when the handlers of finished are connected. The page passes itself as the
    // widget whose first paint the loader waits for.
    m_loader->start(this);
}

bool BookingOverviewMainpage::isLoaded() const
{
    return m_loader->isFinished();
}

void BookingOverviewMainpage::setDefaultFocus()
{
    m_toolbar->setSearchFocus();
}

void BookingOverviewMainpage::onTextFilterChanged(const QString& text)
{
    if (BookingOverviewFilterModel* proxy = BookingOverviewShared::instance().proxy())
        proxy->updateTextFilter(text);
}

void BookingOverviewMainpage::onFilterCleared()
{
    // The cleared field has emptied the search already, unless it was empty.
    BookingOverviewFilterModel* proxy = BookingOverviewShared::instance().proxy();
    if (proxy && !proxy->searchText().isEmpty())
        proxy->updateTextFilter(QString());
}

void BookingOverviewMainpage::splitterMoved(int, int)
{
    // The position in the signal is not needed; the sizes of both panes are stored, as setSizes
    // takes them back.
    savedSplitterSizes() = m_splitter->sizes();
}

} // namespace KVO
