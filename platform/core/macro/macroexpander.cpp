#include "core/macro/macrotext.h"

#include "core/macro/replaceregfunclist.h"
#include "core/macro/repnode.h"
#include "core/script/parsestruct.h"
#include "core/text/literaltext.h"
#include "core/text/stringhelper.h"

namespace {

// Re-expansion and nested expansion end at this depth, so a text that keeps
// producing itself stops.
constexpr int kMaxDepth = 32;
// Callbacks run per outermost expansion at most; beyond it the rest of the
// text stays as written.
constexpr int kMaxCallbacks = 100000;

struct Budget
{
    int depth = 0;
    int callbacks = 0;
    bool exhaustedReported = false;
};

thread_local Budget t_budget;

QString escapeFor(int deco, const QString& raw)
{
    switch (deco) {
    case parseStruct::DecoHtml: return StringHelper::encodeHtmlEntities(raw, StringHelper::HtmlQuotes);
    case parseStruct::DecoRtf: return StringHelper::escapeRtfCmds(raw);
    default: return raw;
    }
}

// Index of the parenthesis closing the one at open; -1 when the text ends first.
int closingParenthesis(const QString& text, int open)
{
    int depth = 0;
    for (int i = open; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('('))
            ++depth;
        else if (text.at(i) == QLatin1Char(')') && --depth == 0)
            return i;
    }
    return -1;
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
        if (t_budget.depth >= kMaxDepth) {
            reportEngineError(m_ps, QStringLiteral("Makros zu tief verschachtelt, Text bleibt unverändert: \"%1\"")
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
        int pos = 0;
        while (pos < text.size()) {
            const int dollar = text.indexOf(QLatin1Char('$'), pos);
            if (dollar < 0) {
                out += text.midRef(pos);
                break;
            }
            out += text.midRef(pos, dollar - pos);
            pos = expandAt(text, dollar, out);
        }
        return out;
    }

    // Expands the macro at the dollar sign into out; returns where scanning goes on.
    int expandAt(const QString& text, int dollar, QString& out)
    {
        const ReplaceDef* def = MacroRegistry::longestMatch(text, dollar);
        if (!def) {
            const int end = identifierEnd(text, dollar + 1);
            if (end > dollar + 1)
                reportEngineError(m_ps, QStringLiteral("Unbekanntes Makro %1").arg(text.mid(dollar, end - dollar)));
            out += QLatin1Char('$');
            return dollar + 1;
        }
        const int nameEnd = dollar + def->getName().size();
        int end = nameEnd;
        QString args;
        if (nameEnd < text.size() && text.at(nameEnd) == QLatin1Char('(')) {
            const int close = closingParenthesis(text, nameEnd);
            if (close < 0) {
                reportEngineError(m_ps, QStringLiteral("Makro %1: \")\" fehlt").arg(def->getName()));
                out += def->getName();
                return nameEnd;
            }
            args = text.mid(nameEnd + 1, close - nameEnd - 1);
            end = close + 1;
        }
        if (++t_budget.callbacks > kMaxCallbacks) {
            if (!t_budget.exhaustedReported) {
                t_budget.exhaustedReported = true;
                reportEngineError(m_ps, QStringLiteral("Zu viele Makros in einem Text, Rest bleibt unverändert"));
            }
            out += text.midRef(dollar);
            return text.size();
        }
        RepNode node(*def, m_ps);
        def->getCallback()(&node, args);
        if (!node.isHandled()) {
            reportEngineError(m_ps, QStringLiteral("Makro %1 wird nicht behandelt").arg(def->getName()));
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

} // namespace

QString vn_replaceMacroText(const QString& text, parseStruct* ps, int* state)
{
    LiteralText::Scope scope;
    if (scope.isOutermost())
        t_budget = Budget();
    Expander expander(ps);
    QString out = expander.expand(scope.isOutermost() ? LiteralText::sanitize(text) : text);
    if (state)
        *state = expander.lastState();
    if (!scope.isOutermost())
        return out;
    const int deco = ps ? ps->getDeco() : parseStruct::DecoHtml;
    return LiteralText::materialize(out, [deco](const QString& raw) { return escapeFor(deco, raw); });
}

QString vn_addPath(const QString& text, const QString& path, parseStruct* ps)
{
    const int deco = ps ? ps->getDeco() : parseStruct::DecoHtml;
    if (deco != parseStruct::DecoHtml || path.isEmpty())
        return text;
    return QStringLiteral("<a href=\"vndlg://%1\">%2</a>")
        .arg(StringHelper::encodeHtmlEntities(path, StringHelper::HtmlQuotes), text);
}
