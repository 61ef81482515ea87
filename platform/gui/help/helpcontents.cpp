/*
 * Builds the contents tree of the help from an indented text and fills two marker lines from the
 * navigation. makeModel() reads line by line and remembers the last item of each level, so a
 * parent must stand before its children. A line with a problem is reported and skipped while the
 * rest is still built. findPage() relies on the page that makeItem() stores under PageRole.
 */
#include "gui/help/helpcontents.h"

#include "base/log/vnlog.h"
#include "gui/help/helppages.h"
#include "gui/navigation/vnnavibasenode.h"
#include "gui/navigation/vnnavidefinition.h"

#include <QFile>
#include <QStandardItemModel>

namespace KVO {

namespace {

QStandardItem* makeItem(const QString& title, const QString& page)
{
    auto* item = new QStandardItem(title);
    item->setEditable(false);
    item->setData(page, HelpContents::PageRole);
    return item;
}

void addNavigationNodes(QStandardItem* parent, const vnNaviBaseNode& node)
{
    for (int i = 0; i < node.childCount(); ++i) {
        const vnNaviBaseNode* child = node.childAt(i);
        // The page comes from the dialog path and is not checked against HelpPages here, unlike
        // the pages written in the text.
        QStandardItem* item = makeItem(child->getTitle(), HelpPages::pageOfDialogPath(child->getDlgPath()));
        parent->appendRow(item);
        addNavigationNodes(item, *child);
    }
}

void addNavigation(QStandardItem* parent)
{
    const vnNaviDefinition& navigation = vnNaviDefinition::instance();
    for (const unsigned long mask : navigation.modeMasks()) {
        // Keeps only the lowest set bit of the mask, 12 (binary 1100) becoming 4, so a program
        // part that covers several modes gets one branch, from the tree of its lowest mode.
        if (const vnNaviBaseNode* root = navigation.treeForMode(mask & (~mask + 1))) {
            QStandardItem* tree = makeItem(root->getTitle(), QString());
            parent->appendRow(tree);
            addNavigationNodes(tree, *root);
        }
    }
}

void addTools(QStandardItem* parent)
{
    const vnNaviDefinition& navigation = vnNaviDefinition::instance();
    QStringList pages;
    for (const int id : navigation.toolIds()) {
        const vnNaviBaseNode* tool = navigation.toolNode(id, 1);
        const QString page = HelpPages::pageOfDialogPath(tool->getDlgPath());
        // Several tools may lead to the same page; it is listed once, under the title of the
        // first.
        if (!pages.contains(page)) {
            pages.append(page);
            parent->appendRow(makeItem(tool->getTitle(), page));
        }
    }
}

QByteArray programContents()
{
    QFile file(QStringLiteral(":/help/inhalt.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        vn_logError(QStringLiteral("Hilfe: das Inhaltsverzeichnis fehlt"));
        // Empty contents lead to a model without entries, not to a null model.
        return QByteArray();
    }
    return file.readAll();
}

} // namespace

QStandardItemModel* HelpContents::makeModel(QObject* parent, QStringList* errors, const QByteArray* text)
{
    auto* model = new QStandardItemModel(parent);
    const QStringList lines = QString::fromUtf8(text ? *text : programContents()).split(QLatin1Char('\n'));
    // The last item of each level, the invisible root as level -1.
    QList<QStandardItem*> levels{model->invisibleRootItem()};
    const auto problem = [errors](int line, const QString& message) {
        const QString text = QStringLiteral("inhalt.txt:%1: %2").arg(line).arg(message);
        if (errors)
            errors->append(text);
        else
            vn_logError(QStringLiteral("Hilfe: ") + text);
    };
    for (int i = 0; i < lines.size(); ++i) {
        // The untrimmed line is kept because its leading blanks give the level; trimming also
        // removes the carriage return of a Windows line end.
        const QString raw = lines.at(i);
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        int indent = 0;
        while (indent < raw.size() && raw.at(indent) == QLatin1Char(' '))
            ++indent;
        const int level = indent / 2;
        // The list holds the root and one item per open level, so size - 1 is the deepest level
        // allowed. After a first heading its size is 2: no blanks or two fit, four blanks (level
        // 2) are a jump and are reported.
        if (indent % 2 != 0 || level > levels.size() - 1) {
            problem(i + 1, QStringLiteral("Einrückung passt nicht"));
            continue;
        }
        // Cuts off the deeper levels so that the last item is this line's parent: level 1 keeps
        // the root and the item of level 0. As this happens before the page is checked, entries
        // indented below a line that is left out are reported as well, instead of landing under a
        // wrong parent.
        levels = levels.mid(0, level + 1);
        // A marker adds no item to levels, so nothing can be indented below it.
        if (line == QLatin1String("@navigation")) {
            addNavigation(levels.last());
            continue;
        }
        if (line == QLatin1String("@tools")) {
            addTools(levels.last());
            continue;
        }
        const QString title = line.section(QLatin1Char('|'), 0, 0).trimmed();
        // Takes everything after the first bar, further bars included; without a bar it is empty,
        // which makes a heading.
        const QString page = line.section(QLatin1Char('|'), 1).trimmed();
        if (!page.isEmpty() && !HelpPages::instance().exists(page)) {
            problem(i + 1, QStringLiteral("Seite %1 gibt es nicht").arg(page));
            continue;
        }
        QStandardItem* item = makeItem(title, page);
        levels.last()->appendRow(item);
        levels.append(item);
    }
    return model;
}

QStandardItem* HelpContents::findPage(QStandardItemModel* model, const QString& page)
{
    const QModelIndexList found
        = model->match(model->index(0, 0), PageRole, page, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : model->itemFromIndex(found.first());
}

} // namespace KVO
