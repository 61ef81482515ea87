#include "gui/dialogs/vnibandialog.h"

#include "banking/ibancalculation.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* field(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QPushButton* action(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

vnIbanDialog::vnIbanDialog(QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_bankCode(field("bankCode", this)),
      m_accountNumber(field("accountNumber", this)),
      m_iban(field("iban", this)),
      m_result(new QLabel(this))
{
    setObjectName(QStringLiteral("vnIbanDialog"));
    setWindowTitle(QStringLiteral("IBAN-Rechner"));
    m_bankCode->setMaxLength(12);
    m_accountNumber->setMaxLength(14);
    m_iban->setMaxLength(42);
    m_result->setObjectName(QStringLiteral("result"));
    m_result->setTextFormat(Qt::PlainText);
    m_result->setWordWrap(true);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* fromAccount = new QGroupBox(QStringLiteral("IBAN aus Bankleitzahl und Kontonummer"), this);
    auto* accountForm = new QFormLayout(fromAccount);
    accountForm->addRow(QStringLiteral("Bankleitzahl"), m_bankCode);
    accountForm->addRow(QStringLiteral("Kontonummer"), m_accountNumber);
    QPushButton* calculate = action(QStringLiteral("IBAN berechnen"), "calculateButton", fromAccount);
    accountForm->addRow(QString(), calculate);

    auto* check = new QGroupBox(QStringLiteral("IBAN prüfen"), this);
    auto* checkForm = new QFormLayout(check);
    checkForm->addRow(QStringLiteral("IBAN"), m_iban);
    QPushButton* checkButton = action(QStringLiteral("IBAN prüfen"), "checkButton", check);
    checkForm->addRow(QString(), checkButton);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Schließen"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fromAccount);
    layout->addWidget(check);
    layout->addWidget(m_result);
    layout->addStretch();
    layout->addWidget(buttons);
    connect(calculate, &QPushButton::clicked, this, &vnIbanDialog::calculate);
    connect(checkButton, &QPushButton::clicked, this, &vnIbanDialog::checkIban);
    connect(m_accountNumber, &QLineEdit::returnPressed, this, &vnIbanDialog::calculate);
    connect(m_iban, &QLineEdit::returnPressed, this, &vnIbanDialog::checkIban);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setMinimumWidth(420);
}

void vnIbanDialog::calculate()
{
    const IbanCalculation result = IbanCalculation::fromAccount(m_bankCode->text(), m_accountNumber->text());
    if (result.ok)
        m_iban->setText(result.iban);
    m_result->setText(result.message);
}

void vnIbanDialog::checkIban()
{
    const IbanCalculation result = IbanCalculation::check(m_iban->text());
    if (result.ok && !result.bankCode.isEmpty()) {
        m_bankCode->setText(result.bankCode);
        m_accountNumber->setText(result.accountNumber);
    }
    m_result->setText(result.message);
}
