#include "imports/invoices/rebcsvimport.h"

#include "accounts/konten/kontoglobal.h"
#include "core/case/projektindex.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "kvoservices/message/message.h"
#include "core/text/stringhelper.h"

namespace {

QString title(RechnungsImport::Inhalt inhalt)
{
    return inhalt == RechnungsImport::Inhalt::Rechnungen ? QStringLiteral("Rechnungen importieren")
                                                         : QStringLiteral("Rechnungsarten importieren");
}

} // namespace

vnRebCsvWizzardDialog::vnRebCsvWizzardDialog(QWidget* parent, RechnungsImport& import)
    : vnCSVWizzardDialog(parent, 0, title(import.inhalt()), QStringLiteral("CSV-Dateien (*.csv *.txt)"),
                         RechnungsImport::felder(import.inhalt()),
                         import.inhalt() == RechnungsImport::Inhalt::Rechnungen ? QStringLiteral("rechnungen")
                                                                                : QStringLiteral("rechnungsarten"),
                         {21544, import.inhalt() == RechnungsImport::Inhalt::Rechnungen ? 21545 : 21547, 21546}),
      m_import(import)
{
    setObjectName(QStringLiteral("vnRebCsvWizzardDialog"));
}

bool vnRebCsvWizzardDialog::takeRows(const CsvColumns& columns)
{
    // Invoices are few: the whole table is read, then checked together.
    CsvTable all;
    if (table.errors.isEmpty()
        && !readRecords(this, QStringLiteral("Die Datei wird gelesen …"), all, [&all](const QStringList& fields, int line) {
               all.rows.append(fields);
               all.rowLines.append(line);
               return true;
           }, {false, {}}))
        return false;
    m_import.lesen(table.errors.isEmpty() ? all : table, columns, errors);
    return true;
}

QString vnRebCsvWizzardDialog::summary() const
{
    return m_import.zusammenfassung();
}

int vn_RebCsvimport(int kind)
{
    const auto inhalt = kind == 1 ? RechnungsImport::Inhalt::Rechnungsarten : RechnungsImport::Inhalt::Rechnungen;
    QWidget* parent = vnCommonApplication::commonMainWidget();
    KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false);
    if (!accounts || !KVO::Project::isModiActive(PROGRAM_MODE::EUE) || !accounts->bookkeeping()) {
        KvoServices::Message::message(parent, title(inhalt),
                                      KvoServices::MessageText(QStringLiteral(
                                          "Rechnungen und Rechnungsarten werden in der Einnahmen-Überschuss-Rechnung "
                                          "importiert.")));
        return 0;
    }
    RechnungsImport import(*accounts, inhalt);
    vnRebCsvWizzardDialog wizard(parent, import);
    if (wizard.showWizzard(vnRebCsvWizzardDialog::kShowState) != vnRebCsvWizzardDialog::kCompleted
        || !wizard.errors.isEmpty() || import.anzahl() == 0)
        return 0;
    QString error;
    if (!import.schreiben(&error)) {
        KvoServices::Message::message(parent, title(inhalt),
                                      KvoServices::MessageText(QStringLiteral("Es wurde nichts importiert:\n%1")).arg(error));
        return 0;
    }
    const KvoServices::MessageText done =
        inhalt == RechnungsImport::Inhalt::Rechnungen
            ? KvoServices::MessageText(QStringLiteral("%1 Rechnungen wurden importiert."))
            : KvoServices::MessageText(QStringLiteral("%1 Rechnungsarten wurden importiert."));
    KvoServices::Message::message(parent, title(inhalt), done.arg(StringHelper::getNumWithFlags(import.anzahl(), StringHelper::GermanForm)));
    return 1;
}
