/*
 * Shows one booking as a row that unfolds: a header with date, payee, amount, category and
 * buttons, and below it the account, counterpart, purpose and bank details. The widgets are built
 * once in the constructor, and fillAccordion then puts a booking into them, so the same row can be
 * filled again for another one. Contents come from the source index, the expanded state from the
 * proxy index. Both are kept, because the context menu, the clipboard and the switch between used
 * and unused work on the booking filled in last.
 */
#include "services/finance/overview/bookingoverviewaccordion.h"

#include "services/finance/overview/bookingoverviewfiltermodel.h"
#include "services/finance/overview/bookingoverviewmodel.h"
#include "services/finance/overview/bookingoverviewshared.h"

#include "accounts/booking/bookingfactory.h"
#include "accounts/booking/bookingstore.h"
#include "base/log/vnlog.h"
#include "gui/style/vnicons.h"
#include "gui/style/vnstyle.h"
#include "widgets/accordion/accordionpart.h"
#include "widgets/accordion/accordionsimpleheader.h"
#include "widgets/buttons/kvobutton.h"
#include "widgets/label/kvolabel.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>

namespace KVO {

namespace {

const char* const kSource = "services/finance/overview/bookingoverviewaccordion";

// The design's sizes at the program's usual font; a larger font gets what
// its texts need (fitColumns, heightFor).
constexpr int kClosedHeight = 42;
// Open heights without and with the account lines, which appear only when there are several active
// accounts.
constexpr int kOpenHeight = 156;
constexpr int kOpenWithAccountHeight = 206;
constexpr int kIndicatorWidth = 35;
constexpr int kAmountWidth = 105;
constexpr int kCategoryWidth = 190;
// The room between the date and the payee, and beside the amount.
constexpr int kDateGap = 12;
constexpr int kAmountGap = 8;
// Characters of the payee that always show, and of the category.
constexpr int kPayeeCharacters = 14;
constexpr int kCategoryCharacters = 40;

// Ends object names such as "accheader-isAssigned", by which a style sheet can tell the two states
// apart.
QString usedSuffix(bool used)
{
    return used ? QStringLiteral("isAssigned") : QStringLiteral("notAssigned");
}

// A style sheet does not by itself notice an object name or property changed after the widget was
// polished; the rules are matched again only through this pair of calls.
void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace

// The base class ignores the press, so it still travels on to the parent widget; the right button
// is reported in addition.
void BookingHeaderWidget::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        emit onRightClick();
}

BookingOverviewAccordion::BookingOverviewAccordion(QWidget* parent)
    : Accordion(parent, Accordion::List),
      m_proxy(BookingOverviewShared::instance().proxy()),
      m_model(BookingOverviewShared::instance().model())
{
    build();
}

// The larger of the design's height and what the part needs with the margins. An open row without
// account lines starts from 156; a size hint of 170 and margins of 1 above and below make it 172.
// The account labels and the part's state must be set before the call, since both enter the
// result.
int BookingOverviewAccordion::heightFor(bool open) const
{
    const int design = !open ? kClosedHeight : isAccountLineVisible() ? kOpenWithAccountHeight : kOpenHeight;
    const QMargins margins = contentsMargins();
    return qMax(design, m_part->sizeHint().height() + margins.top() + margins.bottom());
}

void BookingOverviewAccordion::fitColumns()
{
    // Every column is as wide as its texts need in the font the style gave
    // them, at least as the design has it, so the font size setting still
    // fits; the payee keeps a readable share and the expand indicator its
    // pictures.
    const auto characters = [](const QLabel* label, int count) { return label->fontMetrics().averageCharWidth() * count; };
    m_indicator->setMinimumWidth(m_indicator->minimumSizeHint().width());
    // The maximum is never below the minimum set just before, because both come from the same size
    // hint.
    m_indicator->setMaximumWidth(qMax(kIndicatorWidth, m_indicator->minimumSizeHint().width()));
    m_date->setFixedWidth(m_date->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000")) + kDateGap);
    m_person->setMinimumWidth(characters(m_person, kPayeeCharacters));
    // Measured on a fixed sample and not on the row's own amount, so that the amounts of all rows
    // with the same font stand in one column. The date column works the same way.
    m_amount->setFixedWidth(qMax(kAmountWidth, m_amount->fontMetrics().horizontalAdvance(QStringLiteral("+999.999,99 €")) + kAmountGap));
    // With an average character width of 6 the category gets 240; with 4 it would need 160 and
    // keeps the design's 190.
    m_category->setFixedWidth(qMax(kCategoryWidth, characters(m_category, kCategoryCharacters)));
}

// Called once, by the constructor. The header is complete before it is handed to the part, and the
// content needs its grid before addContentRow can fill it.
void BookingOverviewAccordion::build()
{
    m_part = new AccordionPart(this);
    m_part->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_header = new BookingHeaderWidget;
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(0, 0, 10, 0);
    connect(m_header, &BookingHeaderWidget::onRightClick, this, &BookingOverviewAccordion::slotBookingContextMenu);

    m_indicator = new AccordionSimpleHeader(m_part, m_header);
    m_indicator->setColoredIndicatorVisible(true);
    m_date = new QLabel(m_header);
    m_person = new Label(m_header);
    m_person->setTextInteractionFlags(Qt::NoTextInteraction);
    m_person->setEliding(true);
    m_person->setWordWrap(false);
    m_person->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_amount = new QLabel(m_header);
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_categoryIcon = new QLabel(m_header);
    m_category = new Label(m_header);
    m_category->setTextInteractionFlags(Qt::NoTextInteraction);
    m_category->setEliding(true);
    m_category->setWordWrap(false);
    m_category->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_category->setObjectName(QStringLiteral("overview-listview-accordionheader-categorytext"));
    m_documents = new QPushButton(m_header);
    m_documents->setToolTip(QStringLiteral("Dokument anzeigen"));
    m_actions = new QPushButton(m_header);
    m_actions->setToolTip(QStringLiteral("Weitere Aktionen"));
    m_actions->setIcon(QIcon(kvo_getPixmap(QStringLiteral("ICON_KONTEXT"), 16, 0)));
    // Both buttons carry the same object name, so one style rule covers them.
    for (QPushButton* button : {m_documents, m_actions}) {
        button->setObjectName(QStringLiteral("BookingDocuments"));
        button->setFixedSize(25, 25);
        button->setCursor(Qt::ArrowCursor);
    }
    m_dialogs = new Button(m_header);
    m_dialogs->setObjectName(QStringLiteral("DialogEntryPoints"));
    m_dialogs->setIcon(QIcon(QStringLiteral(":/arrow_right_9x4")));
    m_dialogs->setToolTip(QStringLiteral("Zur Eingabemaske"));
    m_dialogs->setFixedWidth(50);
    // Presses on the date and the amount fall through to the header, which can then open the
    // context menu there too.
    m_date->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_amount->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The payee and the category are the bank's texts: shown as written.
    for (QLabel* label : {m_date, static_cast<QLabel*>(m_person), m_amount, static_cast<QLabel*>(m_category)})
        label->setTextFormat(Qt::PlainText);

    row->addWidget(m_indicator);
    row->addWidget(m_date);
    // The only widget with a stretch factor: spare width goes to the payee.
    row->addWidget(m_person, 1);
    row->addWidget(m_amount);
    row->addSpacing(10);
    row->addWidget(m_categoryIcon);
    row->addWidget(m_category);
    row->addSpacing(5);
    row->addWidget(m_documents);
    row->addWidget(m_actions);
    row->addWidget(m_dialogs);

    // The slot has two overloads, so the one taking a bool must be picked by hand. Queued, it runs
    // in a later turn of the event loop and reads the label as it is then; sender() still names
    // the label.
    const auto elided = qOverload<bool>(&BookingOverviewAccordion::onLabelElideChanged);
    connect(m_person, &Label::elisionChanged, this, elided, Qt::QueuedConnection);
    connect(m_category, &Label::elisionChanged, this, elided, Qt::QueuedConnection);
    connect(m_documents, &QPushButton::clicked, this, &BookingOverviewAccordion::onShowDocumentsClicked);
    // The same slot serves the right click on the header; it tells the two apart by the sender.
    connect(m_actions, &QPushButton::clicked, this, &BookingOverviewAccordion::slotBookingContextMenu);
    connect(m_dialogs, &QPushButton::clicked, this, &BookingOverviewAccordion::onShowDialogsClicked);
    m_part->setHeader(m_header);

    m_content = new QWidget;
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* grid = new QGridLayout(m_content);
    grid->setContentsMargins(40, 0, 0, 0);
    // The captions of the account and the counterpart are kept: the first is hidden together with
    // its values, the second changes with the sign of the amount and so starts empty.
    m_accountName = addContentRow(1, QStringLiteral("Konto"), &m_accountCaption);
    m_accountNumber = addContentRow(2, QString());
    m_counterpart = addContentRow(3, QString(), &m_counterpartCaption);
    m_purpose = addContentRow(4, QStringLiteral("Text"));
    // The purpose is the only value that wraps, so a long one adds to the height the row needs.
    m_purpose->setWordWrap(true);
    m_bookingText = addContentRow(5, QStringLiteral("Vorgang"));
    m_ibanBic = addContentRow(6, QStringLiteral("IBAN / BIC"));
    grid->setColumnStretch(1, 1);
    m_part->setContent(m_content);
    addPart(m_part);
}

// m_content must already have its QGridLayout, since the cast does not check it. The caption is
// handed back only to a caller that passes a pointer for it; the value label is always returned.
QLabel* BookingOverviewAccordion::addContentRow(int row, const QString& caption, QLabel** captionLabel)
{
    auto* grid = static_cast<QGridLayout*>(m_content->layout());
    auto* captionWidget = new QLabel(caption, m_content);
    auto* value = new QLabel(m_content);
    value->setTextFormat(Qt::PlainText);
    grid->addWidget(captionWidget, row, 0);
    grid->addWidget(value, row, 1);
    if (captionLabel)
        *captionLabel = captionWidget;
    return value;
}

QString BookingOverviewAccordion::categoryIconKey(const QString& categoryId)
{
    // An id of any other length is logged and returned unchanged, as the cutting below relies on
    // seven characters.
    if (categoryId.length() != 7) {
        kvo_logAssert(kSource, __LINE__,
                      QStringLiteral("vcategoryid.length() == 7 CategoryId, unerwarteter Aufbau der ID (@m. harvel)"));
        return categoryId;
    }
    // The first three characters name the group: "1234567" becomes "1230000". If there is no
    // picture for it, a leading 1 and 2 are exchanged, giving "2230000". With another first
    // character that one is dropped, so "3450000" becomes "450000". These fallback keys are not
    // looked up here, so the caller must cope with an empty picture.
    const QString key = categoryId.left(3) + QStringLiteral("0000");
    if (BookingOverviewShared::instance().hasCategoryPicture(key))
        return key;
    const QChar first = key.at(0);
    const QString rest = key.mid(1);
    if (first == QLatin1Char('1'))
        return QLatin1Char('2') + rest;
    if (first == QLatin1Char('2'))
        return QLatin1Char('1') + rest;
    return rest;
}

// The amount without its sign; a missing or null value counts as zero. A plain text of "1234.50"
// becomes "1234,50". Since every point is replaced, the plain format must bring none but the
// decimal one.
QString BookingOverviewAccordion::clipboardAmount(const QVariant& amount)
{
    const EuroType value = amount.canConvert<EuroType>() ? amount.value<EuroType>() : EuroType();
    return (value.isNull() ? EuroType() : value).abs().getText(2, EuroType::Plain).replace(QLatin1Char('.'), QLatin1Char(','));
}

bool BookingOverviewAccordion::isAccountLineVisible() const
{
    // isHidden asks only for the label's own flag. isVisible would also be false while a parent is
    // not shown yet or the content is folded, and the height would come out too small.
    return !m_accountName->isHidden();
}

void BookingOverviewAccordion::fillAccordion(const QModelIndex& proxyArgument, const QModelIndex& sourceArgument)
{
    // Copies first: an argument may be a reference into the kept indexes.
    const QModelIndex proxyIndex = proxyArgument;
    const QModelIndex sourceIndex = sourceArgument;
    m_proxyIndex = proxyIndex;
    m_sourceIndex = sourceIndex;
    const QAbstractItemModel* model = sourceIndex.model();
    // An index without a model, or one that is no booking, is kept but leaves the display as it
    // was.
    if (!model || sourceIndex.data(BookingOverviewModel::TypeRole).value<ItemData::Type>() != ItemData::BookingData)
        return;
    const auto role = [&](int r) { return sourceIndex.data(r); };
    const QVariant documentsValue = role(BookingOverviewModel::DocumentsRole);
    const QVector<BookingDocument> documents = documentsValue.canConvert<QVector<BookingDocument>>()
                                                   ? documentsValue.value<QVector<BookingDocument>>()
                                                   : QVector<BookingDocument>();
    const QString amountText = role(BookingOverviewModel::AmountTextRole).toString();
    const QString categoryId = role(BookingOverviewModel::CategoryIdRole).toString();
    const QString person = role(BookingOverviewModel::PersonRole).toString();
    const bool assigned = role(BookingOverviewModel::AssignedRole).toBool();
    // Info bookings are drawn as used even when they are not assigned.
    const bool used = assigned || role(BookingOverviewModel::InfoBookingTypeRole).toInt() == BookingStore::kInfoBookingType;

    const QPixmap icon = BookingOverviewShared::instance().categoryPixmap(categoryIconKey(categoryId), 0);

    setProperty("SOURCE_MODELINDEX", QVariant::fromValue(QModelIndex(sourceIndex)));
    m_part->setProperty("SOURCE_MODELINDEX", QVariant::fromValue(QModelIndex(sourceIndex)));
    // Names, properties and repolishing are needed only when the used state differs from the last
    // fill; a row refilled with a booking of the same state skips them and just gets new texts.
    const bool restyle = m_styledUsed != int(used);
    m_styledUsed = int(used);
    if (restyle) {
        m_header->setObjectName(QStringLiteral("accheader-") + usedSuffix(used));
        m_content->setObjectName(QStringLiteral("acccontent-") + usedSuffix(used));
    }
    m_indicator->setColoredIndicatorVisible(true);
    m_indicator->setColoredIndicatorHighlighted(used);

    m_date->setText(role(BookingOverviewModel::DateTextRole).toString());
    m_person->setText(person);
    // Only a minus is part of the text, so "12,50" becomes "+12,50" while "-12,50" stays. Zero
    // also gets the plus.
    m_amount->setText(amountText.startsWith(QLatin1Char('-')) ? amountText : QLatin1Char('+') + amountText);
    if (!icon.isNull())
        m_categoryIcon->setPixmap(icon);
    m_category->setText(role(BookingOverviewModel::CategoryNameRole).toString());
    // A row shown again for another booking may stay shortened: its tooltip
    // follows the new text.
    showWholeTextAsToolTip(m_person);
    showWholeTextAsToolTip(m_category);
    if (restyle) {
        for (QLabel* label : {m_date, static_cast<QLabel*>(m_person), m_amount}) {
            label->setObjectName(QStringLiteral("accordionheader-text"));
            label->setProperty("style", used ? QStringLiteral("assigned") : QStringLiteral("notAssigned"));
            repolish(label);
        }
        repolish(m_header);
    }
    // After the labels were repolished, because the widths are measured in the font that the style
    // gives them.
    fitColumns();
    if (restyle)
        repolish(m_content);

    m_documents->setEnabled(!documents.isEmpty());
    // Drawn only when it changes: a picture is drawn from its SVG each time.
    if (m_shownDocuments != int(!documents.isEmpty())) {
        m_shownDocuments = int(!documents.isEmpty());
        m_documents->setIcon(documents.isEmpty() ? QIcon(kvo_getPixmap(QStringLiteral("ICON_LEER"), 16, 0))
                                                 : QIcon(kvo_getPixmap(QStringLiteral("ICON_BUCHUNGBELEG"), 16, 0)));
    }
    // The click signals hand on nothing but the button, so what a receiver needs to know of the
    // booking travels as properties of that button. They must be renewed on each fill, or a reused
    // row would open the previous booking.
    m_documents->setProperty("MODELINDEX_DOCUMENTSLIST", QVariant::fromValue(documents));
    m_dialogs->setProperty("BOOKING_DATAPATH", role(BookingOverviewModel::DatapathRole).toString());
    m_dialogs->setProperty("BOOKING_CATEGORYID", categoryId);

    BookingFactory* factory = BookingFactory::instance();
    const BookingAccounts accounts = factory->getActiveAccounts();
    // With a single active account its name would be the same in every row, so the account lines
    // are hidden.
    const bool severalAccounts = accounts.countAccounts() > 1;
    if (severalAccounts) {
        const BookingAccount account = accounts.accountByAccountId(role(BookingOverviewModel::AccountIdRole).toString());
        // An account not found among the active ones empties the labels; otherwise those of an
        // earlier booking would remain.
        m_accountName->setText(account.isValid() ? account.getAccountName() : QString());
        m_accountNumber->setText(account.isValid() ? account.getKonto() : QString());
    }
    for (QLabel* label : {m_accountCaption, m_accountName, m_accountNumber})
        label->setVisible(severalAccounts);

    // The sign decides who the counterpart is: for "-12,50" the money went out and the person is
    // the recipient, otherwise the one who paid.
    m_counterpartCaption->setText(amountText.startsWith(QLatin1Char('-')) ? QStringLiteral("Empfänger")
                                                                          : QStringLiteral("Auftraggeber"));
    m_counterpart->setText(person);
    m_purpose->setText(role(BookingOverviewModel::PurposeRole).toString());
    m_bookingText->setText(role(BookingOverviewModel::BookingTextRole).toString());
    m_ibanBic->setText(role(BookingOverviewModel::IbanBicRole).toString());

    // Only now, with the texts, the account lines and the part's state in place, can heightFor
    // give the right height. The fixed height must be set again on each fill, as it does not
    // follow the contents.
    const bool open = proxyIndex.data(BookingOverviewModel::ExpandedRole).toBool();
    m_part->setState(open ? AccordionOpen : AccordionClosed);
    setFixedHeight(heightFor(open));
    if (restyle)
        repolish(m_part);
    update();
}

void BookingOverviewAccordion::onShowDocumentsClicked()
{
    // The button is known only through sender(), so a direct call of this slot emits nothing.
    if (auto* button = qobject_cast<QPushButton*>(sender()))
        emit ShowDocumentsClicked(button);
}

void BookingOverviewAccordion::onShowDialogsClicked()
{
    if (auto* button = qobject_cast<QPushButton*>(sender()))
        emit ShowDialogsClicked(button);
}

void BookingOverviewAccordion::slotBookingContextMenu()
{
    QWidget* origin = qobject_cast<QWidget*>(sender());
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("BookingOverviewMenu"));
    // popup returns at once, so the menu cannot live on the stack; it deletes itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(vn_getIcon(QStringLiteral("ICON_KOPIEREN")), QStringLiteral("Buchung in Zwischenablage kopieren"),
                    this, &BookingOverviewAccordion::slotCopyToClipboard);
    // An info booking always counts as used, so it gets no entries for changing that.
    if (m_sourceIndex.data(BookingOverviewModel::InfoBookingTypeRole).toInt() != BookingStore::kInfoBookingType) {
        const bool assigned = m_sourceIndex.data(BookingOverviewModel::AssignedRole).toBool();
        QAction* used = menu->addAction(QStringLiteral("Als verwendet markieren"));
        QAction* unused = menu->addAction(QStringLiteral("Als unverwendet markieren"));
        used->setEnabled(!assigned);
        unused->setEnabled(assigned);
        // Only the entry that would change something is enabled and connected, which is why one
        // toggling slot is enough for both.
        connect(assigned ? unused : used, &QAction::triggered, this, &BookingOverviewAccordion::slotToogleSetUsedUnused);
    }
    // After a right click on the header the menu opens at the mouse, after a click on the button
    // right below its lower left corner.
    const QPoint at = origin == m_header || !origin ? QCursor::pos() : origin->mapToGlobal(origin->rect().bottomLeft());
    menu->popup(at);
}

// Only the amount is copied, as text, without date or payee. The clipboard takes ownership of the
// data object, so it is not deleted here.
void BookingOverviewAccordion::slotCopyToClipboard()
{
    auto* data = new QMimeData;
    data->setText(clipboardAmount(m_sourceIndex.data(BookingOverviewModel::AmountRole)));
    QApplication::clipboard()->setMimeData(data);
}

void BookingOverviewAccordion::slotToogleSetUsedUnused()
{
    const QModelIndex source = m_sourceIndex;
    if (!source.isValid())
        return;
    // The state is read anew instead of being taken from the menu, so the switch starts from what
    // the model holds at this moment.
    const bool assigned = source.data(BookingOverviewModel::AssignedRole).toBool();
    // An index gives its model only as const, while setData changes it; hence the cast. The change
    // goes to the source model, past the proxy.
    const_cast<QAbstractItemModel*>(source.model())->setData(source, !assigned, BookingOverviewModel::AssignedRole);
    // Under a use filter the booking may have left the proxy.
    const QModelIndex proxy = m_proxyIndex;
    // Filling the row again brings the colours and the indicator in line with the new state.
    // Without a valid proxy index the expanded state could not be read, so the row is left alone.
    if (proxy.isValid())
        fillAccordion(proxy, source);
}

// Leads to the overload below, where sender() is still the label. The flag passed has no effect,
// because the tooltip asks the label itself.
void BookingOverviewAccordion::onLabelElideChanged()
{
    onLabelElideChanged(false);
}

void BookingOverviewAccordion::onLabelElideChanged(bool)
{
    if (auto* label = qobject_cast<Label*>(sender()))
        showWholeTextAsToolTip(label);
}

void BookingOverviewAccordion::showWholeTextAsToolTip(Label* label)
{
    // A text shown in full needs no tooltip, and an old one is removed. The other tooltips are
    // rich text holding the bank's words, so these are escaped in both branches: "A & B <C>"
    // appears exactly so and is not taken for markup. The payee's stays on one line.
    if (!label->isElided())
        label->setToolTip(QString());
    else if (label == m_category)
        label->setToolTip(QStringLiteral("<b>Kategorie ändern</b><p>Aktuelle Kategorie:<br>") + label->text().toHtmlEscaped()
                          + QStringLiteral("</p>"));
    else
        label->setToolTip(Qt::convertFromPlainText(label->text(), Qt::WhiteSpaceNoWrap));
}

} // namespace KVO
