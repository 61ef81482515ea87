#include "mandverw/mvcasefile.h"

#include "services/notavailable/notavailable.h"

namespace {

unsigned& statusWord()
{
    static unsigned word = 0;
    return word;
}

} // namespace

// Least form: no client-management program is linked yet, so none asks.
QString vn_mvGetOpenFilePath()
{
    KvoServices::vn_notAvailable(QStringLiteral("vn_mvGetOpenFilePath"), KvoServices::NotAvailableNotice::LogOnly);
    return QString();
}

// Least form: no client-management program is linked yet, so none asks.
QString vn_mvGetCaseFilePath()
{
    KvoServices::vn_notAvailable(QStringLiteral("vn_mvGetCaseFilePath"), KvoServices::NotAvailableNotice::LogOnly);
    return QString();
}

void vn_mvSetStatusBits(unsigned bits)
{
    statusWord() |= bits;
}

// Least form: no client-management program is linked yet to wait for it.
void vn_mvSignalWaitEvent()
{
    KvoServices::vn_notAvailable(QStringLiteral("vn_mvSignalWaitEvent"), KvoServices::NotAvailableNotice::LogOnly);
}
