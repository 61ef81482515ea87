#include "services/bescheidpruefung/steps/findformularpreview.h"

#include "gui/application/vncommonapplication.h"
#include "gui/viewer/formularapp.h"

#include <QApplication>

namespace KVO {

vnFormularPreview* findFormularPreview(const QString& objectName, Qt::FindChildOptions options)
{
    if (QWidget* main = vnCommonApplication::appMainWidget(false)) {
        if (auto* preview = main->findChild<vnFormularPreview*>(objectName, options))
            return preview;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* preview = qobject_cast<vnFormularPreview*>(window);
        if (preview && (objectName.isEmpty() || preview->objectName() == objectName))
            return preview;
    }
    return nullptr;
}

} // namespace KVO
