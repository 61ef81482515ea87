#include "mandverw/mvmessage.h"

#include "kvoservices/message/messagetext.h"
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
    KvoServices::vn_notAvailable(QStringLiteral("vn_mvOnMessage"));
    return code == forgetProcessCode && value == 0 ? 1 : 0;
}

int vn_mvGetMandantNr()
{
    if (standIn().mandantNr)
        return standIn().mandantNr();
    KvoServices::vn_notAvailable(QStringLiteral("vn_mvGetMandantNr"));
    return 0;
}

void vn_mvConnectMandantDb()
{
    if (standIn().connectMandantDb)
        return standIn().connectMandantDb();
    KvoServices::vn_notAvailable(QStringLiteral("vn_mvConnectMandantDb"));
}

int vn_mvShowImportDialog(QWidget* parent, int direction, int programMode, int* productYear)
{
    if (standIn().showImportDialog)
        return standIn().showImportDialog(parent, direction, programMode, productYear);
    KvoServices::vn_notAvailable(QStringLiteral("vn_mvShowImportDialog"));
    return 0;
}

int vn_mvTransferStammdaten(int what, int programMode, QStringList* differences, int year, QWidget* parent)
{
    if (standIn().transferStammdaten)
        return standIn().transferStammdaten(what, programMode, differences, year);
    KvoServices::vn_notAvailable(QStringLiteral("vn_mvTransferStammdaten"), parent,
                                 KvoServices::MessageText(QStringLiteral("Die Stammdaten können erst mit der "
                                                                         "Anbindung an die Mandantenverwaltung "
                                                                         "übernommen werden.")));
    return -1;
}
