#include "services/bescheidpruefung/steps/findformularpreview.h"

#include "gui/util/findwidgetbyname.h"
#include "gui/viewer/formularapp.h"

namespace KVO {

vnFormularPreview* findFormularPreview(const QString& objectName, Qt::FindChildOptions options)
{
    return findWidgetByName<vnFormularPreview>(objectName, options);
}

} // namespace KVO
