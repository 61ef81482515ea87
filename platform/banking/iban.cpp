#include "banking/iban.h"

#include <QRegularExpression>

QString Iban::normalized(const QString& text)
{
    QString result = text.toUpper();
    result.remove(QRegularExpression(QStringLiteral("\\s")));
    return result;
}

int Iban::mod97(const QString& rearranged)
{
    int remainder = 0;
    for (const QChar c : rearranged) {
        const int value = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        remainder = (value >= 10 ? remainder * 100 : remainder * 10) + value;
        remainder %= 97;
    }
    return remainder;
}

bool Iban::isValid(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^[A-Z]{2}\\d{2}[A-Z0-9]{11,30}$"));
    const QString iban = normalized(text);
    if (!shape.match(iban).hasMatch())
        return false;
    if (iban.startsWith(QLatin1String("DE")) && (iban.size() != 22 || !iban.mid(4).contains(QRegularExpression(QStringLiteral("^\\d{18}$")))))
        return false;
    return mod97(iban.mid(4) + iban.left(4)) == 1;
}

QString Iban::fromGermanAccount(const QString& bankCode, const QString& accountNumber)
{
    static const QRegularExpression code(QStringLiteral("^\\d{8}$"));
    static const QRegularExpression number(QStringLiteral("^\\d{1,10}$"));
    if (!code.match(bankCode).hasMatch() || !number.match(accountNumber).hasMatch())
        return QString();
    const QString bban = bankCode + accountNumber.rightJustified(10, QLatin1Char('0'));
    const int check = 98 - mod97(bban + QStringLiteral("DE00"));
    return QStringLiteral("DE%1%2").arg(check, 2, 10, QLatin1Char('0')).arg(bban);
}

QString Iban::germanBankCode(const QString& iban)
{
    const QString n = normalized(iban);
    return n.startsWith(QLatin1String("DE")) && isValid(n) ? n.mid(4, 8) : QString();
}

QString Iban::germanAccountNumber(const QString& iban)
{
    const QString n = normalized(iban);
    if (!n.startsWith(QLatin1String("DE")) || !isValid(n))
        return QString();
    QString number = n.mid(12);
    while (number.size() > 1 && number.startsWith(QLatin1Char('0')))
        number.remove(0, 1);
    return number;
}

QString Iban::grouped(const QString& iban)
{
    const QString n = normalized(iban);
    QString result;
    for (int i = 0; i < n.size(); i += 4)
        result += (i ? QStringLiteral(" ") : QString()) + n.mid(i, 4);
    return result;
}
