// "$GETNOTIZENRTF" and the print page "Notizen": the notes on input forms.
#include "base/log/vnlog.h"
#include "core/macro/repnode.h"
#include "gui/navigation/vnnavinode.h"
#include "gui/navigation/vnnavitree.h"
#include "inc/repdef/notizendruck.h"
#include "inc/repdef/repdefsp.h"
#include "inc/repdef/repstrfuncs.h"
#include "interview/formularinhalt.h"
#include "plausi/vnplausicollector.h"

#include <QRegularExpression>
#include <QSet>

namespace {

constexpr int kMaxNoteLength = 1000;
constexpr int kTextWidth = 174;

psTable rowTable(const QString& columns, const QStringList& cells, bool header = false)
{
    psTable table(columns, 0, 0, 0, 3);
    psRow row(columns);
    row.setCells(cells);
    if (header)
        table.setHeader(row);
    else
        table.appendRow(row);
    return table;
}

// Identifies a note by form and name, so that a form the collector reports
// twice prints once.
QString noteKey(const vnPlausiInfo& info)
{
    // Compiled once; a function-local static is safe on concurrent first use.
    static const QRegularExpression other(QStringLiteral("[^A-Za-z_0-9]"));
    QString key = info.getDBPath() + QLatin1Char('_') + info.getName() + QStringLiteral("note");
    return key.replace(other, QStringLiteral("_"));
}

} // namespace

zPrintString NotizenDruck::build(ProjektIndex slot, int ownerFilter, int* printedNotes)
{
    zPrintString text;
    text.appendTable(rowTable(QStringLiteral("L0,L300"), {QString(), QString()}));

    QList<vnPlausiInfo> marks;
    vnPlausiCollector(slot).collectMarkierteDialoge(marks);
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    QSet<QString> seen;
    QSet<QString> headings;
    int printed = 0;
    for (const vnPlausiInfo& info : qAsConst(marks)) {
        if (!info.getImportant().toLower().contains(QLatin1String("note")))
            continue;
        const QString key = noteKey(info);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        const vnNaviNode* node = tree ? tree->getNodeByDataPath(vnPath(info.getDBPath())) : nullptr;
        if (!node || !node->isVisible())
            continue;
        const int owner = node->getShowOwner();
        if (ownerFilter != 3 && owner != 3 && owner != ownerFilter)
            continue;

        const QStringList titles = node->getTitlePath(QStringLiteral(">")).split(QLatin1Char('>'), Qt::SkipEmptyParts);
        if (!titles.isEmpty() && !headings.contains(titles.first())) {
            if (!headings.isEmpty()) {
                // A small gap before every heading but the first.
                text.font(8, 0);
                text.appendTable(rowTable(QStringLiteral("L0,L0,L174"), {QString(), QString(), QString()}));
                text.font(20, 0);
            }
            text.bold(true);
            text.appendTable(rowTable(QStringLiteral("L0,L174"), {QString(), zPrintString::escape(titles.first())}, true));
            text.bold(false);
            headings.insert(titles.first());
        }
        const int depth = qMin(int(titles.size()), 1);
        const int indent = 5 * depth;
        const QString columns = QStringLiteral("L%1,L%2,L%3").arg(indent).arg(indent).arg(kTextWidth - 10 * depth);
        text.font(8, 0);
        text.appendTable(rowTable(columns, {QString(), QString(), QString()}));
        text.font(20, 0);
        QString note = info.getDetails();
        if (note.size() > kMaxNoteLength)
            note = note.left(kMaxNoteLength) + QStringLiteral("...");
        text.appendTable(rowTable(columns, {QString(), QString(QChar(0x2022)), zPrintString::escape(note)}));
        ++printed;
    }
    if (printedNotes)
        *printedNotes = printed;
    return text;
}

// The result is final: the notes are the user's text and are never read as
// macros again; the print text escapes them for RTF.
void RepStrFuncNotizen(RepNode* node, const QString& args)
{
    node->clearDest();
    const QStringList values = args.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (values.size() > 1) {
        vn_logWarning(QStringLiteral("RepStrFuncNotizen GETNOTIZENRTF: es wird z.Z. nur 1 Paramter untersützt. Funktion "
                                     "wird abgebrochen."));
        return;
    }
    int filter = 3;
    if (values.size() == 1) {
        bool ok = false;
        const int owner = values.first().toInt(&ok);
        if (!ok || owner < 0 || owner > 2) {
            vn_logWarning(QStringLiteral("RepStrFuncNotizen GETNOTIZENRTF: Im 1 Paramter muss eine Zahl für den Besitzer "
                                         "angegeben werden. Funktion wird abgebrochen."));
            return;
        }
        filter = owner + 1;
    }
    node->setDest(NotizenDruck::build(repNodeProjektIndex(node), filter).toString());
}

namespace {

// The print page "Notizen": every note of the case, among the general
// annexes; nothing when the case has none.
FormDocumentForm notesPage(ProjektIndex slot, BesitzerType owner)
{
    FormDocumentForm form;
    if (owner != BesitzerBeide)
        return form;
    int printed = 0;
    const zPrintString text = NotizenDruck::build(slot, 3, &printed);
    if (printed > 0)
        form.html = text.toHtml();
    return form;
}

const bool registered = [] {
    FormularType::registerPersonSeite(QStringLiteral("notizen"), notesPage);
    return true;
}();

} // namespace
