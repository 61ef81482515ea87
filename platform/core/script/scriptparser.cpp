#include "core/script/scriptparser.h"

#include "core/text/datehelper.h"
#include "core/text/literaltext.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Deeper trees are refused, so evaluation never runs out of stack.
constexpr int kMaxDepth = 200;

class Parser
{
public:
    explicit Parser(const QString& text) : m_text(text) {}

    std::unique_ptr<ScriptNode> run(QString& error)
    {
        skipSpace();
        std::unique_ptr<ScriptNode> root;
        if (atEnd())
            root = constant(ScriptValue::empty());
        else
            root = parseOr();
        if (root && !atEnd())
            fail(QStringLiteral("unerwartetes \"%1\"").arg(m_text.mid(m_pos, 20)));
        if (!m_error.isEmpty()) {
            error = m_error;
            return nullptr;
        }
        return root;
    }

private:
    using NodePtr = std::unique_ptr<ScriptNode>;

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek(int ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text.at(m_pos + ahead) : QChar();
    }
    void skipSpace()
    {
        while (!atEnd() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }
    bool take(const char* token)
    {
        const QLatin1String t(token);
        if (m_text.midRef(m_pos, t.size()) != t)
            return false;
        m_pos += t.size();
        skipSpace();
        return true;
    }
    NodePtr fail(const QString& message)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("Stelle %1: %2").arg(m_pos + 1).arg(message);
        return nullptr;
    }
    static NodePtr constant(const ScriptValue& v)
    {
        auto n = std::make_unique<ScriptNode>();
        n->value = v;
        return n;
    }
    NodePtr unary(ScriptNode::Kind kind, NodePtr operand)
    {
        if (!operand)
            return nullptr;
        auto n = std::make_unique<ScriptNode>();
        n->kind = kind;
        n->depth = operand->depth + 1;
        n->operands.push_back(std::move(operand));
        return checkDepth(std::move(n));
    }
    // (l op r). When l is itself a binary node, op r joins its chain: the
    // chain is evaluated from the left, which is the same grouping, and a long
    // flat chain adds nothing to the depth.
    NodePtr binary(ScriptNode::Op op, NodePtr l, NodePtr r)
    {
        if (!l || !r)
            return nullptr;
        NodePtr n;
        if (l->kind == ScriptNode::Binary) {
            n = std::move(l);
        } else {
            n = std::make_unique<ScriptNode>();
            n->kind = ScriptNode::Binary;
            n->depth = l->depth + 1;
            n->operands.push_back(std::move(l));
        }
        n->depth = qMax(n->depth, r->depth + 1);
        n->ops.push_back(op);
        n->operands.push_back(std::move(r));
        return checkDepth(std::move(n));
    }
    NodePtr checkDepth(NodePtr n)
    {
        if (n->depth > kMaxDepth)
            return fail(QStringLiteral("Ausdruck zu tief verschachtelt"));
        return n;
    }

    struct BinaryToken
    {
        const char* token;
        ScriptNode::Op op;
    };
    // operand { token operand }, grouped from the left.
    NodePtr leftAssociative(NodePtr (Parser::*operand)(), std::initializer_list<BinaryToken> tokens)
    {
        NodePtr left = (this->*operand)();
        while (left) {
            const auto found = std::find_if(tokens.begin(), tokens.end(),
                                            [this](const BinaryToken& t) { return take(t.token); });
            if (found == tokens.end())
                break;
            left = binary(found->op, std::move(left), (this->*operand)());
        }
        return left;
    }
    // A unary operator around what next parses, within the nesting limit.
    NodePtr unaryOperator(ScriptNode::Kind kind, NodePtr (Parser::*next)())
    {
        if (++m_nesting > kMaxDepth)
            return fail(QStringLiteral("Ausdruck zu tief verschachtelt"));
        NodePtr operand = (this->*next)();
        --m_nesting;
        return unary(kind, std::move(operand));
    }

    NodePtr parseOr() { return leftAssociative(&Parser::parseAnd, {{"||", ScriptNode::Or}}); }
    NodePtr parseAnd() { return leftAssociative(&Parser::parseNot, {{"&&", ScriptNode::And}}); }
    NodePtr parseNot()
    {
        if (peek() == QLatin1Char('!') && peek(1) != QLatin1Char('=')) {
            take("!");
            return unaryOperator(ScriptNode::Not, &Parser::parseNot);
        }
        return parseComparison();
    }
    NodePtr parseComparison()
    {
        NodePtr left = parseSum();
        if (!left)
            return nullptr;
        static const struct { const char* token; ScriptNode::Op op; } ops[] = {
            {"==", ScriptNode::Equal}, {"!=", ScriptNode::NotEqual}, {"<=", ScriptNode::LessEqual},
            {">=", ScriptNode::GreaterEqual}, {"<", ScriptNode::Less}, {">", ScriptNode::Greater}};
        for (const auto& o : ops) {
            if (!take(o.token))
                continue;
            // Nothing after the operator compares with the empty text: "get(x)==".
            if (atEnd() || peek() == QLatin1Char(')') || m_text.midRef(m_pos, 2) == QLatin1String("&&")
                || m_text.midRef(m_pos, 2) == QLatin1String("||"))
                return binary(o.op, std::move(left), constant(ScriptValue::empty()));
            return binary(o.op, std::move(left), parseSum());
        }
        if (peek() == QLatin1Char('='))
            return fail(QStringLiteral("\"=\" ist kein Operator, Vergleich mit \"==\""));
        return left;
    }
    NodePtr parseSum()
    {
        return leftAssociative(&Parser::parseProduct, {{"+", ScriptNode::Plus}, {"-", ScriptNode::Minus}});
    }
    NodePtr parseProduct()
    {
        return leftAssociative(&Parser::parseUnary, {{"*", ScriptNode::Times}, {"/", ScriptNode::Divide}});
    }
    NodePtr parseUnary()
    {
        if (take("-"))
            return unaryOperator(ScriptNode::Negate, &Parser::parseUnary);
        return parsePrimary();
    }
    NodePtr parsePrimary()
    {
        if (atEnd())
            return fail(QStringLiteral("Operand fehlt am Ende"));
        const QChar c = peek();
        if (c == QLatin1Char('(')) {
            take("(");
            if (++m_nesting > kMaxDepth)
                return fail(QStringLiteral("Ausdruck zu tief verschachtelt"));
            NodePtr inner = parseOr();
            --m_nesting;
            if (!inner)
                return nullptr;
            if (!take(")"))
                return fail(QStringLiteral("\")\" fehlt"));
            return inner;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            return parseQuoted(c);
        if (c.isDigit())
            return parseNumberOrDate();
        if (c.unicode() == LiteralText::kOpen)
            return parsePlaceholder();
        if (c.isLetter() || c == QLatin1Char('_'))
            return parseNameOrCall();
        return fail(QStringLiteral("unerwartetes Zeichen \"%1\"").arg(c));
    }
    NodePtr parseQuoted(QChar quote)
    {
        const int end = m_text.indexOf(quote, m_pos + 1);
        if (end < 0)
            return fail(QStringLiteral("schließendes %1 fehlt").arg(quote));
        const QString value = m_text.mid(m_pos + 1, end - m_pos - 1);
        m_pos = end + 1;
        skipSpace();
        return constant(ScriptValue::text(LiteralText::resolve(value)));
    }
    NodePtr parsePlaceholder()
    {
        QString raw;
        int end = 0;
        if (!LiteralText::readPlaceholder(m_text, m_pos, raw, end))
            return fail(QStringLiteral("ungültiger Platzhalter"));
        m_pos = end;
        skipSpace();
        return constant(ScriptValue::text(raw));
    }
    NodePtr parseNumberOrDate()
    {
        const int start = m_pos;
        while (!atEnd() && (peek().isDigit() || peek() == QLatin1Char('.')))
            ++m_pos;
        const QString token = m_text.mid(start, m_pos - start);
        skipSpace();
        static const QRegularExpression dateForm(QStringLiteral("^[0-9]{1,2}\\.[0-9]{1,2}\\.[0-9]{4}$"));
        static const QRegularExpression numberForm(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
        if (dateForm.match(token).hasMatch()) {
            const QDate d = DateHelper::fromString(token);
            if (!d.isValid())
                return fail(QStringLiteral("ungültiges Datum %1").arg(token));
            return constant(ScriptValue::date(d));
        }
        if (!numberForm.match(token).hasMatch())
            return fail(QStringLiteral("ungültige Zahl %1").arg(token));
        return constant(ScriptValue::number(token.toDouble()));
    }
    NodePtr parseNameOrCall()
    {
        const int start = m_pos;
        while (!atEnd() && (peek().isLetterOrNumber() || peek() == QLatin1Char('_')))
            ++m_pos;
        auto n = std::make_unique<ScriptNode>();
        n->name = m_text.mid(start, m_pos - start);
        skipSpace();
        if (peek() != QLatin1Char('(')) {
            n->kind = ScriptNode::Name;
            return n;
        }
        const int open = m_pos;
        const int close = matchingParenthesis(open);
        if (close < 0)
            return fail(QStringLiteral("\")\" fehlt zu %1(").arg(n->name));
        n->kind = ScriptNode::Call;
        n->args = m_text.mid(open + 1, close - open - 1);
        m_pos = close + 1;
        skipSpace();
        return n;
    }
    // Index of the parenthesis closing the one at open; quoted parts do not
    // count. -1 when the text ends first.
    int matchingParenthesis(int open) const
    {
        int depth = 0;
        QChar quote;
        for (int i = open; i < m_text.size(); ++i) {
            const QChar c = m_text.at(i);
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quote = c;
            } else if (c == QLatin1Char('(')) {
                ++depth;
            } else if (c == QLatin1Char(')') && --depth == 0) {
                return i;
            }
        }
        return -1;
    }

    const QString& m_text;
    int m_pos = 0;
    int m_nesting = 0;
    QString m_error;
};

} // namespace

std::unique_ptr<ScriptNode> parseScript(const QString& statement, QString& error)
{
    return Parser(statement).run(error);
}
