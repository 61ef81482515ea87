/*
 * Writes inner structures of the program out as text and opens dialogs named on the clipboard.
 * Trees become indented lines through appendTree and go to the editor. The computation dump and
 * the form ids go through writeLines into a file, which showFile presents only if the write
 * succeeded. The clipboard commands take a dialog path or a form number and ask before they open
 * anything. Building the lines is mostly kept apart from showing them, so baseTreeLines,
 * naviTreeLines and formIdLines work without an editor or a file.
 */
#include "mainapp/fenutest/devdumps.h"

#include "mainapp/fenu.h"
#include "mainapp/fenutest/harnesstools.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "gui/links/runfile.h"
#include "gui/message/vnmessagebox.h"
#include "gui/navigation/vnnavibasenode.h"
#include "gui/navigation/vnnavidefinition.h"
#include "gui/navigation/vnnavitree.h"
#include "interview/formcatalog.h"
#include "kvoservices/cursor/waitcursor.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

using KvoPlatformApi::UserFile;

namespace {

// One line per node, two blanks deeper per level, the root left out.
template <typename Node, typename Describe>
void appendTree(const Node& node, int depth, QStringList& lines, const Describe& describe)
{
    // Parents come before their children: a root with child A and grandchild B gives "A" and then
    // B behind two blanks. A leaf ends the recursion, as its loop does not run.
    for (int i = 0; i < node.childCount(); ++i) {
        const Node& child = *node.childAt(i);
        lines.append(QString(depth * 2, QLatin1Char(' ')) + describe(child));
        appendTree(child, depth + 1, lines, describe);
    }
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
}

} // namespace

DevDumps::DevDumps(vnFhoMainWindow& window) : m_window(window) {}

bool DevDumps::askToOpen(const QString& clipboard)
{
    return vnError(&m_window, KvoServices::MessageText(QStringLiteral("Soll der Dialog \"%1\" geöffnet werden?")).arg(clipboard),
                   false, QStringLiteral("Frage"), 0x2004)
        .isYes();
}

void DevDumps::openDialogFromClipboardByPath()
{
    const QString text = clipboardText();
    // An empty clipboard ends the command before the question, which would otherwise name no
    // dialog.
    if (text.isEmpty() || !askToOpen(text))
        return;
    m_window.openDialog(text);
}

void DevDumps::openDialogFromClipboardByResourceId()
{
    const QString text = clipboardText();
    bool ok = false;
    // The whole trimmed text must be a number: " 1204 " is looked up as 1204, while "12a" clears
    // ok and gives 0. Zero is refused before the catalog is asked.
    const uint number = text.trimmed().toUInt(&ok);
    const FormDef* form = ok && number > 0 ? FormCatalog::instance().formById(int(number)) : nullptr;
    if (!form) {
        // Letters, 0, a number too large or one no form has.
        kvo_logAssert("mainapp\\fenutest", 3884,
                      QStringLiteral("%1(%2) ist keine gültige Resource-Id.").arg(text).arg(ok ? number : 0));
        return;
    }
    if (!askToOpen(text))
        return;
    m_window.openDialog(form->dlgPath);
}

void DevDumps::printSteuerPtrListe()
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer)
        return;
    QStringList lines;
    steuer->dump(&lines);
    const QString path = homeFile(QStringLiteral("steuerptr_list.txt"));
    if (writeLines(path, lines))
        showFile(path);
}

namespace {

QString baseNodeLine(const vnNaviBaseNode& node, bool detailed)
{
    QString line = node.getTitle() + QStringLiteral(" [") + node.getDlgPath() + QLatin1Char(']');
    if (detailed) {
        line += QStringLiteral(" id=%1 data=%2").arg(node.getId()).arg(node.getDatapath().toString());
        // The condition is added only where there is one, so lines do not end in an empty
        // "bedingung=".
        if (!node.getModusCondition().isEmpty())
            line += QStringLiteral(" bedingung=") + node.getModusCondition();
    }
    return line;
}

} // namespace

QStringList DevDumps::baseTreeLines(const vnNaviBaseNode& root, bool detailed)
{
    QStringList lines;
    appendTree(root, 0, lines, [detailed](const vnNaviBaseNode& node) { return baseNodeLine(node, detailed); });
    return lines;
}

void DevDumps::printToolsBaseNaviTree()
{
    const vnNaviDefinition& definition = vnNaviDefinition::instance();
    QStringList lines;
    for (int id : definition.toolIds()) {
        const vnNaviBaseNode* tool = definition.toolNode(id, 1);
        if (!tool)
            continue;
        // appendTree leaves out the node it starts from, so the tool's own line is written here
        // and its children start at depth 1.
        lines.append(baseNodeLine(*tool, false));
        appendTree(*tool, 1, lines, [](const vnNaviBaseNode& node) { return baseNodeLine(node, false); });
    }
    vn_openInEditor(lines.join(QLatin1Char('\n')), QStringLiteral("Werkzeugbaum"));
}

QStringList DevDumps::naviTreeLines(const vnNaviNode& root)
{
    QStringList lines;
    appendTree(root, 0, lines, [](const vnNaviNode& node) {
        // Nodes hidden in the case stay in the list and are only marked, so the dump shows the
        // full tree.
        return node.getTitle() + QStringLiteral(" [") + node.getDlgPath() + QLatin1Char(']')
               + (node.isVisible() ? QString() : QStringLiteral(" (ausgeblendet)"));
    });
    return lines;
}

void DevDumps::printBaseNaviTree(bool detailed)
{
    if (const vnNaviBaseNode* tree = vnNaviBaseNode::getTree())
        vn_openInEditor(baseTreeLines(*tree, detailed).join(QLatin1Char('\n')), QStringLiteral("Navigationsbaum"));
}

void DevDumps::printNaviTree()
{
    vnNaviTreeBase_* tree = vn_getNaviTree();
    if (tree && tree->getRoot())
        vn_openInEditor(naviTreeLines(*tree->getRoot()).join(QLatin1Char('\n')), QStringLiteral("Navigationsbaum des Falls"));
}

QStringList DevDumps::formIdLines(const QMap<uint, QString>& pathsById)
{
    QStringList lines;
    // firstKey and lastKey need a map that is not empty.
    if (pathsById.isEmpty())
        return lines;
    const uint first = pathsById.firstKey();
    const uint last = pathsById.lastKey();
    // The map is sorted, so the unsigned difference cannot wrap. With a limit of 1000, ids 1 to
    // 1000 differ by 999 and are listed with their gaps; ids 1 to 1001 differ by 1000 and only the
    // assigned ones are written. Otherwise a single stray high id would swell the file with filler
    // lines.
    if (last - first >= uint(maxFormIdRange)) {
        vn_logWarning(QStringLiteral("formulare.csv: Die Formular-IDs %1 bis %2 umfassen mehr als %3 Nummern; "
                                     "nur die vergebenen werden geschrieben.")
                          .arg(first)
                          .arg(last)
                          .arg(maxFormIdRange));
        for (auto it = pathsById.cbegin(); it != pathsById.cend(); ++it)
            lines.append(QString::number(it.key()) + QLatin1Char(';') + it.value());
        return lines;
    }
    // Gaps get a line of their own: with 3 and 5 assigned, three lines come out, the middle one
    // "4;___LEER___".
    for (uint id = first; id <= last; ++id)
        lines.append(QString::number(id) + QLatin1Char(';') + pathsById.value(id, QStringLiteral("___LEER___")));
    return lines;
}

void DevDumps::writeFormIdList()
{
    KvoServices::WaitCursor wait;
    QMap<uint, QString> pathsById;
    for (const auto& form : FormCatalog::instance().forms()) {
        // Skipping ids below 1 also keeps the cast from turning a negative id into a huge one. If
        // two forms share an id, the later one replaces the earlier.
        if (form->id > 0)
            pathsById.insert(uint(form->id), form->dlgPath);
    }
    const QString path = homeFile(QStringLiteral("formulare.csv"));
    if (writeLines(path, formIdLines(pathsById)))
        showFile(path);
}

bool DevDumps::writeLines(const QString& path, const QStringList& lines)
{
    // The text is built in memory and handed over whole, so one result covers the entire write. On
    // false the callers do not show the file.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeStringList(buffer, lines);
    if (UserFile::write(path, buffer.data()))
        return true;
    vn_logWarning(QStringLiteral("Datei %1 nicht geschrieben").arg(path));
    return false;
}

void DevDumps::showFile(const QString& path)
{
    // Shown in the file manager: a file the program wrote is never handed
    // to whatever application the desktop would start for it.
    kvo_showInGraphicalShell(path);
}
