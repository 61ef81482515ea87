/*
 * Runs two wizards, for the logbook import and the duty roster, each to its end within the call.
 * Both launchers first empty window stack 1, then have the dialog factory build a data object for
 * the wizard and release it while the wizard still exists. Only the logbook launcher acts on the
 * result: a completed run starts the import and shows its message.
 */
#include "mainapp/programimports/launchers.h"

#include "mainapp/programimports/dutyroster.h"

#include "core/options/vnoptionsglobal.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/cursor/waitcursor.h"
#include "services/logbook/fabuxmlimportassi.h"

int launchFabuXmlImport(QWidget* parent)
{
    GetFensterStack(1)->KillAll();
    int result = 0;
    {
        FabuXmlImportAssi wizard(parent, QStringLiteral("Import aus einem mobilen Fahrtenbuch"));
        // The data object lives as long as the wizard; released before it goes.
        DatenBase* data = vnDialogFactory::buildDatenBasePtr(&wizard, FabuXmlImportAssi_::className());
        wizard.setDatenBase(data);
        wizard.setProgressVisible(true);
        wizard.appendPage(new FabuXmlImportEinleitungPage);
        wizard.appendPage(new FabuXmlImportDateiwahlPage);
        wizard.appendPage(new FabuXmlImportFahrzeugePage);
        wizard.appendPage(new FabuXmlImportFahrerPage);
        wizard.appendPage(new FabuXmlImportKonfliktePage);
        // With this option the wizard has seven pages, without it six; the summary stays last
        // either way.
        if (vnOptionsGlobal::isComponent(QStringLiteral("COMPONENTSDB_OPTION_COMP_FABU_KOSTEN")))
            wizard.appendPage(new FabuXmlImportBelegePage);
        wizard.appendPage(new FabuXmlImportZusammenfassungPage);
        result = wizard.showWizzard(FabuXmlImportAssi::kShowState);
        // A null data object or one of another type gives null here, and the import is then
        // skipped.
        auto* own = dynamic_cast<FabuXmlImportAssi_*>(data);
        if (result == FabuXmlImportAssi::kCompleted && own) {
            QString message;
            {
                // The inner block takes the wait cursor away before the message box opens.
                KvoServices::WaitCursor wait;
                own->import(message);
            }
            kvoMessageHinweis(parent, KvoServices::MessageText(QStringLiteral("%1")).arg(message), false,
                              QStringLiteral("Hinweis"));
        }
        if (data)
            data->release();
    }
    // Queued, so the dialog opens from the event loop after the wizard is gone, whatever its
    // result. The slot is found by name at run time; the compiler notices no renaming.
    QMetaObject::invokeMethod(vnCommonApplication::appMainWidget(false), "openDialog", Qt::QueuedConnection,
                              Q_ARG(QString, QStringLiteral("DEFAULTDLG")));
    return result;
}

// The result of the wizard is not looked at, and no import call follows it here.
void launchMyRosterAssi(QWidget* parent)
{
    GetFensterStack(1)->KillAll();
    MyRosterAssi wizard(parent);
    // The data object lives as long as the wizard; released before it goes.
    DatenBase* data = vnDialogFactory::buildDatenBasePtr(&wizard, MyRosterAssi_::className());
    wizard.setDatenBase(data);
    wizard.appendPage(new MyRosterPage);
    wizard.showWizzard(MyRosterAssi::kShowState);
    if (data)
        data->release();
}
