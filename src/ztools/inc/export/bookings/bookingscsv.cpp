#include "ztools/inc/export/bookings/bookingscsv.h"

#include "ztools/inc/export/gdp/gdpdutablefile.h"

#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kontotext.h"
#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "core/text/bufferedtextwriter.h"
#include "core/text/spreadsheetcell.h"
#include "kvoservices/files/opencasefile.h"
#include "kvoservices/interaction/userinteraction.h"
#include "gui/message/vnmessagebox.h"
#include "kvoservices/message/message.h"
#include "core/text/stringhelper.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace BookingsCsv {

using KvoPlatformApi::UserFile;

namespace {

QString datum(const QVariant& iso)
{
    return KontoText::datum(KontoText::fromIso(iso.toString()));
}

// The header and one line per booking line; the number of lines, or -1
// with the reason.
int writeRows(const KontoDB& db, const QString& path, QString* error)
{
    BufferedTextWriter out(path, BufferedTextWriter::Target::Whole);
    if (!out.open()) {
        *error = out.errorString();
        return -1;
    }
    out.write(QStringLiteral("Buchungsnummer;Buchungsdatum;Belegdatum;Belegnummer;Buchungstext;Konto;Gegenkonto;"
                             "Soll/Haben;Betrag;Steuerschlüssel;Storno\n"));
    QSqlQuery rows = db.query();
    if (!db.exec(rows, QStringLiteral("SELECT b.Buchungsnummer, b.Buchungsdatum, b.Belegdatum, b.Belegnummer, "
                                      "z.Buchungstext, z.Konto, z.Gegenkonto, z.Haben, z.Betrag, z.Steuerschluessel, "
                                      "b.Storno, b.Storniert FROM eurVerbuchtBuchungszeilen z JOIN eurVerbucht b ON "
                                      "b.Buchungsnummer = z.Buchungsnummer ORDER BY b.Buchungsdatum, b.Buchungsnummer, z.ID"))) {
        *error = QStringLiteral("Die Buchungen können nicht gelesen werden.");
        return -1;
    }
    int lines = 0;
    while (rows.next()) {
        const QString storno = rows.value(10).toInt() != 0   ? QStringLiteral("Storno")
                               : rows.value(11).toInt() != 0 ? QStringLiteral("storniert")
                                                             : QString();
        out.write(QStringList{rows.value(0).toString(), datum(rows.value(1)), datum(rows.value(2)),
                              csvTextCell(rows.value(3).toString()), csvTextCell(rows.value(4).toString()),
                              rows.value(5).toString(), rows.value(6).toString(),
                              rows.value(7).toInt() != 0 ? QStringLiteral("H") : QStringLiteral("S"),
                              gdpduCents(rows.value(8).toLongLong()), rows.value(9).toString(), storno}
                      .join(QLatin1Char(';')));
        out.write('\n');
        ++lines;
    }
    if (!out.close()) {
        *error = out.errorString();
        return -1;
    }
    return lines;
}

} // namespace

int write(const KontoDB& db, const QString& path, QString* error)
{
    // Made 0600 first: the writer keeps the mode of the file it replaces. A
    // file made here goes again when the export fails.
    const bool existed = UserFile::inspect(path, -1) != UserFile::State::Missing;
    if (!UserFile::makePrivate(path)) {
        const UserFile::State state = UserFile::inspect(path, -1);
        *error = state == UserFile::State::Missing ? QStringLiteral("Die Datei kann dort nicht angelegt werden.")
                                                   : QStringLiteral("Die Datei am Ziel ist nicht beschreibbar: %1.").arg(UserFile::describe(state));
        return -1;
    }
    const int lines = writeRows(db, path, error);
    if (lines < 0 && !existed)
        QFile::remove(path);
    return lines;
}

void exportBuchungenAsCSV(QWidget* parent, ProjektIndex slot)
{
    // A case whose bookkeeping was never set up has no accounts to export.
    KontoGlobal* accounts = GetKontoGlobalExternal(slot, false);
    const KontoDB* db = accounts ? accounts->GetDBConnectKonto_Ptr() : nullptr;
    if (!db || db->isEmpty()) {
        kvoMessageHinweis(parent, QStringLiteral("In diesem Fall gibt es noch keine Buchungen, die exportiert werden könnten."));
        return;
    }
    const QString path = KvoServices::askFiles(KvoServices::AskKind::SaveFile, parent,
                                               QStringLiteral("Buchungen als CSV exportieren"),
                                               QDir(KvoPlatformApi::Directories::documentsDir()).filePath(QStringLiteral("Buchungen.csv")),
                                               QStringLiteral("CSV-Dateien (*.csv)"))
                             .value(0);
    if (path.isEmpty() || KvoServices::refuseOpenCaseFile(parent, path))
        return;
    QString error;
    const int lines = write(*db, path, &error);
    if (lines < 0)
        kvoMessageError(parent, KvoServices::MessageText(QStringLiteral("Die Buchungen konnten nicht exportiert werden: %1"))
                                    .arg(error)
                                    .withFileName(path));
    else
        kvoMessageHinweis(parent, KvoServices::MessageText(QStringLiteral("%1 Buchungszeilen wurden exportiert."))
                                      .arg(StringHelper::getNumWithFlags(lines, StringHelper::GermanForm))
                                      .withFileName(path));
}

} // namespace BookingsCsv
