#include "services/bescheidpruefung/steps/bescheidpruefungvergleichdruck.h"

#include "core/data/datentyp.h"
#include "core/options/vnoptionsglobal.h"
#include "core/print/anlage.h"
#include "elster/notices/bds003.h"
#include "gui/viewer/formularapp.h"
#include "kvoservices/parser/parser.h"
#include "services/bescheidpruefung/steps/bescheidpruefungpruefwidget.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"

#include <QTextDocumentFragment>

namespace KVO {

namespace {

const QString kTitel = QStringLiteral("Bescheidprüfung");
const QString kSixCells = QStringLiteral("L1,L81,R27,R27,R27,L8");
const vnColor kMainTitle(180, 180, 180, 255);
const vnColor kTitle(230, 230, 230, 255);

using Line = BescheidpruefungPrintLine;

// Line texts are the definition's HTML; values are plain. Both print as
// written.
QString plain(const QString& html)
{
    return zPrintString::escape(QTextDocumentFragment::fromHtml(html).toPlainText().simplified());
}

const BescheidVariable* entryOf(const BescheidpruefungWizardData* data, const QString& variable)
{
    const Bds003_* record = data ? data->getBescheidDatenBase() : nullptr;
    return record ? record->entry(variable) : nullptr;
}

QString mark(const BescheidpruefungWizardData* data, const QString& variable)
{
    const BescheidVariable* entry = entryOf(data, variable);
    const int evaluation = entry ? entry->getBewertung() : 0;
    if (evaluation == 1)
        return QStringLiteral("\\f4 J \\f0");
    if (evaluation == 2)
        return QStringLiteral("\\f4 L \\f0");
    return QString();
}

bool passesFilter(const BescheidpruefungWizardData* data, const QString& variable, int filter)
{
    if (filter != BescheidpruefungPruefwidget::Ungeprueft && filter != BescheidpruefungPruefwidget::Geprueft)
        return true;
    const BescheidVariable* entry = entryOf(data, variable);
    const bool read = entry && entry->isGelesen();
    return read == (filter == BescheidpruefungPruefwidget::Geprueft);
}

// Rows inside a title group put the text into the first cell, others into
// the second.
psRow row(const QString& layout, const Line& line, bool inGroup, const vnColor& background, int style, int lines,
          const QString& lastCell = QString())
{
    psRow made(layout, background, style, lines, vnColor(), 0);
    made.setCells({inGroup ? plain(line.text) : QString(), inGroup ? QString() : plain(line.text),
                   plain(line.finanzamt), plain(line.programm), plain(line.differenz), lastCell});
    return made;
}

void writeTable(zPrintString& text, const psTable& table)
{
    table.toPrintString(text);
    text.linefeed();
}

void header(zPrintString& text, int filter, const BescheidpruefungWizardData* data)
{
    static const char* const titles[] = {"Relevante Abweichungen", "Ungeprüfte Abweichungen", "Geprüfte Abweichungen",
                                         "Alles"};
    text.doctitle(kTitel);
    text.beginPageHeader();
    text.bold(true);
    QString name;
    QString second;
    if (data)
        data->getPersonenNamen(name, second);
    text.appendText(name);
    text.tab(3);
    text.append(QStringLiteral("Seite %pgn"));
    text.linefeed();
    if (!second.isEmpty())
        text.appendText(second);
    text.tab(3);
    text.bold(false);
    text.appendText(QStringLiteral("Vergleich des heruntergeladenen Bescheides (%1)")
                        .arg(QString::fromUtf8(titles[qBound(0, filter, 3)])));
    text.linefeed();
    text.appendText(KvoServices::Parser::instance()->replaceMacro(QStringLiteral("$MODITITLE(0)"), KvoServices::ParserConfig()));
    text.linefeed(2);
    text.endPageHeaderWithRule();
    text.font(16, 0);
}

} // namespace

zPrintString BescheidpruefungVergleichDruck::build(const QVector<BescheidpruefungPrintLine>& lines, int filterModus,
                                                   const BescheidpruefungWizardData* data)
{
    zPrintString text;
    header(text, filterModus, data);
    for (int i = 0; i < lines.size(); ++i) {
        const Line& line = lines.at(i);
        switch (line.kind) {
        case Line::MainTitle: {
            psTable table(kSixCells, 15, 0, 1, 3);
            table.setHeader(row(kSixCells, line, false, kMainTitle, 2, 1));
            while (i + 1 < lines.size() && lines.at(i + 1).kind == Line::Title)
                table.appendRow(row(kSixCells, lines.at(++i), false, kTitle, 0, 1));
            writeTable(text, table);
            break;
        }
        case Line::GroupTitle: {
            psTable table(QStringLiteral("L170"), 15, 0, 1, 3);
            psRow title(QStringLiteral("L1,L169"), kTitle, 2, 1, vnColor(), 0);
            title.setCells({QString(), plain(line.text)});
            table.setHeader(title);
            bool printed = false;
            while (i + 1 < lines.size()) {
                const Line& next = lines.at(i + 1);
                if (next.kind != Line::GroupDeviation && next.kind != Line::GroupLine && next.kind != Line::GroupSum)
                    break;
                ++i;
                if (next.kind == Line::GroupLine) {
                    table.appendRow(row(kSixCells, next, true, vnColor(), 0, 0));
                    printed = true;
                } else if (next.kind == Line::GroupDeviation && passesFilter(data, next.variable, filterModus)) {
                    table.appendRow(row(kSixCells, next, true, vnColor(), 0, 0, mark(data, next.variable)));
                    printed = true;
                } else if (next.kind == Line::GroupSum) {
                    table.appendRow(row(kSixCells, next, true, kTitle, 1, 1));
                }
            }
            if (printed)
                writeTable(text, table);
            break;
        }
        case Line::Deviation:
            if (passesFilter(data, line.variable, filterModus)) {
                psTable table(kSixCells, 15, 0, 1, 3);
                table.appendRow(row(kSixCells, line, false, vnColor(), 0, 0, mark(data, line.variable)));
                writeTable(text, table);
            }
            break;
        case Line::Line: {
            psTable table(kSixCells, 15, 0, 1, 3);
            table.appendRow(row(kSixCells, line, false, vnColor(), 0, 0));
            writeTable(text, table);
            break;
        }
        default:
            // Title lines away from a main title, stray group lines and
            // empty records print nothing.
            break;
        }
    }
    return text;
}

vnFormularPreview* BescheidpruefungVergleichDruck::showPreview(BescheidpruefungPruefwidget& page)
{
    Anlage anlage(nullptr, 0, nullptr, 0);
    anlage.setBesitzer(3);
    anlage.setTitel(kTitel, 1);
    anlage.setTitel(kTitel, 0);
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(kTitel), QStringLiteral("GlobalPrintJobName"),
                                                   QStringLiteral("Printer"));
    anlage.setString(build(page.printLines(), page.getFilterModus(), page.data()));
    return vnFormularPreview::showAnlagenWindow(&page, kTitel, {anlage});
}

} // namespace KVO
