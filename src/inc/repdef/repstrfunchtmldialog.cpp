// The summaries that input forms show beside their fields (a person's
// disability allowance, four allowances of a child) and two macros that
// shorten a text or a variable's value. The summaries are HTML tables whose
// cells hold further macros ("$IF", "$GET", "$DLGSUB", "$CUR", the persons'
// case forms), expanded by the engine afterwards against the case data; their
// arguments come from the program's own form pages and go in as written.
#include "base/log/vnlog.h"
#include "core/macro/repnode.h"
#include "core/model/datenbase.h"
#include "core/script/parsestruct.h"
#include "core/text/literaltext.h"
#include "core/text/stringhelper.h"
#include "inc/repdef/repstrfuncs.h"

#include <QStringList>

namespace {

enum Macro {
    Behinderung = 6,
    Ausbildungsfreibetrag = 8,
    Schulgeld = 9,
    Kinderbetreuungskosten = 10,
    Entlastungsbetrag = 11,
    TruncateText = 12,
    TruncateVar = 13
};

// The lines of a summary, each ended by a line feed.
class HtmlLines
{
public:
    HtmlLines& operator<<(const QString& line)
    {
        m_text += line + QLatin1Char('\n');
        return *this;
    }
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

void heading(HtmlLines& html, const QString& title)
{
    html << QStringLiteral("<table width=\"100%\">") << QStringLiteral("   <tr>")
         << QStringLiteral("      <td width=\"85%\">") << QStringLiteral("         <b>") + title + QStringLiteral("</b>")
         << QStringLiteral("      </td>") << QStringLiteral("      <td width=\"15%\">") << QStringLiteral("      </td>")
         << QStringLiteral("   </tr>");
}

void linkRow(HtmlLines& html, const QString& link)
{
    html << QStringLiteral("   <tr>") << QStringLiteral("      <td colspan=\"2\" align=\"right\">") << link
         << QStringLiteral("      </td>") << QStringLiteral("   </tr>") << QStringLiteral("</table>");
}

// "$HTMLAGBDIALOG(name,record path,dialog path)".
QString disabilitySummary(const QString& args)
{
    QString name, rest, recordPath, dialogPath;
    StringHelper::separateSave(args, QStringLiteral(","), name, rest);
    StringHelper::separateSave(rest, QStringLiteral(","), recordPath, dialogPath);

    HtmlLines html;
    heading(html, QStringLiteral("Angaben zur Behinderung für ") + name);
    struct Row
    {
        QString field;
        const char* present;
        const char* absent;
    };
    const bool child = recordPath.contains(QLatin1String("Ki0001"), Qt::CaseSensitive);
    const Row rows[] = {
        {QStringLiteral("AufteilungEhegattenAnteilPauschal[0]"), "Der Behinderten-Pauschbetrag beträgt;",
         "Es wird kein Behinderten-Pauschbetrag gewährt."},
        {QStringLiteral("AufteilungEhegattenAnteilTatsaechlich[0]"), "Die tatsächlichen Kosten der Behinderung betragen;",
         "Es wurden keine tatsächlichen Kosten der Behinderung erfasst."},
        {QStringLiteral("AufteilungEhegattenAnteilPrivatfahrten[0]"),
         "Die Aufwendungen für Privatfahrten bei Behinderung betragen;",
         "Es wurden keine Privatfahrten bei Behinderung erfasst."},
        {child ? QStringLiteral("KindHinterbliebenenPauschbetrag[0]") : QStringLiteral("HinterbliebendePauschale"),
         "Es wird eine Hinterbliebenenpauschale gewährt in Höhe von;",
         "Es wird keine Hinterbliebenenpauschale berücksichtigt."},
    };
    for (const Row& row : rows) {
        const QString reference = recordPath + QStringLiteral("\\aa2_") + row.field;
        html << QStringLiteral("   <tr>") << QStringLiteral("      <td width=\"85%\">")
             << QStringLiteral("         $IF(get(") + reference + QStringLiteral(")!=0;")
             << QStringLiteral("            ") + QString::fromUtf8(row.present)
             << QStringLiteral("            ") + QString::fromUtf8(row.absent) << QStringLiteral("         )")
             << QStringLiteral("      </td>") << QStringLiteral("      <td align=\"right\" valign=\"bottom\" width=\"15%\">")
             << QStringLiteral("         $IF(get(") + reference + QStringLiteral(")!=0;")
             << QStringLiteral("            $GET(") + reference + QStringLiteral(") $CUR") << QStringLiteral("         )")
             << QStringLiteral("      </td>") << QStringLiteral("   </tr>");
    }
    QString linkText = QStringLiteral("         zum Kind");
    if (dialogPath == QLatin1String("AA[M]\\AA0001"))
        linkText = QStringLiteral("         zu den persönlichen Daten $des_STEUERPFLICHTIGEN");
    else if (dialogPath == QLatin1String("AA[M]\\AA0006"))
        linkText = QStringLiteral("         zu den persönlichen Daten $des_EHEPARTNERS");
    linkRow(html, QStringLiteral("         $DLGSUB(") + dialogPath + QStringLiteral(",<span style=\"white-space:nowrap\">")
                      + linkText + QStringLiteral("         </span>)"));
    return html.text();
}

// The summaries of a child: the argument is the child's number, inserted as
// written (not trimmed) into every reference.
QString childSummary(int macro, const QString& n)
{
    const auto c = [&n](const char* field) {
        return QStringLiteral("Ki_[M]\\Ki0000_\\Ki0001_{") + n + QStringLiteral("}\\ki1_") + QLatin1String(field);
    };
    const auto get = [&c](const char* field) { return QStringLiteral("get(") + c(field) + QLatin1Char(')'); };
    const QString blank9 = QStringLiteral("         ");
    const QString blank12 = QStringLiteral("            ");
    const QString blank15 = QStringLiteral("               ");
    QString title;
    QStringList left, right;
    switch (macro) {
    case Ausbildungsfreibetrag:
        title = QStringLiteral("Ausbildungsfreibetrag");
        left = QStringList{blank9 + QStringLiteral("$IF(") + get("darfAusbildungsfreibetrag") + QStringLiteral("==0;"),
                blank12 + QStringLiteral("Die Voraussetzungen für die Gewährung eines Ausbildungsfreibetrags sind nicht erfüllt.;"),
                blank12 + QStringLiteral("$IF(") + get("SonderbedarfBerufsausbildung") + QStringLiteral("==0;"),
                blank15 + QStringLiteral("Es ist kein zu berücksichtigender Ausbildungsfreibetrag vorhanden.;"),
                blank15 + QStringLiteral("Der abzugsfähige Ausbildungsfreibetrag beträgt"), blank9 + QStringLiteral("))")};
        right = QStringList{blank9 + QStringLiteral("$IF(") + get("darfAusbildungsfreibetrag") + QStringLiteral("!=0 && ")
                     + get("SonderbedarfBerufsausbildung") + QStringLiteral("!=0;"),
                 blank12 + QStringLiteral("$GET(") + c("SonderbedarfBerufsausbildung") + QStringLiteral(") $CUR"),
                 blank9 + QStringLiteral(")")};
        break;
    case Schulgeld:
        title = QStringLiteral("Schulgeld");
        left = QStringList{blank9 + QStringLiteral("$IF(") + get("hatKinderfreibetrag") + QStringLiteral("==0;"),
                blank12 + QStringLiteral("Die Voraussetzungen für einen Ansatz von Schulgeld sind nicht erfüllt.;"),
                blank12 + QStringLiteral("$IF(") + get("hatSchulgeld") + QStringLiteral("==0 || ") + get("Schulgeld")
                    + QStringLiteral("==0;"),
                blank15 + QStringLiteral("Es wurde kein Schulgeld gezahlt, das steuerlich anerkannt wird.;"),
                blank15 + QStringLiteral("Die eingetragenen Aufwendungen betragen"), blank9 + QStringLiteral("))")};
        right = QStringList{blank9 + QStringLiteral("$IF(") + get("hatKinderfreibetrag") + QStringLiteral("!=0 && ") + get("hatSchulgeld")
                     + QStringLiteral("!=0 && ") + get("Schulgeld") + QStringLiteral("!=0;"),
                 blank12 + QStringLiteral("<nobr>$GET(") + c("Schulgeld") + QStringLiteral(") $CUR</nobr>"),
                 blank9 + QStringLiteral(")")};
        break;
    case Kinderbetreuungskosten:
        title = QStringLiteral("Kinderbetreuungskosten");
        left = QStringList{blank9 + QStringLiteral("$IF(") + get("Kinderbetreuungskosten") + QStringLiteral("!=0;"),
                blank12 + QStringLiteral("Die zu berücksichtigenden Kinderbetreuungskosten betragen;"),
                blank12 + QStringLiteral("Es wurden keine zu berücksichtigenden Kinderbetreuungskosten erfasst."),
                blank9 + QStringLiteral(")")};
        right = QStringList{blank9 + QStringLiteral("$IF(") + get("Kinderbetreuungskosten") + QStringLiteral("!=0;"),
                 blank12 + QStringLiteral("$GET(") + c("Kinderbetreuungskosten") + QStringLiteral(") $CUR"),
                 blank9 + QStringLiteral(")")};
        break;
    default: {
        title = QStringLiteral("Entlastungsbetrag");
        const QString notEntitled = get("darfEntlastungsbetragAlleinerziehende") + QStringLiteral("==0 && (")
                                    + get("istAlleinerziehender") + QStringLiteral("==0 || ") + get("KindHaushaltzuhoerig")
                                    + QStringLiteral("==0 || ") + get("WohnungGemeldet") + QStringLiteral("==0)");
        left = QStringList{blank9 + QStringLiteral("$IF(") + notEntitled + QLatin1Char(';'),
                blank12 + QStringLiteral("Die Voraussetzungen für einen Ansatz des Entlastungsbetrags sind nicht erfüllt.;"),
                blank12 + QStringLiteral("$IF(") + get("EntlastungsbetragBeruecksichtigungsmonate") + QStringLiteral("==;"),
                blank15 + QStringLiteral("Es ist kein Berücksichtigungszeitraum für den Ansatz des Entlastungsbetrags vorhanden.;"),
                blank15 + QStringLiteral("Der Zeitraum für die Gewährung des Entlastungsbetrags umfasst"),
                blank9 + QStringLiteral("))")};
        // The number of months, without the currency.
        right = QStringList{blank9 + QStringLiteral("$IF(!(") + notEntitled + QStringLiteral(") && !(")
                     + get("EntlastungsbetragBeruecksichtigungsmonate") + QStringLiteral("==);"),
                 blank12 + QStringLiteral("<span style=\"white-space:nowrap\">$GET(")
                     + c("EntlastungsbetragBeruecksichtigungsmonate") + QStringLiteral(")</span>"),
                 blank9 + QStringLiteral(")")};
        break;
    }
    }
    HtmlLines html;
    heading(html, title + QStringLiteral(" für $IF(") + get("Vorname") + QStringLiteral("!=;$GET(") + c("Vorname")
                      + QStringLiteral(");das ") + n + QStringLiteral(". Kind)"));
    html << QStringLiteral("   <tr>") << QStringLiteral("      <td width=\"85%\">");
    for (const QString& line : left)
        html << line;
    html << QStringLiteral("      </td>") << QStringLiteral("      <td align=\"right\" valign=\"bottom\" width=\"15%\">");
    for (const QString& line : right)
        html << line;
    html << QStringLiteral("      </td>") << QStringLiteral("   </tr>");
    // The dialog path in capitals, the data paths above in mixed case.
    linkRow(html, QStringLiteral("         $DLGSUB(AA[M]\\KI0000\\KI0001{") + n
                      + QStringLiteral("},<span style=\"white-space:nowrap\">zum Kind</span>)"));
    return html.text();
}

// "$TRUNCATETEXT(text,length)": the text's first characters; a bad length
// keeps it whole. A text that holds values of the case stays a literal.
void truncateText(RepNode* node, const QString& args)
{
    if (args.isEmpty())
        return;
    QString text, lengthText;
    StringHelper::separate(args, QStringLiteral(","), text, lengthText);
    const QString plain = LiteralText::resolve(text);
    bool ok = false;
    const int length = lengthText.toInt(&ok, 10);
    QString result = plain;
    if (!ok)
        vn_logWarning(QStringLiteral("TRUNCATETEXT: Längen-String %1 konnte nicht in Zahl umgewandelt werden.").arg(lengthText));
    else if (length <= 0)
        vn_logWarning(QStringLiteral("TRUNCATETEXT: Länge sollte > 0 sein."));
    else
        result = plain.left(length);
    if (LiteralText::containsPlaceholder(text))
        node->addLiteral(result);
    else
        node->setDest(result);
}

// "$TRUNCATEVAR(variable,length,flag)": the value of a variable of the
// context's record, cut to the length. The value is a literal: the engine
// escapes it once for the output form (the flag's HTML encoding is its
// escaping), after the cut.
void truncateVar(RepNode* node, const QString& args)
{
    if (args.isEmpty())
        return;
    QString name, rest, lengthText, flag;
    StringHelper::separate(args, QStringLiteral(","), name, rest);
    StringHelper::separate(rest, QStringLiteral(","), lengthText, flag);
    bool ok = false;
    const int length = lengthText.toInt(&ok, 10);
    if (!ok) {
        vn_logWarning(QStringLiteral("$TRUNCATEVAR: Längen-String %1 konnte nicht in Zahl umgewandelt werden.").arg(lengthText));
        return;
    }
    if (length <= 0) {
        vn_logWarning(QStringLiteral("$TRUNCATEVAR: Länge sollte > 0 sein."));
        return;
    }
    DatenBase* data = node->getDBPtr();
    if (!data) {
        vn_logWarning(QStringLiteral("$TRUNCATEVAR: Kein Datenbase-Pointer."));
        return;
    }
    const Variable* variable = data->getVar(LiteralText::resolve(name), QString(), false);
    if (!variable) {
        vn_logWarning(QStringLiteral("$TRUNCATEVAR: Variable nicht gefunden."));
        return;
    }
    node->addLiteral(variable->toQString(0, QString()).left(length));
}

} // namespace

void RepStrFuncHtmlDialog(RepNode* node, const QString& args)
{
    node->setDone(false);
    node->clearDest();
    switch (node->getAction()) {
    case Behinderung: node->setDest(disabilitySummary(args)); break;
    case Ausbildungsfreibetrag:
    case Schulgeld:
    case Kinderbetreuungskosten:
    case Entlastungsbetrag: node->setDest(childSummary(node->getAction(), args)); break;
    case TruncateText: truncateText(node, args); break;
    case TruncateVar: truncateVar(node, args); break;
    default: break;
    }
}
