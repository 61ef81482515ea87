#pragma once

#include "gui/wizard/kvooverlaywizzardpage.h"

class BankingEinrichtungWizard_;
class vnCloudLoginWidget;

// The banking set-up's log-in to the storage account of the case.
class BankingEinrichtungPage1 : public kvoOverlayWizzardPage
{
    Q_OBJECT

public:
    explicit BankingEinrichtungPage1(int resId, QWidget* parent = nullptr);

    vnCloudLoginWidget* loginWidget() const { return m_login; }

    // Logs in (or renews the session), reads the banking status and, with a
    // usable one, the accounts; passes over the service's set-up when
    // accounts came. Refuses while another account than the case's is logged in.
    bool eingabeOk() override;
    void doBeforeShow() override;
    void afterShow() override;

public slots:
    void runCloudLogin();
    void showVideo();

private:
    BankingEinrichtungWizard_* data() const;

    vnCloudLoginWidget* m_login;
};
