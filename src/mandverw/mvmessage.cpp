#include "mandverw/mvmessage.h"

#include "kvoservices/notavailable/notavailable.h"

namespace {

MvLinkStandIn& standIn()
{
    static MvLinkStandIn link;
    return link;
}

// Code 100 with value 0: the program's process handle is to be closed, and
// none is held.
const unsigned forgetProcessCode = 100;

} // namespace

void vn_mvSetLinkStandIn(const MvLinkStandIn& link)
{
    standIn() = link;
}

int vn_mvOnMessage(unsigned code, quint32 value)
{
    if (standIn().onMessage)
        return standIn().onMessage(code, value);
    // Not built yet: no message of the client management is taken.
    KvoServices::vn_notAvailable(QStringLiteral("vn_mvOnMessage"), KvoServices::NotAvailableNotice::LogOnly);
    return code == forgetProcessCode && value == 0 ? 1 : 0;
}

int vn_mvGetMandantNr()
{
    if (standIn().mandantNr)
        return standIn().mandantNr();
    // Not built yet: no client is handed over.
    KvoServices::vn_notAvailable(QStringLiteral("vn_mvGetMandantNr"), KvoServices::NotAvailableNotice::LogOnly);
    return 0;
}

void vn_mvConnectMandantDb()
{
    if (standIn().connectMandantDb)
        return standIn().connectMandantDb();
    // Not built yet: the client connection stays null.
    KvoServices::vn_notAvailable(QStringLiteral("vn_mvConnectMandantDb"), KvoServices::NotAvailableNotice::LogOnly);
}

int vn_mvShowImportDialog(QWidget* parent, int direction, int programMode, int* productYear)
{
    if (standIn().showImportDialog)
        return standIn().showImportDialog(parent, direction, programMode, productYear);
    // Not built yet: nothing is compared, nothing is shown.
    KvoServices::vn_notAvailable(QStringLiteral("vn_mvShowImportDialog"), KvoServices::NotAvailableNotice::LogOnly);
    return 0;
}
