#pragma once

#include "accounts/booking/booking.h"
#include "accounts/booking/bookingaccount.h"
#include "core/cloud/finanzenstatus.h"
#include "core/model/datenbase.h"
#include "gui/wizard/kvooverlaywizzarddialog.h"

#include <QObject>

// The state of the banking set-up between its pages: the case's storage
// account, what the banking service delivered and what the account choice
// added. Made by class name for each run (vnDialogFactory::buildDatenBasePtr).
class BankingEinrichtungWizard_ : public QObject, public DatenBase
{
    Q_OBJECT

public:
    static QString className() { return QStringLiteral("BankingEinrichtungWizard_"); }
    // Resource ids of the wizard and its pages.
    enum ResId { WizardId = 21530, Page1Id = 21531, Page2Id = 21532, Page3Id = 21533 };

    BankingEinrichtungWizard_() { Clear(); }

    // Reset: every field empty.
    void Clear();
    // Loads the accounts and bookings of the tax year from the banking
    // service; false (logged) when nobody is logged in, the service fails or
    // its answer is unreadable. showProgress: a progress window with a
    // cancel button, else the wait cursor.
    bool loadBankingAccounts(bool showProgress);

    QString userGlobalId;
    QString zelkkonto;
    quint32 kontencount = 0;
    FinanzenStatus status;
    quint32 buchungencount = 0;
    KVO::BookingAccounts accounts;
    QList<KVO::Booking> bookings;
    bool alreadyConfigured = false;

public slots:
    void cancelLoadBankingAccounts();
    void updateNetworking(qlonglong done, qlonglong total);
};

// The wizard window of the banking set-up.
class BankingEinrichtungWizard : public kvoOverlayWizzardDialog
{
    Q_OBJECT

public:
    explicit BankingEinrichtungWizard(QWidget* parent);
    // The data object of the run; null before it was made.
    BankingEinrichtungWizard_* data() const;
};

// A broken expectation of the set-up, in the assertion log: the condition,
// a blank and the message.
void bankingSetupAssert(const char* source, int line, const QString& condition, const QString& message);

// Runs the banking set-up of the open case over the parent.
void startBankingEinrichtungWizard(QWidget* parent);
// The messages after an identity check of the storage account (status 3
// done, 5 failed for good, 6 and 7 failed, others in transmission).
void showIdentificationResult(QWidget* parent, int status);
