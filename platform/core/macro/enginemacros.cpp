#include "core/macro/enginemacros.h"

#include "core/data/datentyp.h"
#include "core/global/globalinst.h"
#include "core/global/programname.h"
#include "core/macro/macrotext.h"
#include "core/macro/replacedef.h"
#include "core/macro/repnode.h"
#include "core/macro/texttable.h"
#include "core/script/casedata.h"
#include "core/script/parsestruct.h"
#include "core/script/vnexecute.h"
#include "core/text/literaltext.h"
#include "core/text/stringhelper.h"

#include <QMap>
#include <QRegularExpression>

namespace {

std::function<QString(const QString&)>& colorLookup()
{
    static std::function<QString(const QString&)> lookup;
    return lookup;
}

QMap<QString, QString>& namedValues()
{
    static QMap<QString, QString> values;
    return values;
}

void fail(RepNode* node, const QString& message)
{
    reportMacroError(node->getPS(), QStringLiteral("%1: %2").arg(node->getRepl()->getName(), message));
}

QString attribute(const QString& value)
{
    return StringHelper::encodeHtmlEntities(value, StringHelper::HtmlQuotes);
}

// Program text only: a value from outside must not choose a path or a link.
bool isProgramText(RepNode* node, const QString& text, const char* what)
{
    if (!LiteralText::containsPlaceholder(text))
        return true;
    fail(node, QStringLiteral("%1 darf keinen eingesetzten Wert enthalten").arg(QLatin1String(what)));
    return false;
}

bool readOffset(RepNode* node, const QString& args, int& offset)
{
    const QString t = vn_replaceMacroText(args, node->getPS()).trimmed();
    bool ok = true;
    offset = t.isEmpty() ? 0 : t.toInt(&ok, 10);
    if (!ok)
        fail(node, QStringLiteral("\"%1\" ist keine Zahl").arg(t));
    return ok;
}

// $GET(path[,format]): the value at a data path, as a literal.
void macroGet(RepNode* node, const QString& args)
{
    QString path, format;
    StringHelper::separate(vn_replaceMacroText(args, node->getPS()), QStringLiteral(","), path, format);
    path = path.trimmed();
    if (!isProgramText(node, path, "Datenpfad"))
        return;
    DatenTyp value;
    QString error;
    if (!CaseData::read(node->getPS(), path, value, error)) {
        fail(node, QStringLiteral("%1: %2").arg(path, error));
        return;
    }
    // A case value cannot name another inserted value by placeholder marks.
    const QString text = LiteralText::sanitize(value.toQString(0, format.trimmed()));
    node->addLiteral(text);
    node->getRepl()->setState(text.isEmpty() ? 0 : 1);
}

// $VAL(statement): the result of a script statement, as a literal.
void macroVal(RepNode* node, const QString& args)
{
    node->addLiteral(vn_executeStr(vn_replaceMacroText(args, node->getPS()), node->getPS()));
}

// $IF(condition;then[;else]): the chosen text, expanded again.
void macroIf(RepNode* node, const QString& args)
{
    const QString semicolon = QStringLiteral(";");
    QString condition, branches, thenText, elseText;
    if (!StringHelper::separate(args, semicolon, condition, branches, true)) {
        fail(node, QStringLiteral("erwartet Bedingung;Text[;Text]"));
        return;
    }
    StringHelper::separate(branches, semicolon, thenText, elseText, true);
    const bool holds = vn_execute(vn_replaceMacroText(condition, node->getPS()), node->getPS()) != 0;
    node->setDest(holds ? thenText : elseText);
    node->setDone(false);
}

// $TR(key): product wording; it may hold macros itself.
void macroTr(RepNode* node, const QString& args)
{
    const QString key = args.trimmed();
    if (!TextTable::instance().contains(key)) {
        fail(node, QStringLiteral("Text \"%1\" fehlt").arg(key));
        node->setDest(key);
        return;
    }
    node->setDest(TextTable::instance().text(key));
    node->setDone(false);
}

// $IMAGE(key[,width,height]): a picture of the resources in HTML output.
void macroImage(RepNode* node, const QString& args)
{
    if (node->outputDeco() != parseStruct::DecoHtml)
        return;
    const QStringList parts = args.split(QLatin1Char(','));
    const QString key = vn_replaceMacroText(parts.value(0), node->getPS()).trimmed();
    if (key.isEmpty()) {
        fail(node, QStringLiteral("Bildname fehlt"));
        return;
    }
    if (!isProgramText(node, key, "Bildname"))
        return;
    QString size;
    const char* names[] = {"width", "height"};
    for (int i = 1; i < qMin(parts.size(), 3); ++i) {
        bool ok = false;
        const int pixels = parts.at(i).trimmed().toInt(&ok, 10);
        if (ok && pixels > 0)
            size += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(names[i - 1]), QString::number(pixels));
        else
            fail(node, QStringLiteral("Größe \"%1\" ist keine Zahl").arg(parts.at(i).trimmed()));
    }
    node->setDest(QStringLiteral("<img src=\"kvo://image/%1\"%2>").arg(attribute(key), size));
}

// $COLOR(key): a colour of the colour table as "#rrggbb".
void macroColor(RepNode* node, const QString& args)
{
    const QString key = args.trimmed();
    const QString color = colorLookup() ? colorLookup()(key) : QString();
    if (color.isEmpty())
        fail(node, QStringLiteral("Farbe \"%1\" unbekannt").arg(key));
    node->setDest(color);
}

void macroCurrency(RepNode* node, const QString&)
{
    switch (node->outputDeco()) {
    case parseStruct::DecoHtml: node->setDest(QStringLiteral("&euro;")); break;
    case parseStruct::DecoRtf: node->setDest(QStringLiteral("\\u8364?")); break;
    default: node->setDest(QStringLiteral("\u20ac")); break;
    }
}

// $Y(offset): the tax year plus the offset.
void macroTaxYear(RepNode* node, const QString& args)
{
    int offset = 0;
    if (readOffset(node, args, offset))
        node->setDest(QString::number(GetGlobal()->getSteuerjahr_4(offset)));
}

// $PRJYEAR / $PRJYEAR(offset): the program year plus the offset; the same
// in every program mode, whatever tax year the mode works on.
void macroProgramYear(RepNode* node, const QString& args)
{
    int offset = 0;
    if (readOffset(node, args, offset))
        node->setDest(QString::number(getProgramYear() + offset));
}

void macroSemiboldOn(RepNode* node, const QString&)
{
    if (node->outputDeco() == parseStruct::DecoHtml)
        node->setDest(QStringLiteral("<span style=\"font-weight:600\">"));
    else if (node->outputDeco() == parseStruct::DecoRtf)
        node->setDest(QStringLiteral("\\b "));
}

void macroSemiboldOff(RepNode* node, const QString&)
{
    if (node->outputDeco() == parseStruct::DecoHtml)
        node->setDest(QStringLiteral("</span>"));
    else if (node->outputDeco() == parseStruct::DecoRtf)
        node->setDest(QStringLiteral("\\b0 "));
}

// $SEMIBOLD: the style declaration, for style attributes and style sheets.
void macroSemibold(RepNode* node, const QString&)
{
    node->setDest(QStringLiteral("font-weight:600"));
}

// $DLGSUB(path,text): the text as a link to an input form.
void macroDialogLink(RepNode* node, const QString& args)
{
    QString path, text;
    StringHelper::separate(args, QStringLiteral(","), path, text);
    path = vn_replaceMacroText(path, node->getPS()).trimmed();
    text = vn_replaceMacroText(text, node->getPS());
    node->setDest(isProgramText(node, path, "Dialogpfad") ? vn_addPath(text, path, node->getPS()) : text);
}

// $HTMLBUTTON(style,,,,,'content',link[,classes]): a link styled as a button;
// arguments 2 to 5 are reserved. Outside HTML only the content.
void macroHtmlButton(RepNode* node, const QString& args)
{
    QStringList parts;
    QString rest = args, part;
    bool more = true;
    while (more) {
        more = StringHelper::separateSave(rest, QStringLiteral(","), part, rest);
        parts.append(part);
    }
    if (parts.size() < 7) {
        fail(node, QStringLiteral("erwartet Stil,,,,,'Inhalt',Link[,Klassen]"));
        return;
    }
    QString content = parts.at(5).trimmed();
    if (content.size() >= 2 && content.startsWith(QLatin1Char('\'')) && content.endsWith(QLatin1Char('\'')))
        content = content.mid(1, content.size() - 2);
    content = vn_replaceMacroText(content, node->getPS());
    const QString link = vn_replaceMacroText(parts.at(6), node->getPS()).trimmed();
    if (node->outputDeco() != parseStruct::DecoHtml || !isProgramText(node, link, "Link")) {
        node->setDest(content);
        return;
    }
    QString classes = vn_replaceMacroText(parts.value(7), node->getPS()).trimmed();
    if (classes.isEmpty())
        classes = QStringLiteral("vnButton vnButton-%1").arg(parts.at(0).trimmed());
    node->setDest(QStringLiteral("<a class=\"%1\" href=\"%2\">%3</a>").arg(attribute(classes), attribute(link), content));
}

// $STRELIDE(text,length,left|middle|right): plain text shortened to the length
// with "..." at the given side, as a literal.
void macroElide(RepNode* node, const QString& args)
{
    const int modeComma = args.lastIndexOf(QLatin1Char(','));
    const int lengthComma = modeComma > 0 ? args.lastIndexOf(QLatin1Char(','), modeComma - 1) : -1;
    if (lengthComma < 0) {
        fail(node, QStringLiteral("erwartet Text,Länge,Seite"));
        return;
    }
    const QString text = LiteralText::resolve(vn_replaceMacroText(args.left(lengthComma), node->getPS()));
    bool ok = false;
    const int length = args.mid(lengthComma + 1, modeComma - lengthComma - 1).trimmed().toInt(&ok, 10);
    const QString mode = args.mid(modeComma + 1).trimmed();
    if (!ok || length <= 0) {
        fail(node, QStringLiteral("Länge ist keine Zahl über 0"));
        node->addLiteral(text);
        return;
    }
    const QString dots = QStringLiteral("...");
    if (text.size() <= length || length <= dots.size()) {
        node->addLiteral(text.left(length));
        return;
    }
    const int keep = length - dots.size();
    if (mode == QLatin1String("left"))
        node->addLiteral(dots + text.right(keep));
    else if (mode == QLatin1String("middle"))
        node->addLiteral(text.left(keep - keep / 2) + dots + text.right(keep / 2));
    else
        node->addLiteral(text.left(keep) + dots);
}

// $MAP(name): a value the program named (vn_setMacroMapValue); an unknown
// name stays as written.
void macroMap(RepNode* node, const QString& args)
{
    const QString name = args.trimmed();
    const auto value = namedValues().constFind(name);
    if (value == namedValues().constEnd()) {
        fail(node, QStringLiteral("Wert \"%1\" unbekannt").arg(name));
        node->setDest(QStringLiteral("$MAP(%1)").arg(args));
        return;
    }
    node->setDest(*value);
}

// $DEF(name;format): a constant of the program (the rate of the suspension
// interest, per full month) in a printf form, with a decimal comma.
void macroDefinition(RepNode* node, const QString& args)
{
    static const QMap<QString, double> definitions = {
        {QStringLiteral("PROZENTANSATZ"), 0.5},
    };
    QString name, format;
    StringHelper::separate(args, QStringLiteral(";"), name, format);
    name = name.trimmed();
    format = format.trimmed();
    const auto value = definitions.constFind(name);
    if (value == definitions.constEnd()) {
        fail(node, QStringLiteral("Definition \"%1\" unbekannt").arg(name));
        node->setDest(QStringLiteral("$DEF(%1)").arg(args));
        return;
    }
    static const QRegularExpression oneNumber(QStringLiteral("^%[-+ 0#]*\\d*(\\.\\d+)?[fgeFGE]$"));
    if (format.isEmpty())
        format = QStringLiteral("%g");
    if (!oneNumber.match(format).hasMatch()) {
        fail(node, QStringLiteral("Format \"%1\" ist kein Zahlformat").arg(format));
        return;
    }
    node->setDest(QString::asprintf(format.toLatin1().constData(), *value).replace(QLatin1Char('.'), QLatin1Char(',')));
}

// $HELP(page,text): in HTML the text as a link to a help page; otherwise the
// text.
void macroHelp(RepNode* node, const QString& args)
{
    QString page, text;
    StringHelper::separate(args, QStringLiteral(","), page, text);
    page = vn_replaceMacroText(page, node->getPS()).trimmed();
    text = vn_replaceMacroText(text, node->getPS());
    if (node->outputDeco() != parseStruct::DecoHtml || !isProgramText(node, page, "Hilfeseite")) {
        node->setDest(text);
        return;
    }
    node->setDest(QStringLiteral("<a href=\"help:///%1\">%2</a>").arg(attribute(page), text));
}

// $FILETABLE(name): a file name as it stands: an inserted value is never
// expanded nor split; in HTML on a line of its own.
void macroFileTable(RepNode* node, const QString& args)
{
    const bool html = node->outputDeco() == parseStruct::DecoHtml;
    if (html)
        node->setDest(QStringLiteral("<table><tr><td>"));
    node->addLiteral(LiteralText::resolve(vn_replaceMacroText(args, node->getPS())));
    if (html)
        node->addDest(QStringLiteral("</td></tr></table>"));
}

} // namespace

void vn_setMacroColorLookup(std::function<QString(const QString& key)> lookup)
{
    colorLookup() = std::move(lookup);
}

void vn_setMacroMapValue(const QString& name, const QString& value)
{
    namedValues().insert(name, value);
}

QString vn_translate(const QString& key, parseStruct* ps)
{
    const TextTable& table = TextTable::instance();
    if (!table.contains(key)) {
        reportMacroError(ps, QStringLiteral("Text \"%1\" fehlt").arg(key));
        return key;
    }
    return vn_replaceMacroText(table.text(key), ps);
}

void registerEngineMacros(ReplaceDefBase& set)
{
    const struct { const char* name; RepStrFunc callback; } macros[] = {
        {"$GET", macroGet},
        {"$VAL", macroVal},
        {"$IF", macroIf},
        {"$TR", macroTr},
        {"$IMAGE", macroImage},
        {"$COLOR", macroColor},
        {"$CUR", macroCurrency},
        {"$Y", macroTaxYear},
        {"$PRJYEAR", macroProgramYear},
        {"$SEMIBOLD_ON", macroSemiboldOn},
        {"$SEMIBOLD_OFF", macroSemiboldOff},
        {"$SEMIBOLD", macroSemibold},
        {"$DLGSUB", macroDialogLink},
        {"$HTMLBUTTON", macroHtmlButton},
        {"$STRELIDE", macroElide},
        {"$MAP", macroMap},
        {"$DEF", macroDefinition},
        {"$HELP", macroHelp},
        {"$FILETABLE", macroFileTable},
    };
    for (const auto& m : macros)
        set.add(QString::fromLatin1(m.name), m.callback, 0, 255, false, true);
}
