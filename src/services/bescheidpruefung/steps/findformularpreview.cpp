#include "services/bescheidpruefung/steps/findformularpreview.h"

#include "core/model/identifikator.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/util/findwidgetbyname.h"
#include "gui/viewer/formularapp.h"
#include "gui/viewer/viewertype.h"
#include "kvoservices/dialog/darkenwidgetraii.h"

namespace KVO {

vnFormularPreview* findFormularPreview(const QString& objectName, Qt::FindChildOptions options)
{
    return findWidgetByName<vnFormularPreview>(objectName, options);
}

void showBescheidVorschau(int formNumber, int owner, const QString& title)
{
    QObject* window = vnCommonApplication::commonMainWidget();
    if (!window)
        return;
    KvoServices::DarkenWidgetRAII darken;
    // The main window's slots (the program's window, not the platform's).
    QMetaObject::invokeMethod(window, "updateSteuerData", Qt::DirectConnection);
    auto* page = new Identifikator(formNumber, 0, owner, 1, 0, 0);
    if (!QMetaObject::invokeMethod(window, "showViewerSeite", Qt::DirectConnection, Q_ARG(Identifikator*, page),
                                   Q_ARG(int, PrintListViewer), Q_ARG(int, 0)))
        delete page;
    if (vnFormularPreview* preview = findFormularPreview(QStringLiteral("vnFormularPreview"))) {
        preview->setWindowTitle(title);
        preview->setProperty("allowSavePDF", true);
        preview->setProperty("isPrintPreview", false);
    }
}

} // namespace KVO
