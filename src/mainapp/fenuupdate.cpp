// The main window's part of the update check: which information files
// belong to this edition, and the bookkeeping after a check and after an
// update (ini keys of the ELSTER module's age, options of the last check).
#include "core/data/datentyp.h"
#include "core/options/vnoption.h"
#include "mainapp/fenu.h"

#include "base/log/vnlog.h"
#include "core/global/fileversioninfo.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/programvariant.h"
#include "elster/checks/kvoelsterversion.h"

#include <QDir>
#include <QFile>

namespace {

// Option keys, all kept in the private section where a section is given; afterUpdate reads the
// server version first and clears it last.
const QLatin1String lastCheckOption("LastupdatecheckProgram");
const QLatin1String serverVersionOption("UpdateServerVersionProgramm");
const QLatin1String quietCheckOption("InetUpdateQuietAutoCheck");

bool isProg(const char* pattern)
{
    return vnOptionsGlobal::isProg(QLatin1String(pattern));
}

// The code of the program's information file, by program kind and edition.
QString updateCode()
{
    // Only kind 17 is split further by edition; the other kinds map straight to a code. Kind 4,
    // for example, gives "fyt", which fillUpdateInfo turns into "fyt18.inf".
    switch (program_is()) {
    case 1:
        return QStringLiteral("fabu");
    case 2:
    case 4:
        return QStringLiteral("fyt");
    case 6:
    case 18:
        return QStringLiteral("eur");
    case 17:
        if (isProg("NV_STD_MIRKOVALENTA"))
            return QStringLiteral("miva");
        if (isProg("NV_FABU_MIRKOVALENTA"))
            return QStringLiteral("nvfabu");
        if (isProg("NV_STD_PALUNDRIKOS"))
            return QStringLiteral("nvpalundrikos");
        if (isProg("NV_STD_OMRA") || isProg("NV_STD_DISCOUNTER") || isProg("NV_STD_VERLAG"))
            return QStringLiteral("tand");
        // Reached by an edition of kind 17 that matches none of the patterns above.
        return QStringLiteral("nuv");
    default:
        return QStringLiteral("update");
    }
}

int elsterAge()
{
    return elsterModuleAgeDays(getElsterVersionString(), QDate::currentDate());
}

// The package of the running build: "<home>Updates/s<build>.cab" ("h" in
// the house-management variant, which this program is not).
QString runningBuildPackage(const FileVersionInfo& version)
{
    // Fixed to false, so the letter is "s": build 2345 gives "s2345.cab". The folder name is
    // appended directly to the home directory, which therefore has to end with a separator.
    const bool programIsHausverw = false;
    return GetGlobal()->GethomeDir() + QStringLiteral("Updates") + QDir::separator()
           + (programIsHausverw ? QLatin1Char('h') : QLatin1Char('s'))
           + QString::number(version.getFileBuildVersion()) + QStringLiteral(".cab");
}

} // namespace

int vnFhoMainWindow::fillUpdateInfo(QList<vnUpdateInfo>& list, int mask)
{
    // The base fills the list first; the code below only completes its entries. Without a positive
    // mask the base's result goes back unchanged.
    const int result = vnSteuerMainWindow::fillUpdateInfo(list, mask);
    if (mask <= 0)
        return result;
    if (result > 0) {
        const QString code = updateCode();
        for (vnUpdateInfo& entry : list) {
            // Entries outside the mask keep what the base put into them, but still count in the
            // size returned below.
            if (!vnUpdateInfo::inMask(entry.kind, mask))
                continue;
            if (entry.kind == vnUpdateInfo::Program) {
                entry.infoFile = code + QStringLiteral("18.inf");
            } else if (entry.kind == vnUpdateInfo::ElsterModule) {
                entry.infoFile = QStringLiteral("elster.inf");
                entry.running = getElsterVersion();
            } else {
                // An unexpected kind is only logged; its entry stays in the list and the loop goes
                // on.
                kvo_logAssert("mainapp/fenuupdate", __LINE__,
                              QStringLiteral("vnFhoMainWindow::fillUpdateInfo: Nicht unterstütztes Update in update.cfg!?"));
            }
        }
    }
    return list.size();
}

void vnFhoMainWindow::afterUpdate(int kind)
{
    // Kind 0 belongs to the base alone and kind 1 to the code below, which does not call the base;
    // other kinds change nothing.
    if (kind == 0) {
        vnSteuerMainWindow::afterUpdate(0);
        return;
    }
    if (kind != 1)
        return;
    // Written together when ini ends.
    FenuIni ini;
    ini.writeInt(QStringLiteral("MUCZAE"), 0, false);
    ini.writeInt(QStringLiteral("MUCDELTA"), elsterAge(), false);
    const bool fromInternet = ini.getString(QStringLiteral("UpdateModus"), QStringLiteral("Datei")) == QLatin1String("Internet");
    // A missing UpdateModus reads as "Datei", so the module's version is stored only after an
    // update from the internet, and 0 otherwise.
    ini.writeInt(QStringLiteral("MUCEV"), fromInternet ? getElsterVersion() : 0, false);

    const QString seen = vnOptionsGlobal::getOptionData(serverVersionOption, OptionSection::Private).toQString();
    const FileVersionInfo* version = GetGlobal()->exeFileVersionData();
    // Nothing more to settle when the stored server version is the one now running, or when the
    // program file has no version data; the options then stay as they are.
    if (!version || version->getVersionInfo() == seen)
        return;
    if (QFile::exists(runningBuildPackage(*version))) {
        vnOptionsGlobal::updateOptionData(DatenTyp(QDate::currentDate()), lastCheckOption, OptionSection::Private);
    } else {
        // Without the package of the running build the date of the last check is replaced by a
        // null date, and the quiet check's option is marked as not to be asked again, if it
        // exists.
        vnOptionsGlobal::updateOptionData(DatenTyp(QDate()), lastCheckOption, OptionSection::Private);
        if (vnOption* quiet = vnOptionsGlobal::getOption(quietCheckOption)) {
            quiet->setDontAskAgain(true);
            quiet->write();
            vnOptionsGlobal::updateList(quiet, false);
        }
    }
    // Both branches lead here, so the stored server version is cleared whether or not the package
    // was found.
    vnOptionsGlobal::updateOptionData(DatenTyp(QString()), serverVersionOption, OptionSection::Private);
}

int vnFhoMainWindow::afterUpdateCheck(vnUpdateInfo* entry)
{
    // Returns 0 without touching the ini file or calling the base, unless a program entry was
    // really checked.
    if (!entry || entry->kind != vnUpdateInfo::Program || !entry->checked)
        return 0;
    FenuIni ini;
    // With no newer version both keys are renewed. With a newer one, a quiet check renews only the
    // age and leaves the counter key alone; a check that was not quiet changes neither.
    if (!entry->newerInstalled) {
        ini.writeInt(QStringLiteral("MUCDELTA"), elsterAge(), true);
        ini.writeInt(QStringLiteral("MUCZAE"), 0, true);
    } else if (entry->quiet) {
        ini.writeInt(QStringLiteral("MUCDELTA"), elsterAge(), true);
    }
    vnSteuerMainWindow::afterUpdateCheck(entry);
    return 1;
}
