#include "core/script/vnexecute.h"

#include "core/script/parserfunction.h"
#include "core/script/parsestruct.h"
#include "core/script/scriptbuiltins.h"
#include "core/script/scriptparser.h"
#include "core/text/literaltext.h"

namespace {

// Longer statements are refused; none of the program's comes near.
constexpr int kMaxStatementLength = 100000;
// Scripts that run scripts (a function evaluating its argument) nest at most
// this deep.
constexpr int kMaxNesting = 64;

thread_local int t_nesting = 0;

class Evaluator
{
public:
    explicit Evaluator(parseStruct* ps) : m_ps(ps) {}

    bool eval(const ScriptNode& n, ScriptValue& out)
    {
        switch (n.kind) {
        case ScriptNode::Constant:
            out = n.value;
            return true;
        case ScriptNode::Name:
            out = m_ps && m_ps->hasVar(n.name) ? ScriptValue::fromResult(m_ps->getVar(n.name), 0)
                                               : ScriptValue::text(n.name);
            return true;
        case ScriptNode::Call:
            return call(n.name, n.args, out);
        case ScriptNode::Not:
            if (!eval(*n.operands.front(), out))
                return false;
            out = ScriptValue::truth(!out.toBool());
            return true;
        case ScriptNode::Negate: {
            double v = 0;
            if (!eval(*n.operands.front(), out) || !number(out, v))
                return false;
            out = ScriptValue::number(-v);
            return true;
        }
        case ScriptNode::Binary:
            return binary(n, out);
        }
        return false;
    }

    const QString& error() const { return m_error; }

private:
    bool fail(const QString& message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }

    bool number(const ScriptValue& v, double& out)
    {
        if (v.toNumber(out))
            return true;
        return fail(QStringLiteral("\"%1\" ist keine Zahl").arg(v.toText()));
    }

    // The chain from the left: (((o0 op0 o1) op1 o2) ...).
    bool binary(const ScriptNode& n, ScriptValue& out)
    {
        if (!eval(*n.operands.front(), out))
            return false;
        ScriptValue r;
        for (size_t i = 0; i < n.ops.size(); ++i) {
            const ScriptNode::Op op = n.ops[i];
            // And and or look at their right side only when it matters.
            if ((op == ScriptNode::And && !out.toBool()) || (op == ScriptNode::Or && out.toBool())) {
                out = ScriptValue::truth(op == ScriptNode::Or);
                continue;
            }
            if (!eval(*n.operands[i + 1], r) || !apply(op, out, r))
                return false;
        }
        return true;
    }

    // l = l op r.
    bool apply(ScriptNode::Op op, ScriptValue& l, const ScriptValue& r)
    {
        switch (op) {
        case ScriptNode::And:
        case ScriptNode::Or: l = ScriptValue::truth(r.toBool()); return true;
        case ScriptNode::Equal: l = ScriptValue::truth(ScriptValue::compare(l, r) == 0); return true;
        case ScriptNode::NotEqual: l = ScriptValue::truth(ScriptValue::compare(l, r) != 0); return true;
        case ScriptNode::Less: l = ScriptValue::truth(ScriptValue::compare(l, r) < 0); return true;
        case ScriptNode::LessEqual: l = ScriptValue::truth(ScriptValue::compare(l, r) <= 0); return true;
        case ScriptNode::Greater: l = ScriptValue::truth(ScriptValue::compare(l, r) > 0); return true;
        case ScriptNode::GreaterEqual: l = ScriptValue::truth(ScriptValue::compare(l, r) >= 0); return true;
        default: break;
        }
        double a = 0, b = 0;
        if (!number(l, a) || !number(r, b))
            return false;
        switch (op) {
        case ScriptNode::Plus: l = ScriptValue::number(a + b); return true;
        case ScriptNode::Minus: l = ScriptValue::number(a - b); return true;
        case ScriptNode::Times: l = ScriptValue::number(a * b); return true;
        default:
            if (b == 0)
                return fail(QStringLiteral("Division durch 0"));
            l = ScriptValue::number(a / b);
            return true;
        }
    }

    // The context's own functions first, then the engine's, then the
    // registered ones.
    bool call(const QString& name, const QString& args, ScriptValue& out)
    {
        QString result;
        int ergType = CheckErgType::erg_unbekannt;
        if (m_ps && m_ps->getCallback() && m_ps->getCallback()->parse(name, args, result, ergType, m_ps)) {
            out = ScriptValue::fromResult(LiteralText::resolve(result), ergType);
            return true;
        }
        QString error;
        switch (ScriptBuiltins::call(name, args, m_ps, out, error)) {
        case ScriptBuiltins::Outcome::Done: return true;
        case ScriptBuiltins::Outcome::Failed: return fail(error);
        case ScriptBuiltins::Outcome::NotBuiltin: break;
        }
        if (vnParserfunctionFactory::getParserfunctionFactory()->call(name, args, result, ergType, m_ps)) {
            out = ScriptValue::fromResult(LiteralText::resolve(result), ergType);
            return true;
        }
        return fail(QStringLiteral("unbekannte Funktion %1()").arg(name));
    }

    parseStruct* m_ps;
    QString m_error;
};

// Evaluates the statement; false after an error, which is reported.
bool evaluate(const QString& statement, parseStruct* ps, ScriptValue& out)
{
    const auto report = [&](const QString& message) {
        reportEngineError(ps, QStringLiteral("Skriptfehler in \"%1\": %2").arg(statement.left(200), message));
        out = ScriptValue();
        return false;
    };
    if (statement.size() > kMaxStatementLength)
        return report(QStringLiteral("Ausdruck zu lang"));
    if (t_nesting >= kMaxNesting)
        return report(QStringLiteral("Skripte zu tief verschachtelt"));
    QString error;
    const std::unique_ptr<ScriptNode> tree = parseScript(statement, error);
    if (!tree)
        return report(error);
    ++t_nesting;
    Evaluator evaluator(ps);
    const bool ok = evaluator.eval(*tree, out);
    --t_nesting;
    return ok ? true : report(evaluator.error());
}

} // namespace

int vn_execute(const QString& statement, parseStruct* ps)
{
    ScriptValue value;
    return evaluate(statement, ps, value) ? value.toInt() : 0;
}

int vn_execute(QString& statement, parseStruct* ps, int& ergType, bool replaceByResult)
{
    ScriptValue value;
    const bool ok = evaluate(statement, ps, value);
    ergType = ok ? value.ergType() : CheckErgType::erg_unbekannt;
    if (replaceByResult)
        statement = ok ? value.toText() : QString();
    return ok ? value.toInt() : 0;
}

QString vn_executeStr(const QString& statement, parseStruct* ps)
{
    ScriptValue value;
    return evaluate(statement, ps, value) ? value.toText() : QString();
}
