#include "mainapp/fenutest/devbatchfilingtest.h"

#include "core/data/datentyp.h"
#include "mainapp/batchtakeoverrun.h"
#include "mainapp/fenu.h"
#include "mainapp/fenuiov1.h"
#include "mainapp/filingwizard/filingreturns.h"

#include "core/case/casefileerror.h"
#include "core/case/casestore.h"
#include "core/case/hortelprojectinfo.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/filing/kvoelsterstapeldata.h"
#include "elster/objection/kvoelstertaxcore.h"
#include "gui/application/filterlist.h"
#include "gui/application/vncommonapplication.h"
#include "gui/dialogs/vnpassword.h"
#include "gui/message/vnmessageex.h"
#include "gui/cloud/vnmainprogressbar.h"
#include "gui/util/guihelper.h"
#include "interview/personenlist.h"
#include "kvoservices/cursor/waitcursor.h"

#include <QDir>

namespace {

// The program modes whose case files the test takes, of this year: the
// income-tax, determination, VAT and trade-tax returns.
constexpr quint32 kFileModes = 0x189;
// The load flags of the test (not read by the store).
constexpr int kLoadFlags = 0x52;
// "Printer"/"Abgabeart" during the run: the ELSTER batch.
constexpr unsigned kBatchFiling = 4;
constexpr int kProgressPathWidth = 550;

const QString kResultTitle = QStringLiteral("Ergebnis der Stapeldatenübernahme");
const QString kResultFile = QStringLiteral("StapeldatenübernahmeErgebnis.html");

QString failure(const QString& path, const QString& reason = QString())
{
    return reason.isEmpty() ? QStringLiteral("Fehler1: %1").arg(path)
                            : QStringLiteral("Fehler1: %1 [%2]").arg(path, reason);
}

QString ownerLabel(int owner)
{
    return owner == 1 ? QStringLiteral(" (Steuerpflichtiger)") : owner == 2 ? QStringLiteral(" (Ehegatte)") : QString();
}

// The printer options the run writes, put back when it ends.
class SavedPrinterOptions
{
public:
    SavedPrinterOptions()
    {
        for (const QLatin1String& key : kKeys)
            m_values.append(vnOptionsGlobal::getOptionData(key, OptionSection::Printer));
    }
    ~SavedPrinterOptions()
    {
        for (int i = 0; i < m_values.size(); ++i)
            vnOptionsGlobal::updateOptionData(m_values.at(i), kKeys[i], OptionSection::Printer);
    }
    SavedPrinterOptions(const SavedPrinterOptions&) = delete;
    SavedPrinterOptions& operator=(const SavedPrinterOptions&) = delete;

private:
    static constexpr QLatin1String kKeys[] = {OptionKey::Abgabeart, OptionKey::AuswahlStpfl, OptionKey::AuswahlGatte};
    QList<DatenTyp> m_values;
};

constexpr QLatin1String SavedPrinterOptions::kKeys[];

void setPrinterOption(const DatenTyp& value, const QLatin1String& key)
{
    vnOptionsGlobal::updateOptionData(value, key, OptionSection::Printer);
}

} // namespace

DevBatchFilingTest::DevBatchFilingTest(vnFhoMainWindow& window) : m_window(window) {}

void DevBatchFilingTest::run()
{
    KVO::filterList filters;
    for (quint32 mode = 1; mode != 0 && mode <= kFileModes; mode <<= 1) {
        if (kFileModes & mode)
            vn_fillFiletypeByModeAndYear(filters, mode, false);
    }
    const QStringList files = BatchTakeover::scanFolder(&m_window, filters);
    const QString html = reportHtml(run(files));
    if (!html.isEmpty())
        VN_MessageEx(vnCommonApplication::appMainWidget(false), html, kResultTitle, kResultFile, 9, -1);
}

DevBatchFilingTest::Report DevBatchFilingTest::run(const QStringList& files)
{
    Report report;
    const KvoServices::WaitCursor wait;
    const SavedPrinterOptions savedOptions;
    // Read once: the run rewrites them per owner.
    const bool taxpayerSelected = vnOptionsGlobal::getBoolOption(OptionKey::AuswahlStpfl, OptionSection::Printer);
    const bool spouseSelected = vnOptionsGlobal::getBoolOption(OptionKey::AuswahlGatte, OptionSection::Printer);
    setPrinterOption(DatenTyp(kBatchFiling), OptionKey::Abgabeart);
    vnMainProgressBar::start(QStringLiteral("Stapeldatenübernahme der Dateien ..."), 0, qMax(0, files.size() - 1), true,
                             true);
    for (const QString& path : files) {
        vnMainProgressBar::setText(QStringLiteral("Übernehme: ")
                                   + vn_get3PointFilename(QDir::toNativeSeparators(path), m_window.font(),
                                                          kProgressPathWidth));
        storeFile(path, taxpayerSelected, spouseSelected, report);
        vnMainProgressBar::step(1);
    }
    vnMainProgressBar::close();
    return report;
}

void DevBatchFilingTest::storeFile(const QString& path, bool taxpayerSelected, bool spouseSelected, Report& report)
{
    BatchWorkSlot work;
    if (!work.take()) {
        report.loadErrors.append(failure(path));
        return;
    }
    const PROGRAM_MODE fileMode = PROGRAM_MODE(HortelProjectInfo(path).getModiToLoadWithAbs());
    if (fileMode != 0)
        KVO::Project::setCurrentModi(fileMode);
    HortelProjectInfoInfoCollection infos;
    int loaded = vn_ladenDB(path, work.slot(), 0, &infos, kLoadFlags);
    if (loaded == CaseFileOk) {
        const int password = askPassword(&m_window, path, work.slot());
        if (password != PasswordAccepted && password != PasswordNotNeeded)
            loaded = CaseFileDeclined;
    }
    if (loaded != CaseFileOk) {
        report.loadErrors.append(failure(path));
        return;
    }
    const PersonenList* persons = PN(work.slot(), 0);
    const bool separate = persons && persons->getBeideErklaerungenAbgabe();
    const QList<int> owners = separate ? QList<int>{1, 2} : QList<int>{3};
    for (int owner : owners) {
        if (separate) {
            if ((owner == 1 && !taxpayerSelected) || (owner == 2 && !spouseSelected))
                continue;
            setPrinterOption(DatenTyp(owner == 1), OptionKey::AuswahlStpfl);
            setPrinterOption(DatenTyp(owner == 2), OptionKey::AuswahlGatte);
        }
        const kvoElsterJahressteuerData data = FilingReturns::returnOf(owner, false);
        QStringList errors;
        if (!kvoElsterTaxCore::validate(data, &errors)) {
            report.loadErrors.append(failure(path, QStringLiteral("Elster-Daten nicht valide.")));
            continue;
        }
        // The batch records the filing in the case (history and list).
        QString problem;
        if (kvoElsterStapelData().storeProjekt(data, &problem).isEmpty()) {
            report.loadErrors.append(failure(path, problem));
            continue;
        }
        if (vn_sichernDB(path, work.slot()) == CaseFileOk)
            report.storedFiles.append(path + ownerLabel(owner));
        else
            report.saveErrors.append(failure(path));
    }
}

QString DevBatchFilingTest::reportHtml(const Report& report)
{
    QString html;
    appendHtmlFileList(report.loadErrors, QStringLiteral("Bei folgenden Dateien sind Fehler beim Einladen aufgetreten"),
                       html);
    appendHtmlFileList(report.saveErrors, QStringLiteral("Bei folgenden Dateien sind Fehler beim Speichern aufgetreten"),
                       html);
    appendHtmlFileList(report.storedFiles, QStringLiteral("Folgende Dateien wurden erfolgreich übernommen"), html);
    return html;
}
