#pragma once

// Helpers of the tests of the main window's life cycle and mode selection.

#include "accounts/booking/bookingfactory.h"
#include "core/case/casefileerror.h"
#include "core/case/casepassword.h"
#include "core/case/casestore.h"
#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/crypto/passworddigest.h"
#include "core/global/coreglobals.h"
#include "core/ini/fenuini.h"
#include "core/options/optionstore.h"
#include "core/params/hortelparameter.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/navigation/vnnavitree.h"
#include "imports/plh/vnplhimport.h"
#include "mainapp/fenu.h"
#include "mainapp/vers.h"
#include "mandverw/mvdependentprograms.h"

#include <QFile>
#include <QtTest>

namespace ModeFixture {

// A fresh run with the start parameters: no option or ini file, the edition
// set up, an empty case in the active slot.
inline void startWith(const QStringList& arguments)
{
    QFile::remove(KvoPlatformApi::OptionStore::defaultPath());
    QFile::remove(FenuIni::getDefaultIniPath());
    KvoPlatformApi::resetCoreGlobals();
    HortelParameter::init(QStringList{QStringLiteral("fenu")} + arguments);
    setUpProgramMode();
    DeleteSteuerPtr(ProjektIndex::activeIndex());
    vn_neuesProjekt(ProjektIndex::activeIndex());
    KVO::BookingFactory::instance()->clear();
    vn_setNaviTree(nullptr);
    vn_setDependentProgramsCheck(nullptr);
    vnPlhImport::setInstance(nullptr);
}

inline void cleanUp()
{
    GetFensterStack(-1);
    vn_setNaviTree(nullptr);
    vn_setDependentProgramsCheck(nullptr);
    vnPlhImport::setInstance(nullptr);
}

// Writes a case file of the mode through the case store; with a password
// the file is protected by its digest.
inline void writeCase(const QString& path, quint32 mode, const QString& password = QString())
{
    const ProjektIndex work = vn_getNextFreeSteuerPtrIndex();
    Steuer* steuer = vn_neuesProjekt(work);
    steuer->setProgramMode(mode);
    if (!password.isEmpty()) {
        steuer->setProperty(CasePassword::kDigestProperty, DatenTyp(PasswordDigest::makeDigest(password)));
        steuer->setProperty(CasePassword::kProtectionProperty, DatenTyp(CasePassword::kProtectionOn));
    }
    QCOMPARE(CaseStore::save(path, work), int(CaseFileOk));
    DeleteSteuerPtr(work);
}

// The main window with its commands recorded instead of run (unless asked
// to run them) and a save with a chosen result.
class TestWindow : public vnFhoMainWindow
{
public:
    TestWindow() : vnFhoMainWindow(nullptr, {}) {}

    int command(vnCommandEvt* evt) override
    {
        commands.append(evt->id());
        return runCommands ? vnFhoMainWindow::command(evt) : 1;
    }

    int save(vnCommandEvt*, ProjektIndex, int, const QString&) override
    {
        ++saves;
        if (saveResult != 0)
            GetSteuerPtr(ProjektIndex::activeIndex())->ClearSichernNoetig();
        return saveResult;
    }

    // Delivers the commands posted so far.
    QList<int> postedCommands()
    {
        QCoreApplication::sendPostedEvents(this);
        return commands;
    }

    QList<int> commands;
    bool runCommands = false;
    int saveResult = 1;
    int saves = 0;
};

inline Steuer* activeCase()
{
    return GetSteuerPtr(ProjektIndex::activeIndex());
}

} // namespace ModeFixture
