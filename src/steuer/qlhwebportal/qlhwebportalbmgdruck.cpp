/*
 * Lays out the membership-fee basis as a printable page and opens it in the form preview. show()
 * lets KVO_QlhWebPortal::berechneBMG fill the lines and the total, and passes them to build() with
 * the member and today's date. build() puts a dated page header, the member's name and number and
 * a table into one print text. It does not add up the lines itself, so the total must belong to
 * the lines it is given.
 */
#include "steuer/qlhwebportal/qlhwebportalbmgdruck.h"

#include "core/data/datentyp.h"
#include "steuer/qlhwebportal/qlhwebportal.h"

#include "core/options/vnoptionsglobal.h"
#include "core/print/anlage.h"
#include "gui/application/vncommonapplication.h"
#include "gui/message/vnmessagebox.h"
#include "gui/viewer/formularapp.h"
#include "interview/personenlist.h"

#include <QApplication>

namespace {

// Header and sum row, and every other line.
const vnColor kHeadColour(180, 180, 180, 255);
const vnColor kStripeColour(230, 230, 230, 255);

// Grouped with two decimals and the currency sign.
constexpr int kAmountFormat = 76;

void header(zPrintString& text, const QDate& date)
{
    text.beginPageHeader();
    text.appendText(QStringLiteral("Datum: ") + date.toString(QStringLiteral("dd.MM.yyyy")));
    text.tab(3);
    text.linefeed(2);
    text.endPageHeaderWithRule();
}

void memberBlock(zPrintString& text, const HortelPersonInfo& member)
{
    text.font(16, 0);
    text.resetPar();
    text.setTab(40, 0);
    text.setTab(170, 1);
    const auto line = [&text](const QString& label, const QString& value) {
        text.bold(true);
        text.appendText(label);
        text.bold(false);
        text.tab();
        text.appendText(value);
    };
    line(QStringLiteral("Mitglied: "), member.vorname + QLatin1Char(' ') + member.name);
    text.linefeed();
    line(QStringLiteral("Mitgliedsnummer: "), member.mitgliedsnummer);
    text.linefeed(2);
}

// Takes plain text: each value is escaped here, so callers must not escape names or captions
// beforehand. The values have to fit the columns named in layout.
psRow row(const QString& layout, const QStringList& values, const vnColor& background, int style, int lines)
{
    psRow made(layout, background, style, lines);
    QStringList cells;
    for (const QString& value : values)
        cells.append(zPrintString::escape(value));
    made.setCells(cells);
    return made;
}

} // namespace

QString KVO_QlhWebPortalBmgDruck::title() { return QStringLiteral("Bemessungsgrundlage für %1").arg(2018); }

zPrintString KVO_QlhWebPortalBmgDruck::build(const QList<KVO_QlhWebPortalBmgZeile>& lines, const EuroType& total,
                                             const HortelPersonInfo& member, const QDate& date)
{
    zPrintString text;
    text.doctitle(title());
    header(text, date);
    memberBlock(text, member);

    // Each kind of row adds up to the same width of 170: 40 + 90 + 40 for the lines, 170 for the
    // heading, 130 + 40 for the sum. Changing one column means adjusting the other layouts too.
    const QString layout = QStringLiteral("L40,L90,R40");
    psTable table(layout, 15, 0, 1, 3);
    table.setHeader(row(QStringLiteral("L170"), {title()}, kHeadColour, 2, 1));
    for (int i = 0; i < lines.size(); ++i) {
        const KVO_QlhWebPortalBmgZeile& line = lines.at(i);
        table.appendRow(row(layout, {line.anlage, line.bezeichnung, line.betrag.getText(2, kAmountFormat)},
                            i % 2 == 0 ? kStripeColour : vnColor(), 0, 0));
    }
    table.appendRow(row(QStringLiteral("L130,R40"),
                        {QStringLiteral("Bemessungsgrundlage:"), total.getText(2, kAmountFormat)}, kHeadColour, 1, 1));
    table.toPrintString(text);
    return text;
}

vnFormularPreview* KVO_QlhWebPortalBmgDruck::show()
{
    bool rental = false;
    QList<KVO_QlhWebPortalBmgZeile> lines;
    const EuroType total = KVO_QlhWebPortal::berechneBMG(rental, lines);
    QWidget* main = vnCommonApplication::appMainWidget(false);
    // The list decides, not the total: berechneBMG leaves it empty when nothing counted and also
    // when there is no case or computation, so these situations end in the same notice.
    if (lines.isEmpty()) {
        kvoMessageHinweis(main,
                          QStringLiteral("In der Datei existieren keine relevanten Daten für die Berechnung der "
                                         "Bemessungsgrundlage."),
                          false, QStringLiteral("Hinweis"));
        return nullptr;
    }
    Anlage page;
    page.setBesitzer(3);
    page.setTitel(title(), 1);
    page.setString(build(lines, total, HortelPersonInfo::getPersonInfo(0), QDate::currentDate()));
    // The print job carries the title for this session only.
    vnOptionsGlobal::updateOptionDataNotPersistent(DatenTyp(title()), QStringLiteral("GlobalPrintJobName"),
                                                   QStringLiteral("Printer"));
    // A modal dialog blocks input to windows outside it, so the preview gets that dialog as parent
    // while one is open, and the main widget otherwise.
    QWidget* modal = QApplication::activeModalWidget();
    return vnFormularPreview::showAnlagenWindow(modal ? modal : main, title(), {page});
}
