/*
 * Builds the dialog's frame once and hosts in it a main page that can be thrown away and made
 * anew. Requests from the page call a slot of the main window by name and then queue a rebuild,
 * which drops the shared model and creates a fresh page. A changed booking goes straight to the
 * booking factory, after which the ribbon view in use is refreshed.
 */
#include "services/finance/overview/bankingoverview.h"

#include "services/finance/overview/bookingoverviewmainpage.h"
#include "services/finance/overview/bookingoverviewshared.h"

#include "accounts/booking/bookingfactory.h"
#include "base/dirs/devdirectories.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/testmode.h"
#include "gui/links/vnlinkaction.h"
#include "gui/ribbon/vnribbontoolbarview.h"
#include "gui/ribbon/vnribbonview.h"
#include "gui/util/vnprofilechangeaction.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/update/scopedupdateblocker.h"

#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace KVO {

namespace {

// Used twice: as the window's file path and as the link that the help button opens.
const QString kHelpLink = QStringLiteral("help:///tech/steuerautomatik_tolmbanking.html");
constexpr quint32 kDeveloperStyleFlag = 0x400000;

} // namespace

const char* const BankingOverview::GeometryKey = "banking_overview";

// The call returns while the window is still open, and the window deletes itself on closing, so a
// caller that keeps the pointer must expect it to die. The darkening is set up here and not in the
// constructor.
BankingOverview* BankingOverview::showBankingOverview(QWidget* mainWindow, QWidget* parent)
{
    auto* overview = new BankingOverview(mainWindow, parent);
    overview->setAttribute(Qt::WA_DeleteOnClose);
    overview->m_darkened = std::make_unique<KvoServices::DarkenWidgetRAII>();
    overview->show();
    return overview;
}

BankingOverview::BankingOverview(QWidget* mainWindow, QWidget* parent)
    : Dialog(parent, Dialog::Framed, DialogButton::Close, DialogButton::NoButton, Dialog::ShowHelpButton),
      m_mainWindow(mainWindow)
{
    buildUi();
    if (titleBar())
        titleBar()->setStyleSheet(vn_replaceMacroText(
            QStringLiteral("QFrame#frameTitleBar { background-color: $COLOR(COLOR_BOOKINGS_COMMON_BLUE); }")));
    if (actionBar())
        actionBar()->setStyleSheet(vn_replaceMacroText(
            QStringLiteral("QFrame#frameActionBar { background-color: $COLOR(COLOR_HEADER_BACKGROUND); }")));
    // The sheet before the page: its widgets are styled once as they come,
    // not all over again by a sheet set on their window afterwards.
    loadStyleSheet();
    createMainpage();
    // Queued, because the request is emitted while a signal of the page is still being handled:
    // rebuild deletes that page, which must not happen under its own call.
    connect(this, &BankingOverview::rebuildRequest, this, &BankingOverview::rebuild, Qt::QueuedConnection);
    connect(this, &Dialog::helpClicked, this, &BankingOverview::onHelpClicked);
    // The first time four fifths of the screen: room for the counterparts'
    // names and the categories beside the amounts.
    QSize first = sizeHint().expandedTo(minimumSizeHint()).expandedTo(QSize(width(), 650));
    // For an available area of 1920 x 1040 this gives at least 1536 x 832; a larger size hint wins
    // in either direction. Without a screen the hint and the height of 650 stand alone.
    if (const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())
        first = first.expandedTo(screen->availableGeometry().size() * 4 / 5);
    vnProfileChangeAction::restoreWidgetGeometry(this, QLatin1String(GeometryKey),
                                                 vnPlacement(QPoint(), first, Qt::WindowNoState, 2));
    // The page is the timer's context: if it is deleted within the second, the call is dropped
    // with it.
    QTimer::singleShot(1000, m_mainpage, &BookingOverviewMainpage::setDefaultFocus);
}

BankingOverview::~BankingOverview()
{
    m_darkened.reset();
    BookingOverviewShared::instance().releaseModel();
    vnProfileChangeAction::saveWidgetGeometry(this, QLatin1String(GeometryKey));
    callMainWindow("updateNumberOfUnassigendBookings");
}

// A rebuild replaces the page, so the result must not be kept across one.
BookingOverviewMainpage* BankingOverview::mainpage() const
{
    return m_mainpage;
}

void BankingOverview::buildUi()
{
    setResizingEnabled(true);
    setCloseButtonEnabled(true);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("tolm:Banking - Buchungsübersicht"));
    setObjectName(QStringLiteral("KVOBankingOverviewDialog"));
    setWindowFilePath(kHelpLink);
    setMinimumHeight(600);
}

void BankingOverview::createMainpage()
{
    // The container and its layout outlive a rebuild; only the page inside is new. The connections
    // below end with the old page and are therefore made on every call.
    if (!m_content) {
        m_content = new QWidget(this);
        auto* layout = new QVBoxLayout(m_content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    m_mainpage = new BookingOverviewMainpage(m_content);
    setContent(m_content);
    m_mainpage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_content->layout()->addWidget(m_mainpage);
    connect(m_mainpage, &BookingOverviewMainpage::onDataChangedBooking, this, &BankingOverview::slotBookingChanged);
    connect(m_mainpage, &BookingOverviewMainpage::onClose, this, &QDialog::reject);
    connect(m_mainpage, &BookingOverviewMainpage::showBankingSetupRequest, this,
            &BankingOverview::onShowBankingSetupRequest);
    connect(m_mainpage, &BookingOverviewMainpage::synchronizeRequest, this, &BankingOverview::onSynchronizeRequest);
}

void BankingOverview::loadStyleSheet()
{
    QString path = QStringLiteral(":/style/fstyle118/BUCHUNGSUEBERSICHT_CSS.css");
    if (vn_getTestFlags() & kDeveloperStyleFlag)
        path = KVO_DevDirectories::getFilenameInWDir(QStringLiteral("services/finance/overview/bookingoverview.css"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The file's rules are appended to the sheet already set, so they win over earlier ones of
    // equal weight. A file that cannot be opened leaves the present style as it is.
    QString sheet = styleSheet();
    if (!sheet.isEmpty())
        sheet += QStringLiteral(" \n");
    sheet += QString::fromUtf8(file.readAll());
    setStyleSheet(vn_replaceMacroText(sheet));
}

void BankingOverview::keyPressEvent(QKeyEvent* event)
{
    // QDialog answers these keys by clicking its default button; swallowed here, they cannot close
    // the overview by accident.
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        event->accept();
        return;
    }
    Dialog::keyPressEvent(event);
}

// The name is given without parentheses, and only a slot without arguments is found. A main window
// that is gone or lacks the slot is passed over silently. The direct connection means the slot has
// returned when this does.
void BankingOverview::callMainWindow(const char* slot)
{
    // The main window's slots, by name: the overview lies below the program's
    // own code and reaches it the way the links do.
    if (m_mainWindow && m_mainWindow->metaObject()->indexOfMethod(QByteArray(slot) + "()") >= 0)
        QMetaObject::invokeMethod(m_mainWindow, slot, Qt::DirectConnection);
}

void BankingOverview::onShowBankingSetupRequest()
{
    callMainWindow("startBankingEinrichtung");
    emit rebuildRequest();
}

void BankingOverview::onSynchronizeRequest()
{
    callMainWindow("getBookingsFromKontolupe");
    emit rebuildRequest();
}

void BankingOverview::rebuild()
{
    KvoServices::ScopedUpdateBlocker blocker(true, true, this);
    // The page goes before the model is released, so that none of its widgets still uses it. The
    // QPointer turns null by itself until createMainpage sets it again.
    delete m_mainpage;
    BookingOverviewShared::instance().releaseModel();
    createMainpage();
    show();
}

void BankingOverview::onHelpClicked(const QString&)
{
    vnLinkAction::getSingleInstanz()->doLinkAction(kHelpLink);
}

void BankingOverview::slotBookingChanged(const Booking& booking)
{
    qint32 count = 0;
    BookingFactory::instance()->updateBookings({booking}, count);
    // With the toolbar component the ribbon toolbar is refreshed, without it the plain ribbon. A
    // ribbon that is switched off or has no instance is left out.
    if (vnOptionsGlobal::isComponent(ComponentSwitch::Toolbar)) {
        if (vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon) && vnRibbonToolbarView::getInstance())
            vnRibbonToolbarView::getInstance()->updateView();
    } else if (vnOptionsGlobal::isComponent(ComponentSwitch::Ribbon) && vnRibbonView::getInstance()) {
        vnRibbonView::getInstance()->updateView();
    }
}

} // namespace KVO
