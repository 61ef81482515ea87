#include "mainapp/fenuioeu.h"

#include "base/log/vnlog.h"
#include "core/case/casehandover.h"
#include "core/case/hortelprojectinfo.h"
#include "core/case/steuer.h"
#include "core/files/vnfilepaths.h"
#include "core/global/globalinst.h"
#include "core/ini/fenuini.h"
#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/vnfiledialog.h"
#include "gui/message/vnmessagebox.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"
#include "kvoservices/cursor/nowaitcursor.h"
#include "kvoservices/cursor/waitcursor.h"
#include "mainapp/fenu.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char* const kSource = "mainapp/fenuioeu";
const QString kLastImportedProject = QStringLiteral("LastImportedProject");
const QString kMasterRecord = QStringLiteral("Kont_[M]\\Stamm001_[0]");
const QString kTaxOfficeRecord = QStringLiteral("Kont_[M]\\Ad0031_[0]");
// The file filter of the program's own VAT and trade-tax files.
constexpr int kOwnTaxFilesFilter = 35;

struct Ending
{
    const char* suffix;
    OwnTaxFile file;
};
const Ending kEndings[] = {
    {".umsatz2016", {0, PROGRAM_MODE::UST, 1}},
    {".umsatz2017", {0, PROGRAM_MODE::UST, 0}},
    {".gewerbe2016", {1, PROGRAM_MODE::GEWST, 1}},
    {".gewerbe2017", {1, PROGRAM_MODE::GEWST, 0}},
};

// The business's master data of the VAT and trade-tax returns.
const QString kBusinessRecord = QStringLiteral("Kont_[M]\\Stamm001_");

// Makes a master record of the loaded case the profit's: the values of the
// source record that the profit's record has (by name), taken over.
void takeOverMasterRecord(Steuer* steuer, const QString& from, const QString& to)
{
    DatenBase* target = steuer->GetDB(to, true, true, false, false);
    if (!target)
        return;
    const DatenBase* source = from == to ? nullptr : steuer->GetDB(from);
    const RecordDef* fields = FormCatalog::instance().record(to);
    if (source && fields) {
        for (const FieldDef& field : fields->fields) {
            const DatenTyp value = source->getValue(field.name);
            if (!field.derived && !value.toQString().isEmpty() && target->getValue(field.name).toQString().isEmpty())
                target->setValue(field.name, value);
        }
    }
    target->setEditingStatus(DatenBase::TakenOver, 0);
}

} // namespace

OwnTaxFile ownTaxFileOf(const QString& fileName)
{
    for (const Ending& ending : kEndings) {
        if (fileName.endsWith(QLatin1String(ending.suffix), Qt::CaseInsensitive))
            return ending.file;
    }
    return OwnTaxFile();
}

int OwnFileTakeover::run(vnCommandEvt* evt)
{
    if (KVO::Project::isModiActive(PROGRAM_MODE::GEWST | PROGRAM_MODE::UST))
        return m_window.startDueFromFile(evt);
    if (evt && evt->id() == CommandId::NewCaseWithTakeover)
        // The accounts are read anew from the case on every use: nothing to
        // correct after the load.
        return m_window.startDueFromFile(evt);
    if (m_window.checkPlanspielModus(false))
        return 1;
    const vnProjectMainWindow::Popups popups = m_window.fOpenClosePopups(0, 0);
    KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);

    QString path = CaseHandOver::take();
    if (path.isEmpty())
        path = chooseFile();
    if (path.isEmpty()) {
        m_window.finishDueCommand(evt);
        m_window.showPopups(popups);
        emit m_window.dueFileDlgCancled();
        return 1;
    }
    const QFileInfo file(path);
    if (!file.isFile()) {
        kvoMessageError(&m_window,
                        KvoServices::MessageText(QStringLiteral("Die angegebene Datei existiert nicht oder der Dateiname "
                                                                "enthält ungültige Zeichen.\n Bitte überprüfen Sie den "
                                                                "Dateipfad oder benennen die Datei um.")),
                        false, QStringLiteral("Fehler"));
    } else if (!file.isReadable()) {
        kvoMessageError(&m_window,
                        KvoServices::MessageText(QStringLiteral("Die angegebene Datei wird bereits bearbeitet und kann "
                                                                "nicht gelesen werden.")),
                        false, QStringLiteral("Fehler"));
    } else {
        openAsCase(path);
    }
    m_window.refreshAfterProjectChange(true);
    m_window.showPopups(popups);
    GetGlobal()->ClearRebuildGUI();
    m_window.MenuLastProject_AfterLadenDB(1);
    return 1;
}

QString OwnFileTakeover::chooseFile()
{
    KVO::filterList filter = vnCommonApplication::getFileOpenTypes(2);
    filter.erzeugeSummenElement(KVO::fileFilter::getFilter(kOwnTaxFilesFilter, 0), true);
    vn_makeHomeDirCurrentDir();
    kvo_logAssert(kSource, 97, QStringLiteral("Datenübernahme aus eigener Datei: Dateiauswahl ist ungetestet"));

    const FenuIni ini;
    QString start = ini.getString(kLastImportedProject);
    if (start.isEmpty() && ini.existsLastYear()
        && vnOptionsGlobal::getOption(QStringLiteral("SaveDir"), QStringLiteral("Vorjahr")))
        start = vnOptionsGlobal::getOptionData(QStringLiteral("SaveDir"), QStringLiteral("Vorjahr")).toQString()
                + QDir::separator();
    const QString native = QDir::toNativeSeparators(start);
    if (!native.contains(QDir::separator()) || !QFileInfo::exists(start))
        start = QDir::toNativeSeparators(m_window.getFName());
    else
        start = native;
    if (start.contains(QDir::separator()))
        start = start.left(start.lastIndexOf(QDir::separator()));
    return vnFileDialog::getOpenFileName(&m_window, QStringLiteral("Datei zur Datenübernahme auswählen"), start,
                                         filter.getFilter());
}

void OwnFileTakeover::openAsCase(const QString& path)
{
    std::unique_ptr<KvoServices::WaitCursor> wait(new KvoServices::WaitCursor);
    const std::optional<CasePassage> passage = m_window.passCaseGate();
    if (!passage)
        return;
    const OwnTaxFile own = ownTaxFileOf(path);
    KVO::Project::setCurrentModi(own.mode);
    const QString previousName = m_window.getFName();
    m_window.setFName(QString());
    int result = 0;
    {
        HortelProjectInfoInfoCollection infos;
        result = m_window.loadProjectDB(*passage, path, ProjektIndex::activeIndex().slot(), own.importMode, &infos, 0);
    }
    {
        const KvoServices::NoWaitCursor noWait;
        result = m_window.showIoError(result, path);
    }
    if (result < 0) {
        // The open case stays, and so does its name.
        m_window.setFName(previousName);
        KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
        return;
    }
    FenuIni().writeString(kLastImportedProject, path);
    if (m_window.checkCasePassword(*passage, 2) == 0) {
        m_window.updateLastProject(QString());
        return;
    }
    // The loaded parts stay in the case across the mode switch; the master
    // records become the profit's.
    if (Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex()); steuer && own.kind != 2) {
        takeOverMasterRecord(steuer, kBusinessRecord, kMasterRecord);
        takeOverMasterRecord(steuer, kTaxOfficeRecord, kTaxOfficeRecord);
    }
    KVO::Project::setCurrentModi(PROGRAM_MODE::EUE);
}
