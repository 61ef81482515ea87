#include "imports/invoices/kundencsvexport.h"

#include "accounts/konten/kontodb.h"
#include "accounts/konten/kontoglobal.h"
#include "accounts/konten/kundencsv.h"
#include "base/dirs/directories.h"
#include "core/case/projektindex.h"
#include "gui/dialogs/vnfiledialog.h"
#include "kvoservices/files/opencasefile.h"
#include "kvoservices/message/message.h"
#include "core/text/stringhelper.h"

#include <QDir>

namespace {

const QString kTitle = QStringLiteral("Kunden für Serienbriefe exportieren");

void tell(QWidget* parent, const KvoServices::MessageText& text)
{
    KvoServices::Message::message(parent, kTitle, text);
}

} // namespace

int kvoKundenCsvExportAssi::start(QWidget* parent, int)
{
    KontoGlobal* accounts = GetKontoGlobal(ProjektIndex::activeIndex(), false);
    // Asked outside a bookkeeping, the export makes none.
    KontoDB* db = accounts && accounts->hasDatabase() ? accounts->bookkeeping() : nullptr;
    if (!db) {
        tell(parent, KvoServices::MessageText(QStringLiteral("Kunden gibt es erst, wenn die Buchhaltung eingerichtet ist.")));
        return 0;
    }
    if (db->value(QStringLiteral("SELECT COUNT(*) FROM eurKunde")).toInt() == 0) {
        tell(parent, KvoServices::MessageText(QStringLiteral("Es sind keine Kunden erfasst.")));
        return 0;
    }
    const QString path = vnFileDialog::getSaveFileName(parent, kTitle, QDir(KvoPlatformApi::Directories::documentsDir()).filePath(QStringLiteral("Kunden.csv")),
                                                       QStringLiteral("CSV-Dateien (*.csv)"));
    if (path.isEmpty() || KvoServices::refuseOpenCaseFile(parent, path))
        return 0;
    QString error;
    const int written = KundenCsv::write(*accounts, path, &error);
    if (written < 0) {
        tell(parent, KvoServices::MessageText(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden:\n%2"))
                         .arg(QDir::toNativeSeparators(path))
                         .arg(error));
        return 0;
    }
    const KvoServices::MessageText done =
        written == 1 ? KvoServices::MessageText(QStringLiteral("Ein Kunde wurde in die Datei \"%1\" geschrieben."))
                     : KvoServices::MessageText(QStringLiteral("%1 Kunden wurden in die Datei \"%2\" geschrieben."))
                           .arg(StringHelper::getNumWithFlags(written, StringHelper::GermanForm));
    tell(parent, done.arg(QDir::toNativeSeparators(path)));
    return 1;
}
