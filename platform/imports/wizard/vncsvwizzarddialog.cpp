#include "imports/wizard/vncsvwizzarddialog.h"

#include "imports/booking/importtypes.h"
#include "gui/util/centerwidget.h"
#include "gui/widgets/backgroundread.h"
#include "imports/wizard/csvpreviewmodel.h"
#include "kvoservices/message/message.h"
#include "kvoservices/message/messagelist.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

namespace {

// The characters a column box shows.
constexpr int kChoiceChars = 30;
// Up to this many columns a box opens as the style shows a list; beyond, it
// drops down a list of a few rows that it does not measure whole each time
// it opens (a header of 200,000 columns: a second a click).
constexpr int kMeasuredChoices = 1000;

// The file's header, the first rows for the preview, every error of its
// form and the columns the header proposes, all on the worker; the records
// are taken once the columns are known (takeRows).
bool readCsv(vnImportWizzard& wizard, QWidget* page)
{
    auto& csv = static_cast<vnCSVWizzardDialog&>(wizard);
    const QString file = wizard.path;
    const CsvFields& fields = csv.fields();
    CsvTable table;
    CsvColumns proposed;
    const bool read = runInBackground(page, QStringLiteral("Die Datei wird gelesen …"), [&](const BackgroundProgress& progress) {
        const auto preview = [&table](const QStringList& record, int line) {
            if (table.rows.size() < CsvPreviewModel::kRows) {
                table.rows.append(CsvPreviewModel::previewRow(record));
                table.rowLines.append(line);
            }
            return true;
        };
        CsvReader::stream(file, table, preview, progress, {true, CsvPreviewModel::previewColumns()});
        proposed = CsvColumns::guess(fields, table.header);
    });
    if (!read)
        return false;
    csv.table = table;
    csv.proposed = proposed;
    const QString path = wizard.path;
    if (table.header.isEmpty() || table.rows.isEmpty()) {
        const KvoServices::MessageList lines = KvoServices::MessageList::ofValues(errorLines(table.errors));
        lines.logUnshown(QStringLiteral("CSV-Import"));
        KvoServices::Message::message(page, QStringLiteral("Hinweis"),
                                      lines.lines(KvoServices::MessageText(QStringLiteral("Die Datei \"%1\" kann nicht "
                                                                                          "importiert werden:"))
                                                      .arg(QFileInfo(path).fileName())));
        return false;
    }
    return true;
}

QString bookingsTitle(int importType)
{
    const ImportTypes::Info* info = ImportTypes::find(importType);
    return QString::fromUtf8(info ? info->title : "Buchungen aus einer CSV-Datei");
}

} // namespace

vnCSVWizzardDialog::vnCSVWizzardDialog(QWidget* parent, int importType)
    : vnCSVWizzardDialog(parent, importType, bookingsTitle(importType), ImportTypes::fileFilter(importType),
                         CsvMapping::fields(), QString(), {21541, 21542, 21543})
{
}

vnCSVWizzardDialog::vnCSVWizzardDialog(QWidget* parent, int importType, const QString& title, const QString& filter,
                                       CsvFields fields, QString importName, PageIds pages)
    : vnImportWizzard(parent, importType), m_fields(std::move(fields)), m_importName(std::move(importName))
{
    setObjectName(QStringLiteral("vnCSVWizzardDialog"));
    setWindowTitle(title);
    appendPage(new ImportFilePage(filter, readCsv, nullptr, pages.file));
    appendPage(new CsvMappingPage(m_fields, pages.columns));
    appendPage(new ImportResultPage(nullptr, pages.result));
}

int vnCSVWizzardDialog::start(QWidget* parent, int importType, HbsQifBuchungListe& list, int* counter)
{
    vnCSVWizzardDialog wizard(parent, importType);
    const int read = wizard.run(list);
    if (counter)
        *counter = read;
    return read;
}

bool vnCSVWizzardDialog::readRecords(QWidget* parent, const QString& label, CsvTable& read,
                                     const CsvReader::RecordSink& sink, const CsvKeep& keep) const
{
    const QString file = path;
    return runInBackground(parent, label, [&](const BackgroundProgress& progress) {
        CsvReader::stream(file, read, sink, progress, keep);
    });
}

bool vnCSVWizzardDialog::takeRows(const CsvColumns& columns)
{
    // A file whose form failed is not read again: its errors are the answer.
    CsvBookingReader reader(CsvMapping::fromColumns(columns), importType(), QFileInfo(path).completeBaseName());
    if (!table.errors.isEmpty()) {
        reader.finish(table.errors, bookings, errors);
        return true;
    }
    const QString file = path;
    // The header is known: of a record only the chosen columns are made.
    const CsvKeep keep{false, columns.columns()};
    // Made on the worker, handed to the dialog once the work has returned.
    QString summary;
    const bool done =
        runInBackground(this, QStringLiteral("Die Buchungen werden gelesen …"), [&](const BackgroundProgress& progress) {
            CsvTable read;
            const auto take = [&reader](const QStringList& fields, int line) {
                reader.take(fields, line);
                return true;
            };
            if (CsvReader::stream(file, read, take, progress, keep) && reader.finish(read.errors, bookings, errors))
                summary = bookingsSummary(bookings);
        });
    if (!summary.isEmpty())
        setSummary(summary);
    return done;
}

CsvMappingPage::CsvMappingPage(const CsvFields& fields, int pageId, QWidget* parent)
    : ImportWizardPage(pageId, 0, parent), m_preview(new CsvPreviewModel(this)), m_choices(new CsvColumnChoices(this)),
      m_view(new QTableView(this))
{
    setTitleText(QStringLiteral("Spalten zuordnen"));
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    for (const CsvField& field : fields) {
        auto* combo = new QComboBox(box);
        combo->setObjectName(field.key);
        combo->setModel(m_choices);
        // Sized by a name's usual length, not by measuring every column; the
        // open list lays its rows out as one height, not each name measured.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(kChoiceChars);
        static_cast<QListView*>(combo->view())->setUniformItemSizes(true);
        form->addRow(field.required ? field.label + QLatin1Char('*') : field.label, combo);
        m_columns.append(combo);
    }
    replaceControlInLayout(box, QStringLiteral("zuordnung"), false, 0);
    m_view->setObjectName(QStringLiteral("vorschau"));
    m_view->setModel(m_preview);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    replaceControlInLayout(m_view, QStringLiteral("vorschau"), false, 0);
}

void CsvMappingPage::initBeforeShow()
{
    const vnCSVWizzardDialog* wizard = csvWizard();
    const CsvTable& table = wizard->table;
    // The kind of list first: a style set over many choices lays them all out.
    const QString sheet = table.header.size() > kMeasuredChoices ? QStringLiteral("combobox-popup: 0;") : QString();
    for (QComboBox* combo : qAsConst(m_columns)) {
        if (combo->styleSheet() == sheet)
            continue;
        combo->setStyleSheet(sheet);
        // The style's list scrolls by arrows; the short one needs its bar.
        combo->view()->setVerticalScrollBarPolicy(sheet.isEmpty() ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    }
    m_choices->setHeader(table.header);
    m_preview->setTable(table);
    // The file's columns as wide as their texts; the window widens to show
    // them whole as far as its screen allows, beyond that the view scrolls
    // sideways.
    m_view->resizeColumnsToContents();
    // Measured once the page is laid out in the window.
    QTimer::singleShot(0, this, &CsvMappingPage::showColumnsWhole);
    const CsvColumns kept = CsvColumnMemory::remembered(wizard->importName(), wizard->fields(), table.header);
    setColumns(kept.isComplete(wizard->fields()) ? kept : wizard->proposed);
}

void CsvMappingPage::showColumnsWhole()
{
    QWidget* top = window();
    const QScreen* screen = top->screen();
    const int widest = screen ? screen->availableGeometry().width() * 9 / 10 : top->width();
    const int columns = m_view->verticalHeader()->sizeHint().width() + m_view->horizontalHeader()->length()
                        + 2 * m_view->frameWidth() + m_view->verticalScrollBar()->sizeHint().width();
    const int wanted = top->width() + columns - m_view->width();
    if (isVisible() && wanted > top->width()) {
        top->resize(qMin(wanted, qMax(widest, top->width())), top->height());
        vn_fitOnScreen(top);
    }
}

CsvColumns CsvMappingPage::columns() const
{
    QVector<int> chosen;
    for (const QComboBox* combo : m_columns)
        chosen.append(combo->currentData().toInt());
    return CsvColumns(chosen);
}

void CsvMappingPage::setColumns(const CsvColumns& columns)
{
    // The choice of column c is row c + 1, after "(keine)".
    for (int i = 0; i < m_columns.size(); ++i) {
        const int row = columns.column(i) + 1;
        m_columns.at(i)->setCurrentIndex(row > 0 && row < m_choices->rowCount() ? row : 0);
    }
}

bool CsvMappingPage::eingabeOk()
{
    vnCSVWizzardDialog* wizard = csvWizard();
    const CsvColumns chosen = columns();
    if (!chosen.isComplete(wizard->fields())) {
        QStringList required;
        for (const CsvField& field : wizard->fields())
            if (field.required)
                required << field.label;
        KvoServices::Message::message(this, QStringLiteral("Hinweis"),
                                      KvoServices::MessageText(QStringLiteral(
                                          "Bitte ordnen Sie jedem dieser Felder eine Spalte zu: %1."))
                                          .arg(required.join(QStringLiteral(", "))));
        return false;
    }
    CsvColumnMemory::remember(wizard->importName(), wizard->table.header, chosen);
    wizard->clearRead();
    return wizard->takeRows(chosen);
}
