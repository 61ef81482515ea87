#include "elster/objection/kvoelstertaxcore.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "elster/certificates/elstercertificate.h"
#include "elster/checks/kvoelsterversion.h"
#include "elster/filing/elsterfiling.h"
#include "gui/print/epa.h"
#include "gui/print/formdocumentpdf.h"
#include "gui/print/pdffile.h"
#include "gui/print/vnprinterlist.h"
#include "kvoservices/files/temporarilyfilestrash.h"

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

// Writes the content into the folder; the path, registered for removal, or
// empty.
QString keepTemporarily(const QString& folder, const QString& name, const QByteArray& content)
{
    if (folder.isEmpty() || content.isEmpty())
        return QString();
    const QString path = QDir::toNativeSeparators(QDir(folder).filePath(name));
    if (!KvoPlatformApi::UserFile::write(path, content))
        return QString();
    KvoServices::TemporarilyFilesTrash::instance()->addFile(0, path);
    return path;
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
    else if (data.dataType() != EPA_::Einkommensteuer) {
        // The input check is the income-tax return's: the office needs the
        // business's tax number for any other.
        if (data.steuernummer().trimmed().isEmpty())
            errors->append(QStringLiteral("Die Steuernummer fehlt."));
    } else if (!inputCheck())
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
            {
                QPdfWriter writer(file);
                writer.setPageSize(QPageSize(QPageSize::A4));
                writer.setPageMargins(QMarginsF(25, 20, 20, 20), QPageLayout::Millimeter);
                QTextDocument document;
                document.setHtml(previewHtml(data, true));
                // No page size of our own: print() lays the text out at the writer's
                // resolution, so that point sizes stay point sizes.
                document.print(&writer);
            }
            // A full disk leaves a file that is no whole PDF.
            written = PdfFile::isComplete(file);
            if (!written)
                QFile::remove(file);
        }
        if (written)
            data.setPreviewPDFItemList({{file, QStringLiteral("ELSTER-Vorschau Ihres Einspruchs")}});
        else
            errors << QStringLiteral("Die Vorschau konnte nicht geschrieben werden.");
    }
    data.setErrorLines(errors);
    return errors.isEmpty();
}

kvoElsterTaxCore::~kvoElsterTaxCore()
{
    for (const QString& folder : m_folders)
        QDir().rmdir(folder);
}

QString kvoElsterTaxCore::newFolder(const QString& prefix)
{
    // A folder of its own (0700).
    QTemporaryDir folder(KvoPlatformApi::Directories::tempDir() + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX"));
    folder.setAutoRemove(false);
    if (!folder.isValid())
        return QString();
    m_folders.append(folder.path());
    return folder.path();
}

void kvoElsterTaxCore::setError(const QString& reason, int besitzer)
{
    m_errorLines.clear();
    if (!reason.isEmpty())
        m_errorLines.append(ElsterErrorZeile::fromText(QStringLiteral("%1"), {reason}, besitzer));
}

bool kvoElsterTaxCore::validate(kvoElsterJahressteuerData& data, bool)
{
    QStringList errors;
    const bool valid = validate(static_cast<const kvoElsterJahressteuerData&>(data), &errors);
    m_errorLines.clear();
    for (const QString& error : errors)
        m_errorLines.append(ElsterErrorZeile::fromText(QStringLiteral("%1"), {error}, data.getBesitzer()));
    return valid;
}

bool kvoElsterTaxCore::preview(kvoElsterJahressteuerData& data)
{
    data.setItemList({});
    if (data.isEmpty()) {
        setError(QStringLiteral("Es ist kein Formular mit Angaben für die Erklärung ausgewählt."), data.getBesitzer());
        return false;
    }
    const QString path = keepTemporarily(newFolder(QStringLiteral("vorschau")), data.fileBaseName() + QStringLiteral(".pdf"),
                                         FormDocumentPdf::render(data.document()));
    if (path.isEmpty()) {
        setError(QStringLiteral("Die Vorschau konnte nicht geschrieben werden."), data.getBesitzer());
        return false;
    }
    setError(QString(), data.getBesitzer());
    kvoElsterJahressteuerItem item(data.dataType(), data.getSteuerbescheidRequest());
    item.setPreviewResponse(ElsterAPI::PreviewResponseData(path, data.document().title));
    data.setItemList({item});
    return true;
}

bool kvoElsterTaxCore::send(kvoElsterJahressteuerData& data, const ElsterAPI::CertificateConfiguration& certificate)
{
    data.setItemList({});
    const int owner = data.getBesitzer();
    const vnElsterCheckOptions options = vnElsterCheckOptions::getDefaultValuesFromOtherData();
    QString problem;
    if (kvoElsterVersion::checkElster(options, problem) == 0) {
        setError(problem, owner);
        return false;
    }
    ElsterCertificate signer;
    if (!certificate.isEmpty()) {
        if (!certificate.hasPin()) {
            setError(QStringLiteral("Für das Zertifikat ist keine PIN angegeben."), owner);
            return false;
        }
        if (!ElsterCertificate::readFile(certificate.getPath(), &signer, &problem)) {
            setError(problem, owner);
            return false;
        }
    }
    kvoElsterJahressteuerItem item(data.dataType());
    const kvoAbgabeDaten filing =
        ElsterFiling::file(data, TaxOfficeFolder(options.taxOfficeRoot), certificate.isEmpty() ? nullptr : &signer,
                           certificate.getPin(), &problem, &item);
    if (filing.isEmpty()) {
        setError(problem, owner);
        return false;
    }
    setError(QString(), owner);
    data.setItemList({item});
    return true;
}

std::unique_ptr<vnFviewTreeNode> kvoElsterTaxCore::packageTree(const kvoElsterJahressteuerData& data)
{
    auto root = std::make_unique<vnFviewTreeNode>(data.document().title);
    const QList<FormDocumentForm>& forms = data.document().forms;
    for (int i = 0; i < data.dlgPaths().size() && i < forms.size(); ++i)
        root->addChild(std::make_unique<vnFviewTreeNode>(forms.at(i).title, Identifikator(data.dlgPaths().at(i))));
    root->setSelected(true);
    return root;
}

bool kvoElsterTaxCore::print(kvoElsterJahressteuerData& data, const kvoPrintJobOptions& options)
{
    QString problem;
    data.setPrintResult(nullptr);
    if (data.isEmpty())
        problem = QStringLiteral("Es ist kein Formular mit Angaben für die Erklärung ausgewählt.");
    else if (printDocument(data.document(), options, &problem))
        data.setPrintResult(std::make_shared<kvoElsterPrintResult>(packageTree(data)));
    setError(problem, data.getBesitzer());
    return problem.isEmpty();
}

bool kvoElsterTaxCore::printDocument(FormDocument document, const kvoPrintJobOptions& options, QString* problem)
{
    QList<FormDocument> copies;
    for (const QString& copyLine : options.copyLines()) {
        document.copyLine = copyLine;
        copies.append(document);
    }
    const FormularDruck::Target& target = options.printer();
    const QString title = options.title().isEmpty() ? document.title : options.title();
    if (FormularDruck::printDocuments(copies, title, target))
        return true;
    *problem = vnPrinterList::isPdfPrinter(target.printer)
                   ? QStringLiteral("Die PDF-Datei %1 konnte nicht geschrieben werden.").arg(target.pdfPath)
                   : QStringLiteral("Der Drucker %1 hat den Ausdruck nicht angenommen.").arg(target.printer);
    return false;
}

void kvoElsterTaxCore::removePreview(const QList<kvoElsterPDFPrintItem>& items)
{
    for (const kvoElsterPDFPrintItem& item : items) {
        QFile::remove(item.pdfDateiname);
        QDir().rmdir(QFileInfo(item.pdfDateiname).absolutePath());
    }
}
