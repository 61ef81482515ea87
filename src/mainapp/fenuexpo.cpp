#include "mainapp/fenuexpo.h"

#include "mainapp/fenu.h"

#include "base/log/vnlog.h"
#include "core/files/vnfilepaths.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "gui/links/runfile.h"
#include "gui/style/vnicons.h"
#include "gui/widgets/vnprogressdialog.h"
#include "kvoservices/message/message.h"
#include "ztools/inc/export/gdp/gdpduexportrun.h"
#include "ztools/inc/export/gdp/gdpduexportselection.h"
#include "ztools/inc/export/gdp/gdpdutablefile.h"
#include "ztools/inc/export/gdp/gdpduwizzard.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessage.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString iniKeyOf(int exportType)
{
    return exportType == GdpduExportCommand::Buchhaltung ? QStringLiteral("LastGDPDir") : QStringLiteral("LastFABUGDPDir");
}

void showSuccess(vnFhoMainWindow& window, const QString& folder)
{
    const QString shown = QDir::toNativeSeparators(folder);
    const QString text = QStringLiteral("<p>Ihre Daten wurden erfolgreich exportiert.</p>")
                         + QStringLiteral("<p><b>Verzeichnis: </b>%1</p>").arg(vn_getMaskedPath(shown).toHtmlEscaped())
                         + QStringLiteral("<p><b>Hinweis:</b><br>")
                         + QStringLiteral("Die Daten sind für die Verarbeitung durch die Programme der Finanzverwaltung "
                                          "aufgearbeitet und gespeichert worden. $TR(Der_PROGNAME) kann die exportierten "
                                          "Dateien nicht wieder einlesen.</p>");
    const int chosen = KvoServices::runSelectionMessage<int>(
        &window, QStringLiteral("Daten exportiert"), text,
        {KVO::SelectionMessageButton<int>(0, kvo_getPixmap(QStringLiteral("ICON_ORDNER"), 24, 0),
                                          QStringLiteral("Verzeichnis öffnen"), QString())},
        KVO::DialogButton::Ok, QString());
    if (chosen == 0)
        runFile(folder, 0, QString());
}

} // namespace

void GdpduExportCommand::run(int exportType)
{
    if (exportType != Buchhaltung && exportType != Fahrtenbuch) {
        kvo_logAssert("mainapp/fenuexpo", __LINE__, QStringLiteral("false Unbekannter ExportType"));
        return;
    }
    const QString key = iniKeyOf(exportType);
    QString directory = FenuIni().getString(key);
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
        directory = GetGlobal()->getSaveDir();
    GdpduExportSelection selection;
    int kind = exportType == Buchhaltung ? GdpduExportSelection::Buchhaltung : GdpduExportSelection::Fahrtenbuch;
    if (GDPDUWizzardDialog::start(&m_window, &selection, &kind, directory) != GDPDUWizzardDialog::Finished)
        return;

    vnProgressDialog dialog(&m_window);
    dialog.setWindowTitle(QStringLiteral("Datenexport"));
    dialog.setLabelText(QStringLiteral("Die Daten werden exportiert …"));
    dialog.setCancelButtonText(QStringLiteral("Abbrechen"));
    dialog.setRange(0, 0);
    dialog.show();
    GdpduProgress progress(&dialog);
    const int written = runGdpduExport(selection, progress);
    dialog.close();
    if (progress.cancelled()) {
        KvoServices::Message::message(&m_window, QStringLiteral("Datenexport"),
                                      QStringLiteral("Der Export wurde abgebrochen. Es wurden keine Dateien geändert."));
        return;
    }
    if (progress.failed()) {
        // Unchanged unless the switch of the folders could not be undone;
        // the error then says what lies where.
        const QString text = progress.filesChanged()
                                 ? QStringLiteral("Der Export ist fehlgeschlagen.\n%1")
                                 : QStringLiteral("Der Export ist fehlgeschlagen. Es wurden keine Dateien geändert.\n%1");
        KvoServices::Message::message(&m_window, QStringLiteral("Datenexport"),
                                      KvoServices::MessageText(text).arg(progress.error()));
        return;
    }
    if (written < 1) {
        KvoServices::Message::message(nullptr, QStringLiteral("Datenexport"), QStringLiteral("Sie haben keine Dateien erzeugt."));
        return;
    }
    FenuIni().writeString(key, selection.targetDir);
    showSuccess(m_window, selection.exportFolder());
}
