// Report macros of the navigation's pictures: the small picture of the
// start page and the icon key of a program mode.
#include "inc/repdef/repstrfuncs.h"

#include "core/macro/repnode.h"
#include "core/options/vnoptionsglobal.h"
#include "core/text/stringhelper.h"

namespace {

// The icon keys of the program modes: in the editions "NV_*", elsewhere
// (where every key carries the size "[n_s24]").
struct ModeIcon
{
    quint64 mode;
    const char* nvEdition;
    const char* otherEdition;
};

const ModeIcon kModeIcons[] = {
    {0x1, "ICON_FORMULARE", "ICON_EINKOMMENSTEUERERKLAERUNG[n_s24]"},
    {0x2, "ICON_LSTA", "ICON_LOHNSTEUERERMAESSIGUNG[n_s24]"},
    {0x8, "ICON_BETEILIGTE", "ICON_FESTSTELLUNGSERKLAERUNG[n_s24]"},
    {0x80, "ICON_UMSATZSTEUERERKLAERUNG", "ICON_UMSATZSTEUERERKLAERUNG[n_s24]"},
    {0x100, "ICON_GEWERBESTEUERERKLAERUNG", "ICON_GEWERBESTEUERERKLAERUNG[n_s24]"},
    {0x200, "ICON_EINNAHMEUEBERSCHUSSRECHNUNG", "ICON_EINNAHMEUEBERSCHUSSRECHNUNG[n_s24]"},
    {0x4000, "ICON_BRUTTONETTO", "ICON_GEHALTSRECHNER[n_s24]"},
    {0x10000, "ICON_BELEGUEBERSICHT", "ICON_BELEGERFASSUNG[n_s24]"},
    {0x20000, "ICON_BRIEF", "ICON_ANMELDESTEUERN[n_s24]"},
    {0x80000, "ICON_AUSSERGEWOEHNLICHEBELASTUNGEN", "ICON_KRANKENKASSENZUZAHLUNG[n_s24]"},
    {0x100000, "ICON_KINDER", "ICON_MINIJOB[n_s24]"},
    {0x4000000, "ICON_FAHRTENBUCH", "ICON_FAHRTENBUCH[n_s24]"},
};

bool isEdition(const char* pattern)
{
    return vnOptionsGlobal::isProg(QString::fromLatin1(pattern));
}

// "$GETNUVSMNAVIIMAGE" (14): image name, flag.
void smallNaviImage(RepNode* node, const QString& args)
{
    QString name = QStringLiteral("sm_steuer.png");
    QString flag;
    if (!args.isEmpty())
        StringHelper::separate(args, QStringLiteral(","), name, flag);
    const bool flagged = flag == QLatin1String("1");
    if (isEdition("NV_*_JEV*"))
        name = flagged ? QStringLiteral("_sm_jev_24.png") : QStringLiteral("_sm_jev.png");
    else if (flagged)
        name.prepend(QLatin1Char('_'));
    node->setDest(flagged ? name : QStringLiteral("vnfile:///") + name);
}

// "$GETNAVIGATIONICON" (22): the icon key of a program mode.
void modeIcon(RepNode* node, const QString& args)
{
    bool ok = false;
    const quint64 mode = args.toULongLong(&ok);
    if (args.isEmpty() || !ok) {
        node->setDest(QStringLiteral("ICON_STEUERN[n_s24]"));
        return;
    }
    const bool nv = isEdition("NV_*");
    QString key = QString::fromLatin1(nv ? "ICON_STEUERN" : "ICON_STEUERN[n_s24]");
    for (const ModeIcon& icon : kModeIcons) {
        if (icon.mode == mode)
            key = QString::fromLatin1(nv ? icon.nvEdition : icon.otherEdition);
    }
    if (isEdition("NV_MV*"))
        key += QStringLiteral("[n_s24]");
    node->setDest(key);
}

} // namespace

void RepStrFuncNaviIcon(RepNode* node, const QString& args)
{
    node->setDone(false);
    node->clearDest();
    switch (node->getAction()) {
    case 14: smallNaviImage(node, args); return;
    case 22: modeIcon(node, args); return;
    default: node->setNotHandled();
    }
}
