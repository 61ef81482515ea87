#include "core/options/componentswitches.h"

#include "core/options/optionnames.h"

namespace KvoPlatformApi {

QStringList ComponentSwitches::switchedOnByDefault()
{
    static const QStringList on = {
        QString(ComponentSwitch::Toolbar),
        QString(ComponentSwitch::Ribbon),
        QString(ComponentSwitch::Backstage),
        QString(ComponentSwitch::Menu),
        QStringLiteral("COMPONENTSDB_OPTION_FEAT_NEWS"),
        QStringLiteral("COMPONENTSDB_OPTION_COMP_WORKSHOP_DATEI"),
        QStringLiteral("COMPONENTSDB_OPTION_COMP_WORKSHOP_DIDO"),
        QStringLiteral("COMPONENTSDB_OPTION_COMP_FABU_KOSTEN"),
        QStringLiteral("COMPONENTSDB_OPTION_COMP_EUR_KASSE"),
        QStringLiteral("COMPONENTSDB_OPTION_COMP_EUR_KASSENABSCHLUSS"),
        QStringLiteral("COMPONENTSDB_OPTION_COMP_EUR_IMPORT_KASSE"),
        QStringLiteral("COMPONENTSDB_OPTION_COMP_EUR_IMPORT_KASSENBUCHUNGEN"),
        QStringLiteral("COMPONENTSDB_OPTION_COMP_EUR_EXPORT_KASSE"),
        QStringLiteral("COMPONENTSDB_OPTION_COMP_EUR_EXPORT_KASSENBUCHUNGEN"),
        QStringLiteral("COMPONENTSDB_OPTION_COMP_EUE_REGBUCH"),
        QStringLiteral("COMPONENTSDB_OPTION_COMP_EUE_REBU"),
        QStringLiteral("COMPONENTSDB_OPTION_COMP_EUE_FORMULAR_EUR"),
        QStringLiteral("COMPONENTSDB_OPTION_COMP_EUE_FORMULAR_UST"),
        QStringLiteral("COMPONENTSDB_OPTION_COMP_EUE_FORMULAR_GST"),
    };
    return on;
}

bool ComponentSwitches::defaultValue(const QString& name)
{
    return switchedOnByDefault().contains(name);
}

} // namespace KvoPlatformApi
