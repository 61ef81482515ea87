#include "modefixture.h"

#include "casefilefixture.h"
#include "fenutest.h"
#include "programapplication.h"
#include "recordingwindow.h"

#include "base/dirs/directories.h"
#include "core/case/projektindex.h"
#include "core/project/programmode.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "core/crypto/passworddigest.h"
#include "core/global/mandantglobal.h"
#include "mainapp/fenufunc.h"
#include "mainapp/vers.h"
#include "mandverw/mvmsg.h"


namespace ModeFixture {

namespace {

// The application's own globals join the reset of every global.
void resetApplicationGlobals()
{
    vn_setDependentProgramsCheck(nullptr);
    vn_mvResetLink();
    GetMandantGlobal(-1);
}

const bool registered = (FenuTest::addResetStep(resetApplicationGlobals), true);

} // namespace

void startWith(const QStringList& arguments)
{
    FenuTest::removeSettingsFiles();
    FenuTest::startWith(arguments);
    setUpProgramMode();
    DeleteSteuerPtr(ProjektIndex::activeIndex());
    vn_neuesProjekt(ProjektIndex::activeIndex());
}

void startWithLogbookCase()
{
    startWith();
    KVO::Project::setAvailibleModi(PROGRAM_MODE::EST | PROGRAM_MODE::FAHRTENBUCH);
    KVO::Project::setCurrentModi(PROGRAM_MODE::FAHRTENBUCH);
    vn_neuesProjekt(ProjektIndex::activeIndex())->setProgramMode(PROGRAM_MODE::FAHRTENBUCH);
}

std::unique_ptr<FenuTest::RecordingWindow> startProgramWindow(const QStringList& arguments, uint mode,
                                                              const QByteArray& installDir, QSize size)
{
    qputenv(KVO_ApplicationDirectories::installVariable(), installDir);
    startWith(arguments);
    ProgramTestApplication::instance()->initAllLocal();
    KVO::Project::setCurrentModi(mode);
    auto window = std::make_unique<FenuTest::RecordingWindow>(FenuTest::RecordingWindow::RunsAsTheProgram);
    vnCommonApplication::setMainWidget(window.get());
    if (size.isValid())
        window->resize(size);
    window->show();
    window->doAfterShowMainWindow();
    return window;
}

void cleanUp()
{
    FenuTest::resetGlobalState();
}

void writeCase(const QString& path, quint32 mode, const QString& password)
{
    CaseFileFixture::CaseContents contents;
    contents.mode = mode;
    if (!password.isEmpty())
        contents.digest = PasswordDigest::makeDigest(password);
    CaseFileFixture::writeCase(path, contents);
}

Steuer* activeCase()
{
    return GetSteuerPtr(ProjektIndex::activeIndex());
}

} // namespace ModeFixture
