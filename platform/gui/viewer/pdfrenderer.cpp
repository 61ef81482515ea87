#include "gui/viewer/pdfrenderer.h"

#include "base/log/vnlog.h"
#include "gui/util/programmodule.h"

PdfRenderer* vn_pdfRenderer()
{
    static PdfRenderer* const renderer = [] {
        const ProgramModule module = ProgramModule::loadFrom(QStringLiteral(FENU_PDF_MODULE_FILE), ProgramModule::folders());
        auto* loaded = qobject_cast<PdfRenderer*>(module.instance);
        if (!loaded)
            vn_logWarning(QStringLiteral("Anzeige von PDF-Dokumenten nicht verfügbar: %1").arg(module.problem));
        return loaded;
    }();
    return renderer;
}
