#include "mainapp/fenuguiupdate.h"

#include "base/log/vnlog.h"
#include "base/perf/scopeperformancechecker.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"
#include "core/errors/vnerrorexception.h"
#include "core/global/globalinst.h"
#include "core/global/mandantglobal.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/mainwindow/vnupdateguievent.h"
#include "imports/plh/vnplhimport.h"
#include "mainapp/fenu.h"
#include "mandverw/mvdlg.h"
#include "mandverw/mvdlgdb.h"
#include "mandverw/mvmsg.h"
#include "kvoservices/update/scopedupdateblocker.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagetext.h"

#include <QApplication>
#include <QDialog>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Developer test flag that adds the check of loaded modules to a rebuild.
const quint32 moduleCheckFlag = 4;
// The product year the master-data comparison is made for.
const int productYear = 2018;

const QString personRecord = QStringLiteral("Aa_[M]\\Aa0001_");
const QString personClientNumber = QStringLiteral("aa1_Mandantennummer");
const QString accountsMasterRecord = QStringLiteral("Kont_[M]\\Stamm001_[0]");
const QString accountsClientNumber = QStringLiteral("st1_Mandantennummer");

} // namespace

bool GuiUpdateEvents::handle(QEvent* event)
{
    if (event->type() == vnCheckGuiAfterCloseEvent::EventType) {
        const auto* closed = static_cast<vnCheckGuiAfterCloseEvent*>(event);
        m_window.afterDialogClosed(closed->childId(), closed->windowMode(), closed->flag());
        return true;
    }
    if (event->type() != vnUpdateGuiEvent::EventType)
        return false;
    const unsigned long flags = static_cast<vnUpdateGuiEvent*>(event)->getFlags();
    if (flags < kPersonalDataChanged)
        rebuild((flags & 1) != 0);
    else if (flags & kPersonalDataChanged)
        personalDataChanged();
    else if (flags & kCheckGuiAfterClose)
        m_window.checkGuiAfterClose(nullptr);
    else if (flags & kOpenDefaultDialog)
        m_window.openDialog(QStringLiteral("DEFAULTDLG"));
    else if (flags & kUpdatePersonalData)
        updatePersonalData();
    else if (flags & kClientNumber)
        takeOverClientNumber();
    return true;
}

void GuiUpdateEvents::rebuild(bool selectDefaultViewer)
{
    GlobalInst* global = GetGlobal();
    if (!global->rebuildGUI())
        return;
    KvoPlatformApi::ScopePerformanceChecker performance(QStringLiteral("VN_UPDATEGUIEVENT"), 2, vn_getLogFile());
    const KvoServices::ScopedUpdateBlocker blocker;
    global->ClearRebuildGUI();
    performance.snapshot(QStringLiteral("ClearRebuildGUI"));
    m_window.buildMenu();
    performance.snapshot(QStringLiteral("buildMenu"));
    m_window.selectDefaultViewer(selectDefaultViewer);
    performance.snapshot(selectDefaultViewer ? QStringLiteral("rebuildDesktop(true)")
                                             : QStringLiteral("rebuildDesktop"));
    m_window.refreshAfterRebuild();
    performance.snapshot(QStringLiteral("AllgemeineAngabensindvoll"));
    vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    if (vnCentralWidget* central = factory ? factory->getCentralWidget(false) : nullptr) {
        central->updateCentralWidget();
        performance.snapshot(QStringLiteral("updateCentralWidget"));
    }
    m_window.setMainCaption();
    performance.snapshot(QStringLiteral("setMainCaption"));
    m_window.updateLastProject(QString());
    performance.snapshot(QStringLiteral("updateLastProject"));
    if (vn_getTestFlags() & moduleCheckFlag) {
        m_window.checkDelayLoadDlls();
        performance.snapshot(QStringLiteral("checkDelayLoadDlls"));
    }
    global->ClearRebuildGUI();
    performance.snapshot(QStringLiteral("ClearRebuildGUI2"));
}

void GuiUpdateEvents::personalDataChanged()
{
    // The event comes back once the modal dialog is gone (the slot posts it).
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        QObject::connect(dialog, SIGNAL(destroyed()), &m_window, SLOT(resendCallPersDatenUpdateGuiEvent()),
                         Qt::UniqueConnection);
        return;
    }
    // No dialog in the way: the update runs now and the client text follows.
    updatePersonalData();
    vnPlhImport* connector = vnPlhImport::instance();
    if (connector->isConnected())
        emit m_window.signal_setMandantText(connector->getMandantInfo(0));
}

void GuiUpdateEvents::updatePersonalData()
{
    vnPlhImport* connector = vnPlhImport::instance();
    if (!connector->isConnected())
        return;
    try {
        connector->UpdatePersData(0, 2);
    } catch (const vnErrorException& error) {
        vn_showConnectorError(error);
        if (error.errorCode() == kConnectorFatalError)
            vn_quitApplication();
    }
}

void GuiUpdateEvents::takeOverClientNumber()
{
    const int number = vn_mvGetMandantNr();
    if (number == 0)
        return;
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    DatenBase* person = steuer ? steuer->GetDB(personRecord) : nullptr;
    DatenBase* master = steuer ? steuer->GetDB(accountsMasterRecord) : nullptr;
    if (person || master) {
        // A fresh client state: the link may name another case or folder
        // since the last update.
        GetMandantGlobal(-1);
        vn_mvConnectMandantDb();
        MandantGlobal* client = GetMandantGlobal(1);
        if (QSqlDatabase* connection = client->isConnected() ? client->GetDBConnectMandant_Ptr() : nullptr) {
            QSqlQuery query(*connection);
            query.prepare(QStringLiteral("SELECT aa1_Mandantennummer FROM PersData WHERE MandantNr = ?"));
            query.addBindValue(number);
            if (query.exec() && query.next()) {
                const DatenTyp clientNumber(query.value(0).toString());
                if (person)
                    person->setValue(personClientNumber, clientNumber);
                if (master)
                    master->setValue(accountsClientNumber, clientNumber);
            } else if (query.lastError().isValid()) {
                vn_logWarning(QStringLiteral("PersData: %1").arg(query.lastError().text()));
            }
        }
    }
    int year = productYear;
    if (vn_mvShowImportDialog(&m_window, 1, int(KVO::Project::getCurrentModi()), &year) != 0)
        m_window.refreshAfterProjectChange(1);
}

void vn_showConnectorError(const vnErrorException& error)
{
    // The connector's text is shown as written.
    KvoServices::Message::message(
        nullptr, QStringLiteral("Fehler"),
        KvoServices::MessageText(QStringLiteral("Der Datenaustausch mit PLH konnte nicht durchgeführt werden "
                                                "aufgrund folgenden Fehlers:\n%1"))
            .arg(error.text()));
}
