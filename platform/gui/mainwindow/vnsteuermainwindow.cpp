#include "gui/mainwindow/vnsteuermainwindow.h"

#include "gui/factory/vndialogfactory.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/navigation/vnnavibasenode.h"

#include "accounts/konten/kontoglobal.h"
#include "core/case/casefileerror.h"
#include "core/case/casestore.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/steuer.h"
#include "gui/application/vncommonapplication.h"
#include "gui/application/vntestrun.h"
#include "gui/dialogs/vnpassword.h"
#include "kvoservices/cursor/waitcursor.h"
#include "ztools/zapp/zapph/vncommandid.h"
#include "ztools/zapp/zapph/vnevent.h"

#include <QFileInfo>

vnSteuerMainWindow::vnSteuerMainWindow(QWidget* parent, Qt::WindowFlags flags)
    : vnProjectMainWindow(parent, flags)
{
}

int vnSteuerMainWindow::LoadProject(const CasePassage& passage, const QString& path, int, bool)
{
    if (path.isEmpty() || !checkLoadAllowed(path) || !checkIfDifferentFile(path))
        return 0;
    return loadCaseFileByPath(passage, path) ? 1 : 0;
}

int vnSteuerMainWindow::runRegressionTests(QStringList& cases, vnCommonMainWindow*, FenuIni*,
                                           HortelParameter* parameters)
{
    if (!parameters)
        return 1;
    cases = vnTestRun::caseList(*parameters);
    if (cases.isEmpty())
        return 1;
    return vnCommonApplication::openCaseFileArgument(this, QFileInfo(cases.first()).absoluteFilePath()) ? 1 : 0;
}

int vnSteuerMainWindow::runAutoTest(HortelParameter*)
{
    return 0;
}

bool vnSteuerMainWindow::openProjectByPath(const QString& path)
{
    return loadCheckedFile(path);
}

int vnSteuerMainWindow::fOpenNormal(vnCommandEvt*, int, ProjektIndex, int, const QString&)
{
    QString path = getFName();
    if (!fOpenForm(path, 1))
        return 1;
    return loadCheckedFile(path) ? 1 : 0;
}

bool vnSteuerMainWindow::loadCheckedFile(const QString& path)
{
    if (path.isEmpty() || !checkLoadAllowed(path) || !checkIfDifferentFile(path))
        return false;
    const std::optional<CasePassage> passage = passCaseGate();
    return passage && LoadProject(*passage, path, 0, false) == 1;
}

int vnSteuerMainWindow::testDVersionTooNew(int error, const HortelProjectInfo& info, quint32, bool)
{
    if (error != CaseFileNewerVersion)
        return error;
    // Read into a slot of its own, which goes again: the open case is not touched.
    const ProjektIndex scratch = vn_getNextFreeSteuerPtrIndex();
    const int result = vn_ladenDB(info.path(), scratch, 0, nullptr, 0);
    DeleteSteuerPtr(scratch);
    return result == CaseFileOk || result == CaseFileNewerVersion ? CaseFileOk : result;
}

int vnSteuerMainWindow::openFile(vnCommandEvt*, ProjektIndex slot, int, const QString& name)
{
    QString path = name;
    if (!slot.isValid() || slot == ProjektIndex::activeIndex() || !fOpenForm(path, 1))
        return 0;
    int result = 0;
    {
        const KvoServices::WaitCursor wait;
        result = ladenDB(path, slot.slot(), 0, nullptr, 0);
    }
    if (showIoError(result, path) < 0) {
        DeleteSteuerPtr(slot);
        return 0;
    }
    const int password = askPassword(this, path, slot);
    if (password != PasswordAccepted && password != PasswordNotNeeded) {
        DeleteSteuerPtr(slot);
        return 0;
    }
    return 1;
}

int vnSteuerMainWindow::ladenDB(const QString& path, int slot, int importMode, HortelProjectInfoInfoCollection* infos,
                                int flags)
{
    return vn_ladenDB(path, ProjektIndex(slot), importMode, infos, flags);
}

CaseFileResult vnSteuerMainWindow::sichernDB(const QString& path, int slot, const CaseStore::WriteRunner& runs)
{
    return CaseStore::saveCase(path, ProjektIndex(slot), CaseStore::Existing::Replace, runs);
}

bool vnSteuerMainWindow::handlesCommand(unsigned short id)
{
    return id == CommandId::AccountsForms || id == CommandId::LoadCaseFile;
}

int vnSteuerMainWindow::command(vnCommandEvt* evt)
{
    if (evt->id() == CommandId::AccountsForms) {
        kontenFormulare();
        return 1;
    }
    if (evt->id() == CommandId::LoadCaseFile && evt->hasStringValue()) {
        loadCheckedFile(evt->stringValue());
        return 1;
    }
    return vnProjectMainWindow::command(evt);
}

void vnSteuerMainWindow::kontenFormulare()
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    if (!steuer)
        return;
    const int taken = steuer->Kont()->UebernahmeUstGst(CommandId::TakeOverIntoProfitForm, 1, false);
    if (taken < 0)
        return;
    if (vnMainWidgetFactory* work = vnMainWidgetFactory::getMainWidgetFactory())
        work->openDialogByDlgPath(QStringLiteral("KONT_EUER[M]\\EUR0001"));
}

bool vnSteuerMainWindow::isRootDialogAllowed() const
{
    return isCaseOpen();
}

bool vnSteuerMainWindow::openRootDialogByFactory(const vnNaviBaseNode* node)
{
    if (!node || !isRootDialogAllowed())
        return false;
    return vnDialogFactory::getDialogFactory()->buildDialogFromNode(this, node, node->getId()) != nullptr;
}
