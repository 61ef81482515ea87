#include "mainapp/fenutest/resourcecheck.h"

#include "base/log/vnlog.h"
#include "base/winapi/moduleregistry.h"
#include "gui/navigation/vnnavidefinition.h"
#include "interview/formcatalog.h"

#include <QSet>

namespace {

// The forms live in the program itself.
const QString kModule = QStringLiteral("fenu");

void collectForms(const vnNaviBaseNode& node, QSet<QString>& seen, QList<ResourceCheck::Entry>& table)
{
    // A topic's own nodes (no form stands behind them) open no dialog.
    const FormDef* form = node.getLevel() == 1 ? FormCatalog::instance().form(node.getDlgPath()) : nullptr;
    if (form && !seen.contains(node.getDlgPath().toUpper())) {
        seen.insert(node.getDlgPath().toUpper());
        table.append({form->id, node.getDlgPath()});
    }
    for (int i = 0; i < node.childCount(); ++i)
        collectForms(*node.childAt(i), seen, table);
}

} // namespace

QList<ResourceCheck::Entry> ResourceCheck::dialogIdTable()
{
    QList<Entry> table;
    QSet<QString> seen;
    const vnNaviDefinition& definition = vnNaviDefinition::instance();
    for (unsigned long mode : definition.modeMasks()) {
        if (const vnNaviBaseNode* root = definition.treeForMode(mode))
            collectForms(*root, seen, table);
    }
    return table;
}

bool ResourceCheck::findDialogResource(const Entry& entry)
{
    const FormCatalog& catalog = FormCatalog::instance();
    return (entry.id != 0 && catalog.formById(entry.id)) || (!entry.name.isEmpty() && catalog.form(entry.name));
}

int ResourceCheck::run(const QList<Entry>& table, const Lookup& lookup)
{
    using namespace KvoPlatformApi::WinApi;
    vn_logInfo(QStringLiteral("CheckResourcen"));
    int missing = 0;
    for (const Entry& entry : table) {
        if (entry.id == 0 && entry.name.isEmpty())
            break;
        if (!SI::getModuleHandle(kModule))
            SI::noteModuleLoaded(kModule);
        if (lookup(entry))
            continue;
        ++missing;
        vn_logError(QStringLiteral("Resource nicht gefunden: %1 %2").arg(entry.id, 5, 10, QLatin1Char('0')).arg(entry.name));
    }
    return missing;
}
