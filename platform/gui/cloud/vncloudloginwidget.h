#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// The log-in form of the online case storage: user name, password and a
// button. The log-in goes to the storage client (vnCloudAccessManager),
// which checks the password against the digest the storage keeps; the form
// forgets the password as soon as it was sent, and never logs it. A refused
// log-in stays on the form with the reason in words.
class vnCloudLoginWidget : public QWidget
{
    Q_OBJECT

public:
    // The look: 2 is the compact form inside a dialog page; others the same.
    vnCloudLoginWidget(int look, QWidget* parent);

    QString message() const;
    // Puts the user name into the form (the case's account); the flag and
    // the text are kept for callers.
    void preSetUsername(const QString& name, bool, const QString&);
    // The field that takes the focus first.
    QWidget* firstFocusWidget() const;

public slots:
    void anmelden();

signals:
    void loggedIn();

private:
    void showMessage(const QString& text);

    QLineEdit* m_user;
    QLineEdit* m_password;
    QLabel* m_message;
    QPushButton* m_button;
};
