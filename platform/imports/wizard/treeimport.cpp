#include "imports/wizard/treeimport.h"

#include "imports/tree/vnimporttree.h"
#include "imports/tree/vnimporttreemodel.h"
#include "gui/widgets/backgroundread.h"

#include <QCoreApplication>
#include <QThread>

int addToImportTree(QWidget* parent, vnImportTree& tree, const QString& source, const HbsQifBuchungListe& bookings)
{
    vnImportTree merged(tree.doctype().name());
    int added = 0;
    runInBackground(parent, QStringLiteral("Die Buchungen werden übernommen …"), [&] {
        merged = tree;
        added = merged.create(source, bookings);
    });
    tree = merged;
    return added;
}

vnImportTreeModel* makeImportTreeModel(QWidget* parent, const vnImportTree& tree)
{
    QThread* window = QCoreApplication::instance()->thread();
    vnImportTreeModel* model = nullptr;
    runInBackground(parent, QStringLiteral("Die Kategorien werden vorgeschlagen …"), [&] {
        model = new vnImportTreeModel(vnImportTree(tree));
        model->moveToThread(window);
    });
    return model;
}
