#include "modefixture.h"

#include "casefilefixture.h"
#include "fenutest.h"

#include "core/case/projektindex.h"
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
