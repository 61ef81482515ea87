#include "gui/print/formulardruck.h"

#include "base/dirs/directories.h"
#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "gui/print/formdocumentpainter.h"
#include "gui/print/formdocumentpdf.h"
#include "gui/print/kvoprintjoboptions.h"
#include "gui/print/pdffile.h"
#include "gui/print/vnprinterlist.h"
#include "interview/formularinhalt.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <memory>
#include <vector>

namespace {

bool paintCopies(QPrinter& printer, const std::vector<std::unique_ptr<FormDocumentPainter>>& copies, const QPointF& shift)
{
    QList<const FormDocumentPainter*> documents;
    for (const auto& copy : copies)
        documents.append(copy.get());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const bool complete = FormDocumentPdf::paint(painter, printer, documents, shift);
    return painter.end() && complete;
}

} // namespace

QStringList FormularDruck::copyLines()
{
    const QString section = OptionSection::Printer;
    int kinds = 0;
    if (vnOptionsGlobal::getBoolOption(OptionKey::AusdruckFinanzamt, section))
        kinds |= kvoPrintJobOptions::CopyTaxOffice;
    if (vnOptionsGlobal::getBoolOption(OptionKey::AusdruckEigeneUnterlagen, section))
        kinds |= kvoPrintJobOptions::CopyOwnRecords;
    if (vnOptionsGlobal::getBoolOption(OptionKey::AusdruckMandant, section))
        kinds |= kvoPrintJobOptions::CopyClient;
    const int count = vnOptionsGlobal::getOptionData(OptionKey::AusdruckAnzahl, section).toInt();
    return kvoPrintJobOptions(3, kinds, true, count, QString()).copyLines();
}

QString FormularDruck::quickPrintFile(const QString& caseName, const QDateTime& time)
{
    QString name = QFileInfo(caseName).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("Steuerfall");
    return QDir(KvoPlatformApi::Directories::saveDir())
        .filePath(QStringLiteral("%1_%2.pdf").arg(name, time.toString(QStringLiteral("yyyyMMdd-HHmmss"))));
}

bool FormularDruck::print(const FormularTypeBase& content, const QList<const FormularSeite*>& pages,
                          const QStringList& copies, const Target& target)
{
    // A copy with nothing for its reader (the computation alone holds
    // nothing for the tax office) is left out; the others print.
    QList<FormDocument> documents;
    for (const QString& copy : copies) {
        const FormDocument document = content.document(pages, copy);
        if (!document.forms.isEmpty())
            documents.append(document);
    }
    return printDocuments(documents, content.title(), target);
}

bool FormularDruck::printDocuments(const QList<FormDocument>& documents, const QString& title, const Target& target)
{
    std::vector<std::unique_ptr<FormDocumentPainter>> painters;
    for (const FormDocument& document : documents)
        painters.push_back(std::make_unique<FormDocumentPainter>(document));
    if (painters.empty())
        return false;
    const QPointF shift = FormAdjustment::inPoints(FormAdjustment::offset(target.printer));
    return printOn(target, title,
                   [&painters, shift](QPrinter& printer) { return paintCopies(printer, painters, shift); });
}

bool FormularDruck::printTestPage(const FormAdjustment::Offset& offset, const Target& target)
{
    return printOn(target, QStringLiteral("Testseite Formularjustierung"), [&offset](QPrinter& printer) {
        QPainter painter;
        if (!painter.begin(&printer))
            return false;
        // Points to device pixels, as the form pages are drawn.
        const qreal scale = printer.width() / FormDocumentPainter::pageSize().width();
        painter.scale(scale, scale);
        FormAdjustment::paintTestPage(painter, offset);
        return painter.end();
    });
}

bool FormularDruck::printOn(const Target& target, const QString& title, const std::function<bool(QPrinter&)>& paint)
{
    if (vnPrinterList::isPdfPrinter(target.printer)) {
        KvoPlatformApi::UserFile::makeFolder(QFileInfo(target.pdfPath).absolutePath());
        return PdfFile::print(target.pdfPath, title, paint);
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(target.printer);
    if (info.isNull()) {
        vn_logWarning(QStringLiteral("Drucker %1 nicht gefunden").arg(target.printer));
        return false;
    }
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
    printer.setDocName(title);
    return paint(printer);
}
