#pragma once

#include "gui/wizard/kvooverlaywizzardpage.h"

// The banking set-up's second page: the banking service's own set-up
// window, where the user connects the bank accounts.
class BankingEinrichtungPage2 : public kvoOverlayWizzardPage
{
    Q_OBJECT

public:
    explicit BankingEinrichtungPage2(int resId, QWidget* parent = nullptr);

    // Opens the service's set-up, waits for the user's word that it is done,
    // then goes on only when the service delivers accounts.
    bool eingabeOk() override;
    void doBeforeShow() override;
};
