// Report macros of the input forms: navigation titles of forms, the title
// line of a form with its person, and identification numbers that persons
// share.
#include "inc/repdef/repstrfuncs.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/macro/macrotext.h"
#include "core/macro/repnode.h"
#include "core/model/datenbase.h"
#include "core/model/verifydatenpath.h"
#include "core/options/vnoptionsglobal.h"
#include "core/script/errorstring.h"
#include "core/text/literaltext.h"
#include "core/text/stringhelper.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/navigation/vnnavitree.h"
#include "inc/repdef/repdefsp.h"
#include "interview/formcatalog.h"
#include "interview/personenlist.h"

namespace {

// The log names this source as its readers filter it.
const char* const kSource = "inc/repdef/repdefsp";

// "$LASTDIALOG" (1): the title of the form opened last.
void lastDialog(RepNode* node, vnNaviTreeBase_* tree)
{
    node->clearDest();
    if (vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory()) {
        const QString key = factory->getLastDlgPath();
        if (!tree)
            kvo_logAssert(kSource, __LINE__, QStringLiteral("tree"));
        else if (vnNaviNode* found = tree->getFormNode(key))
            node->setDest(found->getTitle());
        else
            kvo_logAssert(kSource, __LINE__, QStringLiteral("nn"));
    }
}

// "$DOPPELTEIDS" (2): a table of the identification numbers that more than
// one person of the case carries, with the persons' names.
void doubleIds(RepNode* node, ProjektIndex slot)
{
    node->clearDest();
    const PersonenList* persons = PN(slot, 0);
    QMap<QString, QList<int>> used;
    if (!persons->hasDoubleIDs(used))
        return;
    node->addDest(QStringLiteral("<table><tr><td>Identifikationsnummer&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td><td>Personen</td></tr>"));
    for (auto it = used.constBegin(); it != used.constEnd(); ++it) {
        if (it.value().size() < 2)
            continue;
        node->addDest(QStringLiteral("<tr><td>"));
        node->addLiteral(it.key());
        node->addDest(QStringLiteral("</td><td>"));
        for (int i = 0; i < it.value().size(); ++i) {
            if (i > 0)
                node->addDest(QStringLiteral("<br/>"));
            const Person* person = persons->getPerson(it.value().at(i));
            if (person)
                node->addLiteral(QStringLiteral("%1 %2").arg(person->getVorname(), person->getNachname()).trimmed());
        }
        // Data rows end without a row tag: the browsers close them.
        node->addDest(QStringLiteral("</td>"));
    }
    node->addDest(QStringLiteral("</table>"));
}

// "$DBTITEL" (21) and "$NAVITITEL" (24): the navigation title of the form
// that edits the data of the context or of the path in the argument.
void dataTitle(RepNode* node, const QString& args, ProjektIndex slot, vnNaviTreeBase_* tree)
{
    const QString argument = LiteralText::resolve(args).trimmed();
    bool absolute = false;
    QString path;
    if (!argument.isEmpty()) {
        absolute = VerifyDatenPath::isAbsolut(argument);
        path = VerifyDatenPath::normalPathSimple(argument);
    }
    DatenBase* data = node->getDBPtr();
    node->clearDest();
    if (!data || absolute)
        data = GetSteuerPtr(slot);
    // A relative path may begin above the record it starts from.
    while (data && (path == QLatin1String("..") || path.startsWith(QStringLiteral("..\\")))) {
        data = data->GetParentPtr();
        path = path.mid(3);
    }
    if (data && !path.isEmpty()) {
        ErrorString& errors = node->getRepl()->getErrorString();
        const bool check = errors.isCheckError();
        data = data->GetDB(path, check, check, false, false);
        // A definition check records the paths that name no record.
        if (check && !data)
            errors.makeError(data, path, QStringLiteral("$DBTITEL(Path)"));
    }
    if (!data || !tree)
        return;
    const QString key = vn_getLastEditPath(data);
    vnNaviNode* found = key.isEmpty() ? nullptr : tree->getFormNode(key);
    if (!found)
        found = tree->getNodeByDataPath(vnPath(data->GetPath(2)));
    if (!found)
        return;
    if (key.isEmpty() && found->isVisible())
        kvo_logAssert(kSource, __LINE__,
                      QStringLiteral("!dlgPath.isEmpty() Navipfad kann nicht aus db ermittelt werden db = %1").arg(data->GetPath()));
    node->setDest(found->getTitle());
}

bool startsWithPersonPage(const QString& key)
{
    for (const char* prefix : {"UEBER[", "VORB[", "NB[", "STEUER[", "PILOT["}) {
        if (key.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// "$DLGTITLE" (30): the title of a node with its person: "node key,default
// text". Forms of one person, while both persons are entered, name that
// person: in place of the word for the person when the title has one,
// else after the title.
void dialogTitle(RepNode* node, const QString& args, vnNaviTreeBase_* tree)
{
    if (args.isEmpty())
        return;
    QString keyText;
    QString fallback;
    StringHelper::separate(args, QStringLiteral(","), keyText, fallback);
    const QString key = LiteralText::resolve(keyText).trimmed();
    node->clearDest();

    vnNaviNode* found = tree ? tree->getNode(key) : nullptr;
    QString title = found ? found->getTitle() : QString();
    QString suffix;
    if (found && tree->isShownPerPerson() && found->getShowOwner() != BesitzerBeide) {
        const QString taxpayer = vn_replaceMacroText(QStringLiteral("$STEUERPFLICHTIGER"));
        const QString spouse = vn_replaceMacroText(QStringLiteral("$EHEPARTNER"));
        const auto names = [&title](const QString& word) { return !word.isEmpty() && title.contains(word); };
        const bool namesPerson = names(QStringLiteral("Steuerpflichtiger")) || names(taxpayer) || names(spouse);
        if (namesPerson) {
            // The neutral word first: a taxpayer's feminine form is part of it.
            title.replace(QStringLiteral("Steuerpflichtiger"), QStringLiteral("$PERSON(0)"));
            if (!taxpayer.isEmpty())
                title.replace(taxpayer, QStringLiteral("$PERSON(0)"));
            if (!spouse.isEmpty())
                title.replace(spouse, QStringLiteral("$PERSON(1)"));
            title = vn_replaceMacroText(title);
        } else if (!startsWithPersonPage(key)) {
            suffix = vn_replaceMacroText(found->getShowOwner() == BesitzerFrau ? QStringLiteral(" - $PERSON(1)")
                                                                              : QStringLiteral(" - $PERSON(0)"));
        }
        title += suffix;
    }
    node->setDest(title.isEmpty() ? fallback : title);
}

} // namespace

void RepStrFuncDialog(RepNode* node, const QString& args)
{
    node->setDone(false);
    // These editions show forms without navigation titles.
    if (vnOptionsGlobal::isProg(QStringLiteral("HQ_INET_COM")))
        return;
    const ProjektIndex slot = repNodeProjektIndex(node);
    vnNaviTreeBase_* tree = vn_getNaviTree();
    switch (node->getAction()) {
    case 1: lastDialog(node, tree); return;
    case 2: doubleIds(node, slot); return;
    case 21:
    case 24: dataTitle(node, args, slot, tree); return;
    case 30: dialogTitle(node, args, tree); return;
    default: node->setNotHandled();
    }
}
