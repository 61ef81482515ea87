#include "core/text/literaltext.h"

#include <QVector>

namespace LiteralText {

namespace {

struct Table
{
    int depth = 0;
    QVector<QString> values;
};

Table& table()
{
    thread_local Table t;
    return t;
}

} // namespace

Scope::Scope() : m_outermost(table().depth == 0)
{
    ++table().depth;
}

Scope::~Scope()
{
    if (--table().depth == 0)
        table().values.clear();
}

bool isActive()
{
    return table().depth > 0;
}

bool readPlaceholder(const QString& text, int pos, QString& raw, int& end)
{
    if (pos >= text.size() || text.at(pos).unicode() != kOpen)
        return false;
    int i = pos + 1;
    qint64 index = 0;
    while (i < text.size() && text.at(i).isDigit() && index < (1 << 30)) {
        index = index * 10 + text.at(i).digitValue();
        ++i;
    }
    if (i == pos + 1 || i >= text.size() || text.at(i).unicode() != kClose)
        return false;
    const Table& t = table();
    if (index >= t.values.size())
        return false;
    raw = t.values.at(static_cast<int>(index));
    end = i + 1;
    return true;
}

QString materialize(const QString& text, const std::function<QString(const QString&)>& escape)
{
    if (!containsPlaceholder(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size();) {
        QString raw;
        int end = 0;
        if (readPlaceholder(text, i, raw, end)) {
            out += escape(raw);
            i = end;
        } else {
            out += text.at(i);
            ++i;
        }
    }
    return out;
}

QString resolve(const QString& text)
{
    return materialize(text, [](const QString& raw) { return raw; });
}

QString protect(const QString& raw)
{
    if (raw.isEmpty() || !isActive())
        return raw;
    Table& t = table();
    t.values.append(resolve(raw));
    return QChar(kOpen) + QString::number(t.values.size() - 1) + QChar(kClose);
}

QString sanitize(const QString& text)
{
    if (!containsPlaceholder(text))
        return text;
    QString out = text;
    out.replace(QChar(kOpen), QChar(0xFFFD));
    out.replace(QChar(kClose), QChar(0xFFFD));
    return out;
}

bool containsPlaceholder(const QString& text)
{
    return text.contains(QChar(kOpen)) || text.contains(QChar(kClose));
}

} // namespace LiteralText
