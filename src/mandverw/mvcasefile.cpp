#include "mandverw/mvcasefile.h"

#include "kvoservices/notavailable/notavailable.h"

namespace {

unsigned& statusWord()
{
    static unsigned word = 0;
    return word;
}

} // namespace

// No client-management program is linked: not built yet, answers from the
// ledger.
QString vn_mvGetOpenFilePath()
{
    KvoServices::vn_notAvailable(QStringLiteral("vn_mvGetOpenFilePath"));
    return QString();
}

QString vn_mvGetCaseFilePath()
{
    KvoServices::vn_notAvailable(QStringLiteral("vn_mvGetCaseFilePath"));
    return QString();
}

void vn_mvSetStatusBits(unsigned bits)
{
    statusWord() |= bits;
}

void vn_mvSignalWaitEvent()
{
    KvoServices::vn_notAvailable(QStringLiteral("vn_mvSignalWaitEvent"));
}
