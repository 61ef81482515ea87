#pragma once

#include <QStringList>

namespace KvoPlatformApi {

// Built-in defaults of the component switches (options named
// "COMPONENTSDB_OPTION_FEAT_..." and "COMPONENTSDB_OPTION_COMP_..."). They give
// a working window: ribbon with toolbar, start page inside the window and a
// menu bar, and every component of the product. Switches for services outside
// this program start off. A switch not listed is off.
class ComponentSwitches
{
public:
    static bool defaultValue(const QString& name);
    static QStringList switchedOnByDefault();
};

} // namespace KvoPlatformApi
