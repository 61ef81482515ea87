#include "services/bescheidpruefung/wizards/bescheidpruefungeinspruchdokument.h"

#include "base/log/vnlog.h"
#include "elster/notices/bds003.h"
#include "gui/print/pdffile.h"
#include "office/docxwriter.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"
#include "widgets/text/ownresourcedocument.h"

#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>

namespace KVO {

namespace {

const DocxPageLayout kLayout;
constexpr qreal kFontSize = 10.5;

} // namespace

std::unique_ptr<QTextDocument> BescheidpruefungEinspruchDokument::build(BescheidpruefungWizardData& data, Form form)
{
    // The letter holds the case's and the user's texts: its pictures and
    // style sheets may come only from the program's own resources.
    auto document = std::make_unique<OwnResourceDocument>();
    QFont font = document->defaultFont();
    font.setPointSizeF(kFontSize);
    document->setDefaultFont(font);
    document->setHtml(data.getBriefkopf(form == EMail, false));
    QTextCursor cursor(document.get());
    const auto insert = [&cursor](const QString& html) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertHtml(html);
    };
    BescheidpruefungVorlagen templates;
    insert(data.getBetreffUndAnrede(templates));
    const QString suspension = data.getAussetzungText();
    if (!suspension.isEmpty())
        insert(suspension);
    const Bds003_* record = data.getBescheidDatenBase();
    bool first = true;
    for (const auto& point : data.getEinspruchPunkteSortiert()) {
        const BescheidVariable* entry = record ? record->entry(point.first) : nullptr;
        if (!entry) {
            kvo_logAssert(__FILE__, __LINE__, QStringLiteral("Variable nicht gefunden: %1").arg(point.first));
            continue;
        }
        for (const QString& part : entry->getEinspruchText().split(BescheidpruefungWizardData::kEinspruchSeparator)) {
            if (part.simplified().isEmpty())
                continue;
            insert((first ? QString() : QStringLiteral("<br><br>"))
                   + QStringLiteral("<b>%1</b><br><br>").arg(point.second.toHtmlEscaped()) + part);
            first = false;
        }
    }
    insert(data.getSchluss(templates));
    return document;
}

bool BescheidpruefungEinspruchDokument::writePdf(QTextDocument& document, const QString& path, const QString& title,
                                                  KvoPlatformApi::WriteError* error)
{
    return PdfFile::print(
        path, title,
        [&document](QPrinter& printer) {
            printer.setFullPage(false);
            printer.setPageOrientation(QPageLayout::Portrait);
            printer.setPageMargins(kLayout.margins, QPageLayout::Millimeter);
            document.print(&printer);
            return true;
        },
        error);
}

bool BescheidpruefungEinspruchDokument::writeDocx(const QTextDocument& document, const QString& path, QString* error)
{
    return DocxWriter::write(document, path, kLayout, error);
}

} // namespace KVO
