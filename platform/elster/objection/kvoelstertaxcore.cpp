#include "elster/objection/kvoelstertaxcore.h"

#include "base/dirs/directories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The objection as the office prints it: its header, then each reason under
// its heading (the reasons are the program's HTML).
QString previewHtml(const kvoElsterEinspruchData& data)
{
    QString html = QStringLiteral("<h2>Einspruch</h2><p>Steuernummer: %1<br>Bescheid vom %2</p>")
                       .arg(escaped(data.getSteuernummer()), data.getBescheiddatum().toString(QStringLiteral("dd.MM.yyyy")));
    if (data.isAussetzungDerVollziehung())
        html += QStringLiteral("<p>Antrag auf Aussetzung der Vollziehung</p>");
    for (const ElsterAPI::BegruendungItem& item : data.getBegruendungen())
        html += QStringLiteral("<h3>%1</h3>%2").arg(escaped(item.titel), item.text);
    return html;
}

} // namespace

bool kvoElsterTaxCore::preview(kvoElsterEinspruchData& data)
{
    QStringList errors;
    data.setPreviewPDFItemList({});
    if (data.getSteuernummer().trimmed().isEmpty())
        errors << QStringLiteral("Die Steuernummer des Bescheids fehlt.");
    if (data.getBegruendungen().isEmpty())
        errors << QStringLiteral("Der Einspruch enthält keine Begründung.");
    if (errors.isEmpty()) {
        // A folder of its own (0700) for each preview: the step deletes the
        // files when it is left.
        QTemporaryDir folder(KvoPlatformApi::Directories::tempDir() + QStringLiteral("/einspruch-XXXXXX"));
        folder.setAutoRemove(false);
        const QString file = QDir::toNativeSeparators(folder.filePath(QStringLiteral("Einspruch-ELSTER.pdf")));
        bool written = false;
        if (folder.isValid()) {
            QPdfWriter writer(file);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(25, 20, 20, 20), QPageLayout::Millimeter);
            QTextDocument document;
            document.setHtml(previewHtml(data));
            // No page size of our own: print() lays the text out at the writer's
            // resolution, so that point sizes stay point sizes.
            document.print(&writer);
            written = QFileInfo::exists(file);
        }
        if (written)
            data.setPreviewPDFItemList({{file, QStringLiteral("ELSTER-Vorschau Ihres Einspruchs")}});
        else
            errors << QStringLiteral("Die Vorschau konnte nicht geschrieben werden.");
    }
    data.setErrorLines(errors);
    return errors.isEmpty();
}

void kvoElsterTaxCore::removePreview(const QList<kvoElsterPDFPrintItem>& items)
{
    for (const kvoElsterPDFPrintItem& item : items) {
        QFile::remove(item.pdfDateiname);
        QDir().rmdir(QFileInfo(item.pdfDateiname).absolutePath());
    }
}
