/*
 * Asks the user in two pages what a data-access export shall contain and where it goes, and leaves
 * the answers in the caller's GdpduExportSelection. GDPDUWizzardDialog::start makes sure no second
 * wizard is open, fills the selection's lists, builds the data object and the pages and shows
 * them. The pages share one GDPDUWizzardData that points to the selection: initBeforeShow fills a
 * page from it, eingabeOk checks the input and takes it over. Nothing is exported or deleted here;
 * old files are only noted in deleteOnCommit.
 */
#include "ztools/inc/export/gdp/gdpduwizzard.h"

#include "core/data/datentyp.h"
#include "ztools/inc/export/gdp/gdpdubuchhaltung.h"
#include "ztools/inc/export/gdp/gdpduexportfolder.h"
#include "ztools/inc/export/gdp/gdpduexportselection.h"
#include "ztools/inc/export/gdp/gdpdufahrtenbuch.h"

#include "accounts/konten/kontoglobal.h"
#include "base/log/vnlog.h"
#include "core/model/datenbasebuildlist.h"
#include "core/options/optionnames.h"
#include "core/options/vnoption.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/factory/vndialogfactory.h"
#include "gui/widgets/vndirselector.h"
#include "gui/widgets/vntableview.h"
#include "kvoservices/message/message.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>

namespace {

// Runs during static initialisation and registers the builder under the class name, by which start
// later has the object made.
const bool s_registered =
    vnAddDatenBaseBuildList(GDPDUWizzardData::className(), [] { return std::make_unique<GDPDUWizzardData>(); });

const char* const kWizardActive = "isWizzardActive";

vnOption* multiProperty()
{
    // Holds the mark that a wizard is open. The option may be null, in which case start runs
    // without the mark.
    return vnOptionsGlobal::getOption(QStringLiteral("MultiProperty"), QLatin1String(OptionSection::Private));
}

int accountsYear()
{
    // Without accounts the year is 0, which goes to initLists and the year fallback of the first
    // page as it is.
    KontoGlobal* accounts = GetKontoGlobalExternal(ProjektIndex::activeIndex(), false);
    return accounts ? accounts->getSteuerjahr() : 0;
}

// The table files of an earlier export of the kind in the folder: a stem,
// one or more digits and ".txt".
QStringList earlierExportFiles(const QString& folder, int kind)
{
    // Escaped, so that a character with a meaning in patterns counts as itself. The stems A and B
    // give "^(A|B)\d+\.txt$", which finds "A2023.txt" but neither "A.txt" nor "A2023.txt.bak".
    QStringList stems;
    for (const QString& stem : GdpduExportSelection::stems(kind))
        stems.append(QRegularExpression::escape(stem));
    const QRegularExpression pattern(QStringLiteral("^(%1)\\d+\\.txt$").arg(stems.join(QLatin1Char('|'))));
    QStringList found;
    // Hidden and system files are listed too; QDir would otherwise leave them out and an earlier
    // export's file could go unnoticed.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        if (pattern.match(name).hasMatch())
            found.append(name);
    }
    return found;
}

} // namespace

void GDPDUWizzardData::init()
{
    // Only refers to the constant so that it does not count as unused; the registration has long
    // happened.
    Q_UNUSED(s_registered)
    selection = nullptr;
    tables.clear();
    tables.setHeaders({QStringLiteral("Tabelle"), QStringLiteral("Exportieren")});
    alleTabellenAnAbwaehlen = true;
    tableSelectCount = 1;
    showYearSelector = 1;
    exportYear.clear();
    exportDir.clear();
}

bool GDPDUWizzardData::setAllTables(int value)
{
    // Any value but 0 switches all rows on. Only the table model changes; the selection gets the
    // flags in the first page's eingabeOk.
    alleTabellenAnAbwaehlen = value != 0;
    for (int row = 0; row < tables.rowCount(); ++row)
        tables.setCell(row, 1, DatenTyp(alleTabellenAnAbwaehlen));
    return alleTabellenAnAbwaehlen;
}

int GDPDUWizzardData::Rechnung()
{
    // Counted afresh from the check boxes in column 1. The result is in tableSelectCount; the
    // return value is 1 even when no table is chosen.
    tableSelectCount = 0;
    for (int row = 0; row < tables.rowCount(); ++row)
        tableSelectCount += tables.cell(row, 1).toBool() ? 1 : 0;
    return 1;
}

void GDPDUWizzardData::setExportYear(const QString& year)
{
    exportYear = year;
    bool number = false;
    const int value = year.toInt(&number);
    // A text that is no number stays in exportYear but leaves the selection as it was. Otherwise
    // entry 1, the one the first page works with, is replaced as a whole.
    if (number && selection && selection->years.size() > 1)
        selection->years[1] = {value, 1, 1};
}

void GDPDUWizzardData::setExportDir(const QString& folder)
{
    // The selection follows each change at once, before the folder has been checked; the second
    // page's eingabeOk does that.
    exportDir = folder;
    if (selection)
        selection->targetDir = folder;
}

GDPDUWizzardDialog::GDPDUWizzardDialog(QWidget* parent)
    : kvoOverlayWizzardDialog(parent, QStringLiteral("Export für den Datenzugriff der Finanzverwaltung"), Qt::WindowFlags(),
                              1, QStringLiteral("jetzt_exportieren"))
{
    setObjectName(QStringLiteral("GDPDUWizzardDialog"));
    showCancelOnLastPage(true);
    setMinimumSize(640, 650);
}

GDPDUWizzardData* GDPDUWizzardDialog::data() const
{
    return dynamic_cast<GDPDUWizzardData*>(datenBase());
}

int GDPDUWizzardDialog::start(QWidget* parent, GdpduExportSelection* selection, int* kind, QString& directory)
{
    vnOption* option = multiProperty();
    // A second start while a wizard is open ends here, before open forms are closed or the
    // selection is touched.
    if (option && option->property(QLatin1String(kWizardActive)).toString() == QLatin1String("true"))
        return NotShown;
    if (Verwaltung* stack = GetFensterStack(1)) {
        // The open form keeps what was entered before it closes.
        stack->saveTop();
        stack->KillAll();
    }
    selection->targetDir = directory;
    selection->kind = kind ? *kind : 0;
    // Target and kind are set beforehand. If the lists cannot be filled, no window appears and
    // directory keeps its value.
    if (!selection->initLists(0, accountsYear())) {
        kvo_logAssert("ztools/inc/export/gdp/gdpduwizzard", __LINE__,
                      QStringLiteral("Fehlerhafter Aufruf von GDPDUWizzardDialog::start()!"));
        return NotInitialised;
    }
    GDPDUWizzardDialog wizard(parent);
    auto* data = dynamic_cast<GDPDUWizzardData*>(vnDialogFactory::buildDatenBasePtr(&wizard, GDPDUWizzardData::className()));
    if (!data)
        return NotInitialised;
    wizard.setDatenBase(data);
    wizard.setProgressVisible(true);
    // Must be set before the wizard is shown: without a selection the pages fill nothing and their
    // eingabeOk refuses to go on. The pointer is borrowed, so the caller's object has to outlive
    // the wizard.
    data->selection = selection;
    wizard.appendPage(new GDPDUWizzardPage01);
    wizard.appendPage(new GDPDUWizzardPage02);
    if (option)
        option->setProperty(QLatin1String(kWizardActive), QStringLiteral("true"));
    const int state = wizard.showWizzard(kvoOverlayWizzardDialog::kShowState);
    // Cleared straight after the wizard closes and before any return, whatever the outcome. A mark
    // left behind would make every later start answer NotShown.
    if (option)
        option->setProperty(QLatin1String(kWizardActive), QString());
    data->release();
    // Anything but completion gives NotShown and leaves directory alone, though the selection may
    // already hold some of the input.
    if (state != kvoOverlayWizzardDialog::kCompleted)
        return NotShown;
    // Taken from the selection, not from data, which has been released by now.
    directory = selection->targetDir;
    return Finished;
}

GDPDUWizzardData* GDPDUWizzardPage::data() const
{
    return dynamic_cast<GDPDUWizzardData*>(editDaten());
}

GDPDUWizzardPage01::GDPDUWizzardPage01(QWidget* parent)
    : GDPDUWizzardPage(GDPDUWizzardData::Page1Id, 0, parent), m_yearLabel(new QLabel(QStringLiteral("Jahr:"), this)),
      m_year(new QComboBox(this))
{
    setTitleText(QStringLiteral("Tabellen und Jahr wählen"));
    m_table = new vnTableView(this, QStringLiteral("Sb"), nullptr, 0, 0, 0, 0);
    m_table->setObjectName(QStringLiteral("m_ExportTable"));
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    replaceControlInLayout(m_table, QStringLiteral("m_ExportTable"), false, 0);
    // slot_doLink reads the number after the colon: 1 ticks every table, 0 none.
    auto* links = new QLabel(QStringLiteral("<a href=\"select:1\">alle auswählen</a> | <a href=\"select:0\">keine auswählen</a>"),
                             this);
    links->setTextFormat(Qt::RichText);
    connect(links, &QLabel::linkActivated, this, &GDPDUWizzardPage01::slot_doLink);
    replaceControlInLayout(links, QStringLiteral("links"), false, 0);
    auto* year = new QWidget(this);
    auto* row = new QHBoxLayout(year);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_yearLabel);
    row->addWidget(m_year);
    row->addStretch(1);
    m_year->setObjectName(QStringLiteral("m_ExportYear"));
    // Fires on each change of the combo box's text; data() is checked since it is null as long as
    // the page has no data object of this type.
    connect(m_year, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (GDPDUWizzardData* own = data())
            own->setExportYear(text);
    });
    replaceControlInLayout(year, QStringLiteral("m_ExportYear"), false, 0);
}

void GDPDUWizzardPage01::initBeforeShow()
{
    GDPDUWizzardData* own = data();
    if (!own || !own->selection)
        return;
    GdpduExportSelection& selection = *own->selection;
    // The rows are built anew with every table ticked, so an earlier choice is dropped. Row n
    // stands for selection.tables[n], and eingabeOk relies on that order when it copies the ticks
    // back.
    own->tables.clear();
    own->tables.setRowCount(selection.tables.size());
    for (int row = 0; row < selection.tables.size(); ++row) {
        selection.tables[row].selected = 1;
        own->tables.setCell(row, 0, DatenTyp(selection.tables.at(row).name));
        own->tables.setCell(row, 1, DatenTyp(true));
    }
    own->tableSelectCount = selection.tables.size();
    own->exportDir = selection.targetDir;
    m_table->setModel(&own->tables);

    QStringList years;
    if (selection.kind == GdpduExportSelection::Buchhaltung)
        listGdpduBuchhaltungYears(years);
    else
        listGdpduFahrtenbuchYears(years);
    // The year can be chosen only for the logbook, and only when it has trips. For the bookkeeping
    // the first year listed is used without asking.
    own->showYearSelector = selection.kind == GdpduExportSelection::Fahrtenbuch && !years.isEmpty() ? 1 : 0;
    {
        // Clearing and filling the box changes its current text. Without the blocker each change
        // would call setExportYear and overwrite years[1].
        const QSignalBlocker quiet(m_year);
        m_year->clear();
        m_year->addItems(years);
    }
    m_year->setVisible(own->showYearSelector == 1);
    m_yearLabel->setVisible(own->showYearSelector == 1);
    // The first year is also the entry the box shows after filling; for the logbook it is the
    // newest. With no year found, entry 1 keeps the year it got from initLists.
    if (!years.isEmpty() && selection.years.size() > 1) {
        bool number = false;
        const int first = years.first().toInt(&number);
        if (number)
            selection.years[1].year = first;
        if (selection.kind == GdpduExportSelection::Fahrtenbuch)
            own->exportYear = years.first();
    }
    if (selection.years.size() > 1)
        selection.years[1].selected = 1;
}

bool GDPDUWizzardPage01::eingabeOk()
{
    GDPDUWizzardData* own = data();
    if (!own || !own->selection)
        return false;
    // The user may have ticked boxes directly in the table since the last count, so it is taken
    // again before the check.
    own->Rechnung();
    if (own->tableSelectCount == 0) {
        KvoServices::Message::message(this, QStringLiteral("Export"), QStringLiteral("Bitte wählen Sie mindestens eine Tabelle aus."));
        return false;
    }
    GdpduExportSelection& selection = *own->selection;
    for (int row = 0; row < selection.tables.size(); ++row)
        selection.tables[row].selected = own->tables.cell(row, 1).toBool() ? 1 : 0;
    if (selection.kind == GdpduExportSelection::Fahrtenbuch) {
        bool number = false;
        // An empty box gives no number, as when the logbook has no trips; then the year of the
        // accounts is used.
        int year = m_year->currentText().toInt(&number);
        if (!number)
            year = accountsYear();
        for (GdpduYearEntry& entry : selection.years) {
            if (entry.selected == 1)
                entry.year = year;
        }
    }
    return true;
}

void GDPDUWizzardPage01::slot_doLink(const QString& link)
{
    // The prefix has seven characters, so "select:1" passes in upper or lower case and leaves "1"
    // for the number. "select:x" is dropped further down.
    if (link.left(7).toLower() != QLatin1String("select:"))
        return;
    GDPDUWizzardData* own = data();
    bool number = false;
    const int value = link.mid(link.indexOf(QLatin1Char(':')) + 1).toInt(&number);
    if (!own || !number)
        return;
    own->setAllTables(value);
    own->Rechnung();
}

GDPDUWizzardPage02::GDPDUWizzardPage02(QWidget* parent)
    : GDPDUWizzardPage(GDPDUWizzardData::Page2Id, 0, parent), m_target(new vnDirSelector(QStringLiteral("Ändern …"), this))
{
    setTitleText(QStringLiteral("Zielverzeichnis wählen"));
    m_target->setObjectName(QStringLiteral("Target"));
    m_target->setChoosesFolder(true);
    // The control shows the system's separators while the selection keeps "/", hence the
    // conversion here and the reverse one in initBeforeShow.
    connect(m_target, &vnDirSelector::pathChanged, this, [this](const QString& path) {
        if (GDPDUWizzardData* own = data())
            own->setExportDir(QDir::fromNativeSeparators(path));
    });
    replaceControlInLayout(m_target, QStringLiteral("Target"), false, 0);
}

void GDPDUWizzardPage02::initBeforeShow()
{
    GDPDUWizzardData* own = data();
    if (!own || !own->selection)
        return;
    own->exportDir = own->selection->targetDir;
    // Setting the path must not come back through pathChanged as if the user had changed it.
    const QSignalBlocker quiet(m_target);
    m_target->setPath(QDir::toNativeSeparators(own->selection->targetDir));
}

bool GDPDUWizzardPage02::eingabeOk()
{
    GDPDUWizzardData* own = data();
    if (!own || !own->selection)
        return false;
    GdpduExportSelection& selection = *own->selection;
    // Read again from the control, so that what is checked is what stands there now. This also
    // sets selection.targetDir, on which the checks and exportFolder below depend.
    own->setExportDir(QDir::fromNativeSeparators(m_target->path()));
    if (selection.targetDir.isEmpty() || !QFileInfo(selection.targetDir).isDir()) {
        KvoServices::Message::message(this, QStringLiteral("Export"),
                                      KvoServices::MessageText(QStringLiteral("Das Verzeichnis \"%1\" gibt es nicht."))
                                          .arg(QDir::toNativeSeparators(selection.targetDir)));
        return false;
    }
    // The answer is the reason shown to the user; an empty text means the folder is accepted.
    const QString refused = GdpduExportFolder::refusal(selection.targetDir);
    if (!refused.isEmpty()) {
        KvoServices::Message::message(this, QStringLiteral("Export"),
                                      KvoServices::MessageText(QStringLiteral("Der Export kann nicht in den Ordner \"%1\" "
                                                                              "schreiben.\n%2"))
                                          .arg(QDir::toNativeSeparators(selection.exportFolder()))
                                          .arg(refused));
        return false;
    }
    // Emptied before the search. The list holds bare file names, so names from a folder chosen
    // earlier would otherwise be applied to the new one.
    selection.deleteOnCommit.clear();
    const QStringList found = earlierExportFiles(selection.exportFolder(), selection.kind);
    if (found.isEmpty())
        return true;
    const int answer = KvoServices::Message::yesNoQuestion(
        this, QStringLiteral("Frage"),
        QStringLiteral("Sie haben die Daten schon einmal exportiert.\nMöchten Sie den vorhandenen Export löschen um die neuen "
                       "Daten zu erzeugen?\n(Um einen zweiten Datensatz zu erzeugen müssen Sie\n - den Export abbrechen und "
                       "ihre Daten sichern und dann den Export wiederholen\noder\n - im folgenden Dialog ein neues "
                       "Basisverzeichnis wählen.)"));
    // "No" keeps the user on this page with an empty list, so another folder can be chosen and
    // nothing is marked for deletion.
    if (answer != KVO::DialogButton::Yes)
        return false;
    // Deleted only when the new export is complete (the run commits).
    selection.deleteOnCommit = found;
    return true;
}
