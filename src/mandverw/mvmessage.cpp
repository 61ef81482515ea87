#include "mandverw/mvmessage.h"

#include "mainapp/notavailable.h"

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
    vn_notAvailable(QStringLiteral("vn_mvOnMessage"));
    return code == forgetProcessCode && value == 0 ? 1 : 0;
}

int vn_mvGetMandantNr()
{
    if (standIn().mandantNr)
        return standIn().mandantNr();
    // Not built yet: no client is handed over.
    vn_notAvailable(QStringLiteral("vn_mvGetMandantNr"));
    return 0;
}

void vn_mvConnectMandantDb()
{
    if (standIn().connectMandantDb)
        return standIn().connectMandantDb();
    // Not built yet: the client connection stays null.
    vn_notAvailable(QStringLiteral("vn_mvConnectMandantDb"));
}

int vn_mvShowImportDialog(QWidget* parent, int direction, int programMode, int* productYear)
{
    if (standIn().showImportDialog)
        return standIn().showImportDialog(parent, direction, programMode, productYear);
    // Not built yet: nothing is compared, nothing is shown.
    vn_notAvailable(QStringLiteral("vn_mvShowImportDialog"));
    return 0;
}
