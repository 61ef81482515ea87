#include "imports/wizard/vncsvwizzarddialog.h"

#include "imports/booking/importtypes.h"
#include "imports/wizard/backgroundread.h"
#include "imports/wizard/csvpreviewmodel.h"
#include "kvoservices/message/message.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QTableView>

namespace {

bool readCsv(vnImportWizzard& wizard, QWidget* page)
{
    auto& csv = static_cast<vnCSVWizzardDialog&>(wizard);
    const QString path = wizard.path;
    CsvTable table;
    runInBackground(page, QStringLiteral("Die Datei wird gelesen …"), [&table, path] { table = CsvReader::read(path); });
    csv.table = table;
    if (table.header.isEmpty() || table.rows.isEmpty()) {
        KvoServices::Message::message(page, QStringLiteral("Hinweis"),
                                      KvoServices::MessageText(QStringLiteral("Die Datei \"%1\" kann nicht importiert werden:\n%2"))
                                          .arg(QFileInfo(path).fileName())
                                          .arg(errorLines(table.errors).join(QLatin1Char('\n'))));
        return false;
    }
    return true;
}

} // namespace

vnCSVWizzardDialog::vnCSVWizzardDialog(QWidget* parent, int importType) : vnImportWizzard(parent, importType)
{
    setObjectName(QStringLiteral("vnCSVWizzardDialog"));
    setWindowTitle(QString::fromUtf8(ImportTypes::find(importType) ? ImportTypes::find(importType)->title
                                                                   : "Buchungen aus einer CSV-Datei"));
    appendPage(new ImportFilePage(ImportTypes::fileFilter(importType), readCsv));
    appendPage(new CsvMappingPage);
    appendPage(new ImportResultPage);
}

int vnCSVWizzardDialog::start(QWidget* parent, int importType, HbsQifBuchungListe& list, int* counter)
{
    vnCSVWizzardDialog wizard(parent, importType);
    const int read = wizard.run(list);
    if (counter)
        *counter = read;
    return read;
}

CsvMappingPage::CsvMappingPage(QWidget* parent) : ImportWizardPage(21542, 0, parent), m_preview(new CsvPreviewModel(this))
{
    setTitleText(QStringLiteral("Spalten zuordnen"));
    auto* box = new QWidget(this);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 0, 0, 0);
    const char* const labels[] = {"Datum", "Betrag", "Empfänger / Auftraggeber", "Verwendungszweck", "Währung"};
    const char* const names[] = {"datum", "betrag", "name", "zweck", "waehrung"};
    for (int i = 0; i < 5; ++i) {
        auto* combo = new QComboBox(box);
        combo->setObjectName(QLatin1String(names[i]));
        form->addRow(QString::fromUtf8(labels[i]), combo);
        m_columns.append(combo);
    }
    replaceControlInLayout(box, QStringLiteral("zuordnung"), false, 0);
    auto* view = new QTableView(this);
    view->setObjectName(QStringLiteral("vorschau"));
    view->setModel(m_preview);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    replaceControlInLayout(view, QStringLiteral("vorschau"), false, 0);
}

void CsvMappingPage::initBeforeShow()
{
    const CsvTable& table = csvWizard()->table;
    for (QComboBox* combo : m_columns) {
        combo->clear();
        combo->addItem(QStringLiteral("(keine)"), -1);
        for (int i = 0; i < table.header.size(); ++i)
            combo->addItem(table.header.at(i), i);
    }
    m_preview->setTable(table);
    setMapping(CsvMappingMemory::recall(table.header));
}

CsvMapping CsvMappingPage::mapping() const
{
    CsvMapping m;
    m.date = m_columns.at(0)->currentData().toInt();
    m.amount = m_columns.at(1)->currentData().toInt();
    m.name = m_columns.at(2)->currentData().toInt();
    m.memo = m_columns.at(3)->currentData().toInt();
    m.currency = m_columns.at(4)->currentData().toInt();
    return m;
}

void CsvMappingPage::setMapping(const CsvMapping& m)
{
    const int values[] = {m.date, m.amount, m.name, m.memo, m.currency};
    for (int i = 0; i < 5; ++i)
        m_columns.at(i)->setCurrentIndex(qMax(0, m_columns.at(i)->findData(values[i])));
}

bool CsvMappingPage::eingabeOk()
{
    vnCSVWizzardDialog* wizard = csvWizard();
    const CsvMapping chosen = mapping();
    if (!chosen.isComplete()) {
        KvoServices::Message::message(this, QStringLiteral("Hinweis"),
                                      KvoServices::MessageText(QStringLiteral(
                                          "Bitte ordnen Sie mindestens das Datum und den Betrag einer Spalte zu.")));
        return false;
    }
    CsvMappingMemory::remember(wizard->table.header, chosen);
    wizard->bookings.clear();
    wizard->errors.clear();
    csvToBookings(wizard->table, chosen, wizard->importType(), QFileInfo(wizard->path).completeBaseName(),
                  wizard->bookings, wizard->errors);
    return true;
}
