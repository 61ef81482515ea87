/*
 * Builds the bar with the search field, the filter and sort menus and a line that tells which
 * search and filters hold. The filter type and account live in the proxy, which is fetched from
 * the registry at each use; the search text and the chosen sorting go out by signal. A menu entry
 * carries its value as a dynamic property, and the slot reads it back from sender(). The slots
 * that change a filter write to the proxy first and refresh the tooltip or the line afterwards,
 * because these read their state from the proxy.
 */
#include "services/finance/overview/bookingoverviewtoolbar.h"

#include "services/finance/overview/bookingoverviewshared.h"

#include "accounts/booking/bookingfactory.h"
#include "gui/style/vnicons.h"
#include "widgets/buttons/iconbutton.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/label/kvolabel.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace KVO {

namespace {

QIcon icon16(const QString& key)
{
    return QIcon(kvo_getPixmap(key, 16, 0));
}

// Accounts of the same name are told apart by their numbers. (The booking
// helper's look-up by text matches numbers and IBANs, not names.)
int accountsNamed(const BookingAccounts& accounts, const QString& name)
{
    // Each comparison adds 1 or 0. The account asked about is counted too, so only a result above
    // 1 means that the name is shared.
    int count = 0;
    for (const BookingAccount& account : accounts.getAllAccounts(false))
        count += account.getAccountName() == name;
    return count;
}

// Not kept in a member, because the registry drops the pointer when the model goes. It may be
// null, so callers test it and fall back to "all bookings" or do nothing.
BookingOverviewFilterModel* proxy()
{
    return BookingOverviewShared::instance().proxy();
}

} // namespace

// Members are initialised in the order of their declaration, not of this list, so m_filterInfo has
// to stay declared before m_filterInfoLabel, which takes it as its parent.
BookingOverviewToolbar::BookingOverviewToolbar(QWidget* parent)
    : QWidget(parent), m_search(new QLineEdit(this)), m_sort(new QPushButton(this)), m_filter(new QPushButton(this)),
      m_filterInfo(new QFrame(this)), m_filterInfoLabel(new Label(m_filterInfo))
{
    setObjectName(QStringLiteral("BookingOverviewToolbar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);

    auto* synchronize = new IconButton(QStringLiteral("Synchronisieren / Aktualisieren"), this, IconButton::Dark);
    synchronize->setToolTip(QStringLiteral("Synchronisierung mit Kontolupe"));
    synchronize->setIcon(icon16(QStringLiteral("ICON_UPDATE_GRAU")));
    synchronize->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(synchronize, &IconButton::clicked, this, &BookingOverviewToolbar::synchronizeRequest);

    m_search->setPlaceholderText(QStringLiteral("Suche..."));
    m_clear = m_search->addAction(QIcon(QStringLiteral(":/close_16")), QLineEdit::TrailingPosition);
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, this, &BookingOverviewToolbar::onFilterClear);
    // textChanged also fires when code clears the field, so onFilterClear and
    // onCloseFilterInfoButton pass through here as well. The info line is brought up to date
    // first, so receivers of the two signals already find it matching the new text.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        onUpdateFilterInfoWidget();
        emit filterChanged();
        emit textFilterChanged(text);
    });
    // Connected before code outside can connect to this toolbar, so the clear button is switched
    // before other direct receivers of filterChanged run.
    connect(this, &BookingOverviewToolbar::filterChanged, this, &BookingOverviewToolbar::clearFilterButtonVisibility);

    m_filter->setObjectName(QStringLiteral("FilterSortOptionsButton"));
    m_filter->setFixedSize(25, 25);
    m_filter->setIcon(icon16(QStringLiteral("ICON_BUCHUNGFILTER")));
    updateFilterToolTip();
    connect(m_filter, &QPushButton::clicked, this, &BookingOverviewToolbar::showFilterMenu);

    m_sort->setObjectName(QStringLiteral("FilterSortOptionsButton"));
    m_sort->setFixedSize(25, 25);
    // Date, newest first, is the order shown at the start; it is set here and not asked of the
    // proxy, so it has to match the order the proxy begins with.
    updateSortToolTip(BookingOverviewFilterModel::SortDate, Qt::DescendingOrder);
    connect(m_sort, &QPushButton::clicked, this, &BookingOverviewToolbar::showSortMenu);
    // The one place where the proxy is bound for good instead of looked up per use: it has to be
    // registered before the toolbar is built for the sort menu to reach it.
    if (BookingOverviewFilterModel* model = proxy())
        connect(this, &BookingOverviewToolbar::sortingChanged, model, &BookingOverviewFilterModel::updateSorting);

    auto* accounts = new QPushButton(this);
    accounts->setObjectName(QStringLiteral("FilterSortOptionsButton"));
    accounts->setFixedSize(25, 25);
    accounts->setToolTip(QStringLiteral("<b>Konten auswählen</b>"));
    accounts->setIcon(icon16(QStringLiteral("ICON_KONTENAUSWAEHLEN")));
    connect(accounts, &QPushButton::clicked, this, &BookingOverviewToolbar::showBankingSetupRequest);

    row->addWidget(synchronize);
    row->addStretch();
    row->addWidget(m_search);
    row->addWidget(m_filter);
    row->addWidget(m_sort);
    row->addWidget(accounts);
    layout->addLayout(row);

    m_filterInfo->setObjectName(QStringLiteral("FilterInfoWidget"));
    m_filterInfo->setFixedHeight(30);
    // The line keeps its room when it goes, so the list below never moves
    // under the pointer while a search or filter is set or cleared.
    QSizePolicy keepRoom = m_filterInfo->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_filterInfo->setSizePolicy(keepRoom);
    auto* info = new QHBoxLayout(m_filterInfo);
    info->setContentsMargins(10, 0, 20, 0);
    m_filterInfoLabel->setObjectName(QStringLiteral("FilterInfoWidgetLabel"));
    // The line repeats what the user typed and the account's name. As plain text, a search for
    // "<b>" shows these characters instead of being taken for markup.
    m_filterInfoLabel->setTextFormat(Qt::PlainText);
    m_filterInfoLabel->setAlignment(Qt::AlignCenter);
    auto* close = new Button(m_filterInfo, Button::Clear);
    connect(close, &QPushButton::clicked, this, &BookingOverviewToolbar::onCloseFilterInfoButton);
    info->addWidget(m_filterInfoLabel, 1);
    info->addWidget(close);
    layout->addWidget(m_filterInfo);
    // Comes last, as it needs the label and the frame set up. With no search and no filter the
    // text is empty and the line starts hidden.
    onUpdateFilterInfoWidget();
}

void BookingOverviewToolbar::setSearchFocus()
{
    m_search->setFocus();
}

void BookingOverviewToolbar::paintEvent(QPaintEvent*)
{
    // A plain QWidget subclass doesn't draw its style sheet background by itself; without this
    // primitive, rules for the object name BookingOverviewToolbar would show no background or
    // border.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Puts the line together from its arguments alone; an empty result means that nothing is
// restricted and the caller hides the line. The filter part goes in brackets only behind a search:
// "Miete", OnlyUsed and account "Giro" give: Suchergebnisse für "Miete" (Filter aktiv: Nur
// verwendete Buchungen zeigen, nur Giro zeigen).
QString BookingOverviewToolbar::filterInfoText(const QString& search, int filterType, const QString& accountName)
{
    QString text;
    if (!search.isEmpty())
        text = QStringLiteral("Suchergebnisse für \"") + search + QLatin1Char('"');
    if (filterType != BookingOverviewFilterModel::AllBookings || !accountName.isEmpty()) {
        const bool searched = !text.isEmpty();
        if (searched)
            text += QStringLiteral(" (");
        text += QStringLiteral("Filter aktiv: ");
        // Stays true if a phrase for the filter type was added, and then decides on the comma
        // before the account. With AllBookings and account "Giro" it turns false and the text is
        // "Filter aktiv: nur Giro zeigen".
        bool typed = true;
        if (filterType == BookingOverviewFilterModel::OnlyNotUsed)
            text += QStringLiteral("Nur nicht verwendete Buchungen zeigen");
        else if (filterType == BookingOverviewFilterModel::OnlyUsed)
            text += QStringLiteral("Nur verwendete Buchungen zeigen");
        else
            typed = false;
        if (!accountName.isEmpty())
            text += (typed ? QStringLiteral(", ") : QString()) + QStringLiteral("nur ") + accountName
                    + QStringLiteral(" zeigen");
        if (searched)
            text += QLatin1Char(')');
    }
    return text;
}

// Reads the filters back from the proxy, so a slot has to set them there before it calls this.
void BookingOverviewToolbar::onUpdateFilterInfoWidget()
{
    BookingOverviewFilterModel* model = proxy();
    const int filterType = model ? model->filterType() : int(BookingOverviewFilterModel::AllBookings);
    QString accountName;
    if (model && !model->accountFilter().isEmpty()) {
        const BookingAccount account = BookingFactory::instance()->getActiveAccounts().accountByAccountId(model->accountFilter());
        // An id not found among the active accounts leaves the name empty, and the line then says
        // nothing of an account.
        if (account.isValid())
            accountName = account.getAccountName();
    }
    const QString text = filterInfoText(m_search->text(), filterType, accountName);
    m_filterInfoLabel->setText(text);
    m_filterInfo->setVisible(!text.isEmpty());
}

QString BookingOverviewToolbar::filterToolTip(int filterType)
{
    QString text = QStringLiteral("<b>Aktueller Filter</b>");
    switch (filterType) {
    case BookingOverviewFilterModel::OnlyUsed: return text + QStringLiteral("<p>Nur verwendete</p>");
    case BookingOverviewFilterModel::OnlyNotUsed: return text + QStringLiteral("<p>Nur nicht verwendete</p>");
    case BookingOverviewFilterModel::AllBookings: return text + QStringLiteral("<p>Verwendete und nicht verwendete</p>");
    // An unknown type gets the heading alone.
    default: return text;
    }
}

void BookingOverviewToolbar::updateFilterToolTip()
{
    BookingOverviewFilterModel* model = proxy();
    m_filter->setToolTip(filterToolTip(model ? model->filterType() : int(BookingOverviewFilterModel::AllBookings)));
}

// The suffix doesn't follow the order alike for all kinds: ascending takes the DOWN key for date,
// person and category but the UP key for the amount. An unknown kind gives a null string.
QString BookingOverviewToolbar::sortIconKey(int kind, int order)
{
    const bool ascending = order == Qt::AscendingOrder;
    switch (kind) {
    case BookingOverviewFilterModel::SortDate: return ascending ? "ICON_SORT_DATEDOWN" : "ICON_SORT_DATEUP";
    case BookingOverviewFilterModel::SortPerson: return ascending ? "ICON_SORT_SENDERDOWN" : "ICON_SORT_SENDERUP";
    case BookingOverviewFilterModel::SortAmount: return ascending ? "ICON_SORT_BETRAGUP" : "ICON_SORT_BETRAGDOWN";
    case BookingOverviewFilterModel::SortCategory:
        return ascending ? "ICON_SORT_BEZEICHNUNGDOWN" : "ICON_SORT_BEZEICHNUNGUP";
    default: return QString();
    }
}

// Used for both the menu entries and the tooltip, so the two can't differ. The literals become
// QString as UTF-8, so the umlauts need this file saved in that encoding.
QString BookingOverviewToolbar::sortText(int kind, int order)
{
    const bool ascending = order == Qt::AscendingOrder;
    switch (kind) {
    case BookingOverviewFilterModel::SortDate: return ascending ? "Datum Jan - Dez" : "Datum Dez - Jan";
    case BookingOverviewFilterModel::SortPerson:
        return ascending ? "Empfänger / Auftraggeber A - Z" : "Empfänger / Auftraggeber Z - A";
    case BookingOverviewFilterModel::SortAmount: return ascending ? "Betrag aufsteigend" : "Betrag absteigend";
    case BookingOverviewFilterModel::SortCategory: return ascending ? "Kategorie A - Z" : "Kategorie Z - A";
    default: return QString();
    }
}

void BookingOverviewToolbar::updateSortToolTip(int kind, int order)
{
    m_sort->setIcon(icon16(sortIconKey(kind, order)));
    m_sort->setToolTip(QStringLiteral("<b>Aktuelle Sortierung</b><p>") + sortText(kind, order) + QStringLiteral("</p>"));
}

// Built anew for each opening, so the check marks show the proxy's state at that moment. The menu
// deletes itself on closing; a caller must not keep the pointer beyond that.
QMenu* BookingOverviewToolbar::buildFilterMenu()
{
    BookingOverviewFilterModel* model = proxy();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("BookingOverviewMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const int current = model ? model->filterType() : int(BookingOverviewFilterModel::AllBookings);
    const std::pair<int, const char*> uses[] = {
        {BookingOverviewFilterModel::OnlyUsed, "Nur verwendete Buchungen zeigen"},
        {BookingOverviewFilterModel::OnlyNotUsed, "Nur nicht verwendete Buchungen zeigen"},
        {BookingOverviewFilterModel::AllBookings, "Verwendete und nicht verwendete Buchungen zeigen"},
    };
    for (const auto& [type, text] : uses) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setCheckable(true);
        // toggleFilter reads this property under the same name; a changed spelling would compile
        // and yield 0 there.
        action->setProperty("filtertype", type);
        action->setChecked(type == current);
        // The entry for the type in force stays unconnected, so choosing it again starts no new
        // filtering.
        if (type != current)
            connect(action, &QAction::triggered, this, &BookingOverviewToolbar::toggleFilter);
    }
    BookingFactory* factory = BookingFactory::instance();
    // With a single active account there is nothing to choose between, so the account entries are
    // left out.
    if (factory->countActiveAccounts() > 1) {
        const QString filter = model ? model->accountFilter() : QString();
        menu->addSeparator();
        QAction* all = menu->addAction(QStringLiteral("Alle Konten"));
        all->setCheckable(true);
        all->setChecked(filter.isEmpty());
        // This entry carries no BookingAccountID. The slot therefore reads an invalid variant,
        // whose string is empty, and an empty account filter stands for all accounts.
        connect(all, &QAction::triggered, this, &BookingOverviewToolbar::bookingAccounts);
        const BookingAccounts accounts = factory->getActiveAccounts();
        for (const BookingAccount& account : accounts.getAllAccounts(false)) {
            QString text = QStringLiteral("Nur ") + account.getAccountName();
            // The number is added only where the name alone is ambiguous: two accounts "Giro" with
            // the numbers 111 and 222 become "Nur Giro (111)" and "Nur Giro (222)".
            if (accountsNamed(accounts, account.getAccountName()) > 1)
                text += QStringLiteral(" (") + account.getKonto() + QLatin1Char(')');
            QAction* action = menu->addAction(text);
            action->setCheckable(true);
            action->setChecked(account.getAccountID() == filter);
            action->setProperty("BookingAccountID", account.getAccountID());
            connect(action, &QAction::triggered, this, &BookingOverviewToolbar::bookingAccounts);
        }
    }
    return menu;
}

// Four kinds in two orders make eight entries, with a separator between kinds. Like the filter
// menu it is made for one opening and deletes itself on closing.
QMenu* BookingOverviewToolbar::buildSortMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("BookingOverviewMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const int kinds[] = {BookingOverviewFilterModel::SortDate, BookingOverviewFilterModel::SortPerson,
                         BookingOverviewFilterModel::SortAmount, BookingOverviewFilterModel::SortCategory};
    for (int kind : kinds) {
        // The menu is empty only at the first kind, so no separator stands at the top.
        if (!menu->isEmpty())
            menu->addSeparator();
        for (int order : {int(Qt::AscendingOrder), int(Qt::DescendingOrder)}) {
            QAction* action = menu->addAction(icon16(sortIconKey(kind, order)), sortText(kind, order));
            action->setProperty("sort", kind);
            action->setProperty("sortorder", order);
            connect(action, &QAction::triggered, this, &BookingOverviewToolbar::changeSorting);
            // Makes the first entry, date ascending, the active one; later entries find one
            // already set.
            if (!menu->activeAction())
                menu->setActiveAction(action);
        }
    }
    return menu;
}

void BookingOverviewToolbar::showFilterMenu()
{
    // popup() returns at once, so the choice arrives later through the entry's signal. The
    // button's lower left corner is mapped to the screen because popup() expects global
    // coordinates.
    buildFilterMenu()->popup(m_filter->mapToGlobal(m_filter->rect().bottomLeft()));
}

void BookingOverviewToolbar::showSortMenu()
{
    buildSortMenu()->popup(m_sort->mapToGlobal(m_sort->rect().bottomLeft()));
}

// Relies on sender() being the menu entry, so it has to be reached by a signal; called directly it
// leaves the filter as it is and just refreshes the display.
void BookingOverviewToolbar::toggleFilter()
{
    if (BookingOverviewFilterModel* model = proxy(); model && sender())
        model->setFilterType(sender()->property("filtertype").toInt());
    updateFilterToolTip();
    onUpdateFilterInfoWidget();
    emit filterChanged();
}

// Serves the single accounts and "Alle Konten" alike, the latter by way of an empty id. The filter
// button's tooltip names only the filter type, so it needs no refresh here.
void BookingOverviewToolbar::bookingAccounts()
{
    if (BookingOverviewFilterModel* model = proxy(); model && sender())
        model->setAccountFilter(sender()->property("BookingAccountID").toString());
    onUpdateFilterInfoWidget();
}

void BookingOverviewToolbar::changeSorting()
{
    // Without a sender both properties are missing, and there would be no kind or order to pass
    // on.
    if (!sender())
        return;
    const int kind = sender()->property("sort").toInt();
    const int order = sender()->property("sortorder").toInt();
    updateSortToolTip(kind, order);
    // The properties hold plain ints, turned back into the enums the signal takes; buildSortMenu
    // is where the values come from.
    emit sortingChanged(BookingOverviewFilterModel::Sort(kind), Qt::SortOrder(order));
}

void BookingOverviewToolbar::onFilterClear()
{
    // Clearing a filled field runs the textChanged handler before this returns, so receivers of
    // filterCleared find the search empty and the info line updated. The filter type and the
    // account stay as they are.
    m_search->clear();
    emit filterCleared();
}

void BookingOverviewToolbar::clearFilterButtonVisibility()
{
    m_clear->setVisible(!m_search->text().isEmpty());
}

// Lifts search, filter type and account together. The proxy is reset first, so whatever the
// signals below set off already reads AllBookings and no account.
void BookingOverviewToolbar::onCloseFilterInfoButton()
{
    if (BookingOverviewFilterModel* model = proxy()) {
        model->setFilterType(BookingOverviewFilterModel::AllBookings);
        model->setAccountFilter(QString());
    }
    emit filterChanged();
    m_search->clear();
    // Needed even after clear(): an already empty field sends no textChanged, so the line would
    // keep the old filter text, and the tooltip isn't refreshed by that handler at all.
    updateFilterToolTip();
    onUpdateFilterInfoWidget();
}

} // namespace KVO
