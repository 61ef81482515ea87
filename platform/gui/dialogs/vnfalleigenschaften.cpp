#include "gui/dialogs/vnfalleigenschaften.h"

#include "core/data/datentyp.h"
#include "core/options/vnoptionsdict.h"
#include "gui/dialogs/falleigenschaftenmodel.h"
#include "kvoservices/interaction/userinteraction.h"
#include "widgets/dialog/kvodialog.h"

#include <QHeaderView>
#include <QTableView>

int vn_showFallEigenschaften(vnOptionsDict* dict, bool, int, int, QWidget* parent, bool)
{
    if (!dict)
        return 0;
    KVO::Dialog dialog(parent, KVO::Dialog::Framed, KVO::DialogButton::Close, KVO::DialogButton::Close);
    dialog.setObjectName(QStringLiteral("vnFallEigenschaften"));
    dialog.setWindowTitle(QStringLiteral("Dateieigenschaften"));
    auto* table = new QTableView;
    table->setModel(new FallEigenschaftenModel(dict->values(), table));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->resizeColumnToContents(0);
    dialog.setContent(table);
    dialog.setResizingEnabled(true);
    dialog.resize(520, 360);
    return KvoServices::runModalDialog(dialog);
}
