#pragma once

#include "bank/connectionsmodel.h"
#include "bank/setupsession.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

// The banking service's set-up window: log-in page, then the connected
// accounts with "connect" (IBAN, then PIN and the TAN the bank asks for)
// and "remove". Secrets are typed hidden and the fields are emptied after
// every attempt.
class SetupWindow : public QWidget
{
public:
    explicit SetupWindow(const QString& userName, QWidget* parent = nullptr);

private:
    QWidget* buildLoginPage(const QString& userName);
    QWidget* buildAccountsPage();
    void login();
    void askTan();
    void connectAccount();
    void removeSelected();
    void refresh();
    void showMessage(const QString& text, bool error);

    SetupSession m_session;
    ConnectionsModel m_model;
    QStackedWidget* m_pages = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_loginMessage = nullptr;
    QLabel* m_account = nullptr;
    QTableView* m_table = nullptr;
    QLineEdit* m_iban = nullptr;
    QLabel* m_tanPrompt = nullptr;
    QLineEdit* m_pin = nullptr;
    QLineEdit* m_tan = nullptr;
    QPushButton* m_connect = nullptr;
    QLabel* m_message = nullptr;
    int m_tanNumber = 0;
};
