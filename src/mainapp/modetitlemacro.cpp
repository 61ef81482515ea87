// The text macro "$MODITITLE(kind[,mode])": the title of a program mode as the
// program shows it (kind 0, with its year) or without the year (kind 1); the
// current mode when the text names none. Other arguments leave the macro as
// written.
#include "core/macro/replacedef.h"
#include "core/macro/replaceregfunclist.h"
#include "core/macro/repnode.h"
#include "core/project/project.h"
#include "mainapp/vers.h"

#include <QStringList>

namespace {

void modeTitle(RepNode* node, const QString& args)
{
    if (!node)
        return;
    const QStringList parts = args.split(QLatin1Char(','));
    bool kindOk = false;
    const int kind = parts.value(0).trimmed().toInt(&kindOk);
    bool modeOk = parts.size() == 1;
    PROGRAM_MODE mode = KVO::Project::getCurrentModi();
    if (parts.size() == 2)
        mode = PROGRAM_MODE(parts.at(1).trimmed().toUInt(&modeOk));
    if (!kindOk || !modeOk || parts.size() > 2 || (kind != 0 && kind != 1)) {
        node->setNotHandled();
        return;
    }
    node->setDest(kind == 0 ? vn_modi2ModiTitle(mode) : vn_modi2ModiTitle_pur(mode));
}

void registerModeTitle(ReplaceDefBase& def)
{
    def.add(QStringLiteral("$MODITITLE"), modeTitle, 1, 255, false, true);
}

const vnReplaceRegFuncList s_modeTitles("002_ModeTitles", registerModeTitle);

} // namespace
