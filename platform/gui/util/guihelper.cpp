#include "gui/util/guihelper.h"

#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace GuiHelper {

QWidget* getTargetWidget(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    QList<QWidget*> roots = QApplication::topLevelWidgets();
    if (QWidget* main = vnCommonApplication::commonMainWidget()) {
        roots.removeAll(main);
        roots.prepend(main);
    }
    QWidget* hidden = nullptr;
    for (QWidget* root : roots) {
        QList<QWidget*> candidates = root->findChildren<QWidget*>(name);
        if (root->objectName() == name)
            candidates.prepend(root);
        for (QWidget* candidate : candidates) {
            if (candidate->isVisible())
                return candidate;
            if (!hidden)
                hidden = candidate;
        }
    }
    return hidden;
}

} // namespace GuiHelper

QString vn_get3PointFilename(const QString& path, const QFont& font, int width)
{
    return QFontMetrics(font).elidedText(path, Qt::ElideMiddle, width);
}
