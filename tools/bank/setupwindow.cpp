#include "bank/setupwindow.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(QStringLiteral("<h2>%1</h2>").arg(text.toHtmlEscaped()));
    return label;
}

QLineEdit* hiddenField()
{
    auto* field = new QLineEdit;
    field->setEchoMode(QLineEdit::Password);
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    return field;
}

} // namespace

SetupWindow::SetupWindow(const QString& userName, QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("kontolupe einrichten"));
    resize(720, 520);
    // The program that starts this window waits with a message box centred
    // over its own window and its pointer on the button that started it:
    // opened in the screen's corner, this window leaves that box in sight.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().topLeft());
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildLoginPage(userName));
    m_pages->addWidget(buildAccountsPage());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
}

QWidget* SetupWindow::buildLoginPage(const QString& userName)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("Bei kontolupe anmelden")));
    auto* note = new QLabel(QStringLiteral("Melden Sie sich mit Ihrem Konto des Online-Speichers an. "
                                           "Bei der ersten Anmeldung wird es für kontolupe registriert."));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* form = new QFormLayout;
    m_user = new QLineEdit(userName);
    m_password = hiddenField();
    form->addRow(QStringLiteral("Benutzername"), m_user);
    form->addRow(QStringLiteral("Passwort"), m_password);
    layout->addLayout(form);
    m_loginMessage = new QLabel;
    m_loginMessage->setWordWrap(true);
    m_loginMessage->setTextFormat(Qt::PlainText);
    layout->addWidget(m_loginMessage);
    auto* button = new QPushButton(QStringLiteral("Anmelden"));
    button->setDefault(true);
    connect(button, &QPushButton::clicked, this, &SetupWindow::login);
    connect(m_password, &QLineEdit::returnPressed, this, &SetupWindow::login);
    layout->addWidget(button, 0, Qt::AlignRight);
    layout->addStretch();
    if (!userName.isEmpty())
        m_password->setFocus();
    return page;
}

QWidget* SetupWindow::buildAccountsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(heading(QStringLiteral("Ihre Konten bei kontolupe")));
    m_account = new QLabel;
    m_account->setTextFormat(Qt::PlainText);
    layout->addWidget(m_account);
    m_table = new QTableView;
    m_table->setModel(&m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_table);
    auto* remove = new QPushButton(QStringLiteral("Verbindung entfernen"));
    connect(remove, &QPushButton::clicked, this, &SetupWindow::removeSelected);
    layout->addWidget(remove, 0, Qt::AlignRight);

    layout->addWidget(heading(QStringLiteral("Konto verbinden")));
    auto* form = new QFormLayout;
    auto* ibanRow = new QHBoxLayout;
    m_iban = new QLineEdit;
    m_iban->setPlaceholderText(QStringLiteral("DE.. .... .... .... .... .."));
    auto* next = new QPushButton(QStringLiteral("Weiter"));
    connect(next, &QPushButton::clicked, this, &SetupWindow::askTan);
    connect(m_iban, &QLineEdit::returnPressed, this, &SetupWindow::askTan);
    ibanRow->addWidget(m_iban);
    ibanRow->addWidget(next);
    form->addRow(QStringLiteral("IBAN"), ibanRow);
    m_tanPrompt = new QLabel;
    form->addRow(QString(), m_tanPrompt);
    m_pin = hiddenField();
    m_tan = hiddenField();
    form->addRow(QStringLiteral("PIN"), m_pin);
    form->addRow(QStringLiteral("TAN"), m_tan);
    layout->addLayout(form);
    m_connect = new QPushButton(QStringLiteral("Verbinden"));
    connect(m_connect, &QPushButton::clicked, this, &SetupWindow::connectAccount);
    connect(m_tan, &QLineEdit::returnPressed, this, &SetupWindow::connectAccount);
    m_message = new QLabel;
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_message, 1);
    bottom->addWidget(m_connect);
    auto* close = new QPushButton(QStringLiteral("Fertig"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    m_pin->setEnabled(false);
    m_tan->setEnabled(false);
    m_connect->setEnabled(false);
    return page;
}

void SetupWindow::login()
{
    const QString error = m_session.login(m_user->text(), m_password->text());
    m_password->clear();
    if (!error.isEmpty()) {
        m_loginMessage->setText(error);
        return;
    }
    m_account->setText(QStringLiteral("Angemeldet als %1%2")
                           .arg(m_session.account().name,
                                m_session.registeredNow() ? QStringLiteral(", jetzt für kontolupe registriert") : QString()));
    m_pages->setCurrentIndex(1);
    refresh();
    m_iban->setFocus();
}

void SetupWindow::askTan()
{
    QString reason;
    m_tanNumber = m_session.tanNumberFor(m_iban->text(), &reason);
    const bool ready = m_tanNumber > 0;
    m_pin->setEnabled(ready);
    m_tan->setEnabled(ready);
    m_connect->setEnabled(ready);
    m_tanPrompt->setText(ready ? QStringLiteral("Bitte PIN und TAN Nr. %1 Ihrer TAN-Liste eingeben.").arg(m_tanNumber) : QString());
    if (ready) {
        showMessage(QString(), false);
        m_pin->setFocus();
    } else {
        showMessage(reason, true);
    }
}

void SetupWindow::connectAccount()
{
    if (m_tanNumber <= 0)
        return;
    const QString error = m_session.connectAccount(m_iban->text(), m_pin->text(), m_tanNumber, m_tan->text());
    m_pin->clear();
    m_tan->clear();
    if (!error.isEmpty()) {
        showMessage(error, true);
        askTan();
        if (m_tanNumber > 0)
            showMessage(error, true);
        return;
    }
    showMessage(QStringLiteral("Das Konto ist verbunden."), false);
    m_iban->clear();
    m_tanNumber = 0;
    m_tanPrompt->clear();
    m_pin->setEnabled(false);
    m_tan->setEnabled(false);
    m_connect->setEnabled(false);
    refresh();
}

void SetupWindow::removeSelected()
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        showMessage(QStringLiteral("Bitte zuerst ein Konto in der Liste wählen."), true);
        return;
    }
    const QString error = m_session.removeConnection(m_model.connectionAt(rows.first().row()).id);
    showMessage(error.isEmpty() ? QStringLiteral("Die Verbindung ist entfernt.") : error, !error.isEmpty());
    refresh();
}

void SetupWindow::refresh()
{
    QString error;
    m_model.setConnections(m_session.connections(&error));
    if (!error.isEmpty())
        showMessage(error, true);
}

void SetupWindow::showMessage(const QString& text, bool error)
{
    m_message->setStyleSheet(error ? QStringLiteral("color: #b00020;") : QStringLiteral("color: #1b5e20;"));
    m_message->setText(text);
}
