#include "core/macro/macrotext.h"

#include "core/macro/enginemacros.h"
#include "core/macro/replaceregfunclist.h"
#include "core/macro/repnode.h"
#include "core/script/parsestruct.h"
#include "core/text/literaltext.h"
#include "core/text/stringhelper.h"

#include <QStringList>
#include <QVector>

namespace {

// Re-expansion and nested expansion end at this depth, so a text that keeps
// producing itself stops.
constexpr int kMaxDepth = 32;
// Callbacks run per outermost expansion at most; beyond it the rest of the
// text stays as written.
constexpr int kMaxCallbacks = 100000;
// Longest text the engine expands; a longer one gives the empty text.
constexpr int kMaxTextLength = 1000000;
// Errors reported per outermost expansion; a broken text must not flood the log.
constexpr int kMaxReportedErrors = 100;

struct Budget
{
    int depth = 0;
    int callbacks = 0;
    int errors = 0;
    bool exhaustedReported = false;
};

thread_local Budget t_budget;

QString escapeFor(int deco, const QString& raw)
{
    switch (deco) {
    // A value keeps its line breaks in HTML, so it shows as written.
    case parseStruct::DecoHtml:
        return StringHelper::encodeHtmlEntities(raw, StringHelper::HtmlQuotes).replace(QLatin1Char('\n'), QLatin1String("<br>"));
    case parseStruct::DecoRtf: return StringHelper::escapeRtfCmds(raw);
    default: return raw;
    }
}

// For every "(" of the text the index of the ")" closing it, -1 when the text
// ends first; one pass, so unbalanced texts never scan to their end again.
QVector<int> closingParentheses(const QString& text)
{
    QVector<int> closing(text.size(), -1);
    QVector<int> open;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('('))
            open.append(i);
        else if (text.at(i) == QLatin1Char(')') && !open.isEmpty())
            closing[open.takeLast()] = i;
    }
    return closing;
}

int identifierEnd(const QString& text, int pos)
{
    int end = pos;
    while (end < text.size() && (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('_')))
        ++end;
    return end;
}

class Expander
{
public:
    Expander(parseStruct* ps) : m_ps(ps) {}

    QString expand(const QString& text)
    {
        if (text.size() > kMaxTextLength) {
            reportMacroError(m_ps, QStringLiteral("Text mit %1 Zeichen zu lang für Makros").arg(text.size()));
            return QString();
        }
        if (t_budget.depth >= kMaxDepth) {
            reportMacroError(m_ps, QStringLiteral("Makros zu tief verschachtelt, Text bleibt unverändert: \"%1\"")
                                       .arg(LiteralText::resolve(text).left(200)));
            return text;
        }
        ++t_budget.depth;
        QString out = scan(text);
        --t_budget.depth;
        return out;
    }

    int lastState() const { return m_lastState; }

private:
    QString scan(const QString& text)
    {
        QString out;
        QVector<int> closing;
        int pos = 0;
        while (pos < text.size()) {
            const int dollar = text.indexOf(QLatin1Char('$'), pos);
            if (dollar < 0) {
                out += text.midRef(pos);
                break;
            }
            out += text.midRef(pos, dollar - pos);
            pos = expandAt(text, closing, dollar, out);
        }
        return out;
    }

    // Expands the macro at the dollar sign into out; returns where scanning
    // goes on. closing is made on first use (closingParentheses).
    int expandAt(const QString& text, QVector<int>& closing, int dollar, QString& out)
    {
        const ReplaceDef* def = MacroRegistry::longestMatch(text, dollar);
        if (!def) {
            const int end = identifierEnd(text, dollar + 1);
            if (end > dollar + 1)
                reportMacroError(m_ps, QStringLiteral("Unbekanntes Makro %1").arg(text.mid(dollar, qMin(end - dollar, 200))));
            out += QLatin1Char('$');
            return dollar + 1;
        }
        const int nameEnd = dollar + def->getName().size();
        int end = nameEnd;
        QString args;
        if (nameEnd < text.size() && text.at(nameEnd) == QLatin1Char('(')) {
            if (closing.isEmpty())
                closing = closingParentheses(text);
            const int close = closing.at(nameEnd);
            if (close < 0) {
                reportMacroError(m_ps, QStringLiteral("Makro %1: \")\" fehlt").arg(def->getName()));
                out += def->getName();
                return nameEnd;
            }
            args = text.mid(nameEnd + 1, close - nameEnd - 1);
            end = close + 1;
        }
        if (++t_budget.callbacks > kMaxCallbacks) {
            if (!t_budget.exhaustedReported) {
                t_budget.exhaustedReported = true;
                // Reported once, past the cap on faults: it says why the rest stays as written.
                reportEngineError(m_ps, QStringLiteral("Zu viele Makros in einem Text, Rest bleibt unverändert"));
            }
            out += text.midRef(dollar);
            return text.size();
        }
        RepNode node(*def, m_ps);
        def->getCallback()(&node, args);
        if (!node.isHandled()) {
            reportMacroError(m_ps, QStringLiteral("Makro %1 wird nicht behandelt").arg(def->getName()));
            out += text.midRef(dollar, end - dollar);
            return end;
        }
        if (node.getRepl()->getState() != -1)
            m_lastState = node.getRepl()->getState();
        out += node.isDone() ? node.getDest() : expand(node.getDest());
        return end;
    }

    parseStruct* m_ps;
    int m_lastState = -1;
};

// Replaces the markers %1 to %99 of the text by what fill gives for their
// values; a marker takes a second digit only when there are that many
// values, and a marker without a value stays as written.
QString replaceMarkers(const QString& text, const QStringList& literals,
                       const std::function<QString(const QString&)>& fill)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('%') || i + 1 >= text.size() || !text.at(i + 1).isDigit()) {
            out += c;
            continue;
        }
        int number = text.at(i + 1).digitValue();
        int length = 1;
        if (i + 2 < text.size() && text.at(i + 2).isDigit()
            && number * 10 + text.at(i + 2).digitValue() <= literals.size()) {
            number = number * 10 + text.at(i + 2).digitValue();
            length = 2;
        }
        if (number < 1 || number > literals.size()) {
            out += c;
            continue;
        }
        out += fill(literals.at(number - 1));
        i += length;
    }
    return out;
}

// Replaces the markers by the placeholders of the values.
QString insertLiterals(const QString& text, const QStringList& literals)
{
    // A value from outside cannot name another value by placeholder marks.
    return replaceMarkers(text, literals,
                          [](const QString& literal) { return LiteralText::protect(LiteralText::sanitize(literal)); });
}

QString expandText(const QString& text, const QStringList& literals, parseStruct* ps, int* state,
                   const std::function<QString(const QString&)>& arrange)
{
    LiteralText::Scope scope;
    if (scope.isOutermost())
        t_budget = Budget();
    QString source = scope.isOutermost() ? LiteralText::sanitize(text) : text;
    if (!literals.isEmpty())
        source = insertLiterals(source, literals);
    Expander expander(ps);
    QString out = expander.expand(source);
    if (state)
        *state = expander.lastState();
    if (arrange)
        out = arrange(out);
    if (!scope.isOutermost())
        return out;
    const int deco = ps ? ps->getDeco() : parseStruct::DecoHtml;
    return LiteralText::materialize(out, [deco](const QString& raw) { return escapeFor(deco, raw); });
}

} // namespace

void reportMacroError(parseStruct* ps, const QString& text)
{
    if (!LiteralText::isActive()) {
        reportEngineError(ps, text);
        return;
    }
    ++t_budget.errors;
    if (t_budget.errors < kMaxReportedErrors)
        reportEngineError(ps, text);
    else if (t_budget.errors == kMaxReportedErrors)
        reportEngineError(ps, QStringLiteral("Weitere Makrofehler dieses Textes werden nicht gemeldet"));
}

QString vn_replaceMacroText(const QString& text, parseStruct* ps, int* state)
{
    return expandText(text, QStringList(), ps, state, nullptr);
}

QString vn_replaceMacroTextWithLiterals(const QString& text, const QStringList& literals, parseStruct* ps,
                                        const std::function<QString(const QString&)>& arrange)
{
    return expandText(text, literals, ps, nullptr, arrange);
}

QString vn_fillMarkers(const QString& text, const QStringList& values)
{
    return replaceMarkers(text, values, [](const QString& value) { return value; });
}

QString vn_addPath(const QString& text, const QString& path, parseStruct* ps)
{
    const int deco = ps ? ps->getDeco() : parseStruct::DecoHtml;
    if (deco != parseStruct::DecoHtml || path.isEmpty())
        return text;
    return QStringLiteral("<a href=\"vndlg://%1\">%2</a>")
        .arg(StringHelper::encodeHtmlEntities(path, StringHelper::HtmlQuotes), text);
}
