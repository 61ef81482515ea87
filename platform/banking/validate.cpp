#include "banking/validate.h"

#include "banking/iban.h"

#include <QHash>

namespace KVO {

bool Validate::checkIBAN(const QString& iban) { return Iban::isValid(Iban::normalized(iban)); }

bool Validate::getBLZundKontoFromIBAN(const QString& iban, QString& bankCode, QString& accountNumber)
{
    const QString normalized = Iban::normalized(iban);
    const QString code = Iban::germanBankCode(normalized);
    const QString account = Iban::germanAccountNumber(normalized);
    if (code.isEmpty() || account.isEmpty())
        return false;
    bankCode = code;
    accountNumber = account;
    return true;
}

} // namespace KVO

namespace {

struct Bank
{
    const char* name;
    const char* bic;
};

// The banks of this installation. Their names and BICs are made up; the
// codes are those the bank stand-in's accounts and statements use.
const QHash<QString, Bank>& banks()
{
    static const QHash<QString, Bank> table{
        {QStringLiteral("12030000"), {"Beispielbank Direkt", "BSPBDEB1XXX"}},
        {QStringLiteral("37010050"), {"Postsparkasse Musterstadt", "PSMUDEF1XXX"}},
        {QStringLiteral("37020500"), {"Sozialbank Beispielhausen", "SBBHDEF1XXX"}},
        {QStringLiteral("50010060"), {"Postsparkasse Mainufer", "PSMADEF1XXX"}},
        {QStringLiteral("50850150"), {"Stadtsparkasse Beispielstadt", "SSBSDEF1XXX"}},
        {QStringLiteral("60000000"), {"Landeszentralbank Musterland", "LZBMDEF1600"}},
        {QStringLiteral("60050101"), {"Landesbank Musterland", "LBMLDES1XXX"}},
        {QStringLiteral("60090100"), {"Volksbank Beispielhausen", "VBBHDES1XXX"}},
        {QStringLiteral("70020270"), {"Hypothekenbank Musterberg", "HYMBDEM1XXX"}},
        {QStringLiteral("76000000"), {"Landeszentralbank Nordmark", "LZBNDEF1760"}},
    };
    return table;
}

} // namespace

bool GetBankFromBlz(const QString& bankCode, QString& name, QString& bic)
{
    const auto it = banks().constFind(bankCode.trimmed());
    if (it == banks().constEnd())
        return false;
    name = QString::fromUtf8(it->name);
    bic = QString::fromLatin1(it->bic);
    return true;
}
