#include "services/finance/financeEinrichtung/bankingeinrichtungpage1.h"

#include "services/finance/financeEinrichtung/bankingeinrichtungwizard.h"

#include "accounts/booking/bookingfactory.h"
#include "core/cloud/vncloudaccessmanager.h"
#include "core/macro/macrotext.h"
#include "gui/cloud/vncloudloginwidget.h"
#include "gui/help/videopopup.h"
#include "gui/style/vnicons.h"
#include "kvoservices/video/videopreviewbutton.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

namespace {

constexpr int kVideo = 502;

KvoServices::VideoPreviewButton* videoButton(QWidget* parent)
{
    auto* button = new KvoServices::VideoPreviewButton(parent);
    button->setFixedSize(230, 152);
    const char* foreground[] = {"VD_PLAY_HOVER", "VD_PLAY_HOVER", "VD_PLAY_PRESSED", "VD_PLAY_NORMAL"};
    const char* border[] = {"COLOR_VIDEOBUTTON_BORDER_NORMAL", "COLOR_VIDEOBUTTON_BORDER_HOVER",
                            "COLOR_VIDEOBUTTON_BORDER_PRESSED", "COLOR_VIDEOBUTTON_BORDER_FOCUS"};
    for (int state = 0; state < KvoServices::VideoPreviewButton::StateCount; ++state) {
        button->setBackgroundImage(state, vn_iconForKey(QStringLiteral("VD_TOLM_BANKING")).pixmap(230, 152));
        button->setForegroundImage(state, vn_iconForKey(QLatin1String(foreground[state])).pixmap(64, 64));
        button->setBorderColor(state, QColor(vn_replaceMacroText(QStringLiteral("$COLOR(%1)").arg(QLatin1String(border[state])))));
    }
    return button;
}

} // namespace

BankingEinrichtungPage1::BankingEinrichtungPage1(int resId, QWidget* parent)
    : kvoOverlayWizzardPage(resId, 0, parent), m_login(new vnCloudLoginWidget(10, this))
{
    setTitleText(QStringLiteral("Anmelden"));
    m_login->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    replaceControlInLayout(m_login, QStringLiteral("test"), true, 100);
    // A log-in made with the form's own button goes on as the forward button would.
    connect(m_login, &vnCloudLoginWidget::loggedIn, this, &BankingEinrichtungPage1::runCloudLogin);
    setFirstFocusWidget(m_login->firstFocusWidget());
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL + Qt::Key_Enter), QKeySequence(Qt::CTRL + Qt::Key_Return)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &BankingEinrichtungPage1::runCloudLogin);
    }
    auto* container = new QWidget(this);
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    KvoServices::VideoPreviewButton* video = videoButton(container);
    row->addWidget(video);
    replaceControlInLayout(container, QStringLiteral("video"), false, 2);
    connect(video, &QAbstractButton::clicked, this, &BankingEinrichtungPage1::showVideo);
}

BankingEinrichtungWizard_* BankingEinrichtungPage1::data() const
{
    return dynamic_cast<BankingEinrichtungWizard_*>(editDaten());
}

void BankingEinrichtungPage1::runCloudLogin()
{
    if (wizard())
        wizard()->handleButtonAction(kvoOverlayWizzardDialog::kForwardAction);
}

void BankingEinrichtungPage1::showVideo()
{
    vn_buildVideoPopupWidget(this, kVideo, -1);
}

void BankingEinrichtungPage1::afterShow()
{
    if (data() && !data()->zelkkonto.isEmpty())
        m_login->preSetUsername(data()->zelkkonto, false);
}

void BankingEinrichtungPage1::doBeforeShow()
{
    if (kvoOverlayWizzardDialog* own = wizard()) {
        own->setButtonKey(own->forwardButton(), vnCloudAccessManager::getInstance()->isLoggedIn()
                                                    ? QStringLiteral("doweiter")
                                                    : QStringLiteral("doanmelden"));
        own->forwardButton()->setFixedWidth(102);
    }
    kvoOverlayWizzardPage::doBeforeShow();
}

bool BankingEinrichtungPage1::eingabeOk()
{
    vnCloudAccessManager* manager = vnCloudAccessManager::getInstance();
    if (manager->isLoggedIn())
        manager->renewLogin();
    else
        m_login->anmelden();
    BankingEinrichtungWizard_* own = data();
    if (!own)
        return manager->isLoggedIn();
    own->status = manager->lastFinanzenStatus();
    own->zelkkonto = manager->accountName();
    if (own->status.kontolupeStatus() == FinanzenStatus::Usable) {
        const bool loaded = own->loadBankingAccounts(false) && !own->accounts.isEmpty();
        own->alreadyConfigured = loaded && KVO::BookingFactory::instance()->countActiveAccounts() > 0;
        if (loaded)
            wizard()->overjumpPage(true, BankingEinrichtungWizard_::Page2Id);
    }
    if (own->userGlobalId.isEmpty())
        return manager->isLoggedIn();
    return manager->accountId() == own->userGlobalId;
}
