#include "banking/ibancalculation.h"

#include "banking/iban.h"

#include <QRegularExpression>

namespace {

QString withoutBlanks(const QString& text)
{
    QString result = text;
    result.remove(QRegularExpression(QStringLiteral("\\s")));
    return result;
}

} // namespace

IbanCalculation IbanCalculation::fromAccount(const QString& bankCode, const QString& accountNumber)
{
    IbanCalculation result;
    const QString code = withoutBlanks(bankCode);
    const QString number = withoutBlanks(accountNumber);
    if (!QRegularExpression(QStringLiteral("^\\d{8}$")).match(code).hasMatch()) {
        result.message = QStringLiteral("Die Bankleitzahl hat 8 Ziffern.");
        return result;
    }
    if (!QRegularExpression(QStringLiteral("^\\d{1,10}$")).match(number).hasMatch()) {
        result.message = QStringLiteral("Die Kontonummer hat 1 bis 10 Ziffern.");
        return result;
    }
    const QString iban = Iban::fromGermanAccount(code, number);
    result.ok = !iban.isEmpty();
    result.iban = Iban::grouped(iban);
    result.bankCode = code;
    result.accountNumber = Iban::germanAccountNumber(iban);
    result.message = QStringLiteral("Die IBAN lautet %1.").arg(result.iban);
    return result;
}

IbanCalculation IbanCalculation::check(const QString& text)
{
    IbanCalculation result;
    const QString iban = Iban::normalized(text);
    if (iban.isEmpty()) {
        result.message = QStringLiteral("Bitte geben Sie eine IBAN ein.");
        return result;
    }
    result.iban = Iban::grouped(iban);
    if (!Iban::isValid(iban)) {
        result.message = QStringLiteral("Die IBAN %1 ist nicht gültig.").arg(result.iban);
        return result;
    }
    result.ok = true;
    result.bankCode = Iban::germanBankCode(iban);
    result.accountNumber = Iban::germanAccountNumber(iban);
    result.message = result.bankCode.isEmpty()
        ? QStringLiteral("Die IBAN %1 ist gültig.").arg(result.iban)
        : QStringLiteral("Die IBAN %1 ist gültig: Bankleitzahl %2, Kontonummer %3.")
              .arg(result.iban, result.bankCode, result.accountNumber);
    return result;
}
