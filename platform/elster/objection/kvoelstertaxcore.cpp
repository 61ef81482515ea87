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

const QString kTitle = QStringLiteral("Einspruch");

// The objection as the office prints it: its header (under the title when
// asked), then each reason under its heading (the reasons are the program's
// HTML).
QString previewHtml(const kvoElsterEinspruchData& data, bool withTitle)
{
    QString html = withTitle ? QStringLiteral("<h2>%1</h2>").arg(kTitle) : QString();
    html += QStringLiteral("<p>Steuernummer: %1<br>Bescheid vom %2</p>")
                       .arg(escaped(data.getSteuernummer()), data.getBescheiddatum().toString(QStringLiteral("dd.MM.yyyy")));
    if (data.isAussetzungDerVollziehung())
        html += QStringLiteral("<p>Antrag auf Aussetzung der Vollziehung</p>");
    for (const ElsterAPI::BegruendungItem& item : data.getBegruendungen())
        html += QStringLiteral("<h3>%1</h3>%2").arg(escaped(item.titel), item.text);
    return html;
}

kvoElsterTaxCore::InputCheck& inputCheck()
{
    static kvoElsterTaxCore::InputCheck check;
    return check;
}

} // namespace

kvoElsterTaxCore::InputCheck kvoElsterTaxCore::setInputCheck(InputCheck check)
{
    std::swap(inputCheck(), check);
    return check;
}

bool kvoElsterTaxCore::validate(const kvoElsterJahressteuerData& data, QStringList* errors)
{
    errors->clear();
    if (data.isEmpty())
        errors->append(QStringLiteral("Es ist kein Formular mit Angaben für die Erklärung ausgewählt."));
    else if (!inputCheck())
        errors->append(QStringLiteral("Die Eingabeprüfung ist nicht eingerichtet."));
    else
        *errors = inputCheck()(data.slot(), data.getBesitzer());
    return errors->isEmpty();
}

QStringList kvoElsterTaxCore::check(const kvoElsterEinspruchData& data)
{
    QStringList errors;
    if (data.getSteuernummer().trimmed().isEmpty())
        errors << QStringLiteral("Die Steuernummer des Bescheids fehlt.");
    if (data.getBegruendungen().isEmpty())
        errors << QStringLiteral("Der Einspruch enthält keine Begründung.");
    return errors;
}

FormDocument kvoElsterTaxCore::document(const kvoElsterEinspruchData& data)
{
    FormDocument document;
    // The document's title heads the page.
    document.title = kTitle;
    FormDocumentForm page;
    page.html = previewHtml(data, false);
    document.forms.append(page);
    return document;
}

bool kvoElsterTaxCore::preview(kvoElsterEinspruchData& data)
{
    QStringList errors = check(data);
    data.setPreviewPDFItemList({});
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
            document.setHtml(previewHtml(data, true));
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
