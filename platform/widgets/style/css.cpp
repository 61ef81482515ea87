#include "widgets/style/css.h"

#include <QSettings>

namespace KVO {

namespace {
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}
} // namespace

Css& Css::instance()
{
    static Css css;
    return css;
}

Css::Css()
{
    QSettings table(QStringLiteral(":/colors/colors.ini"), QSettings::IniFormat);
    const QStringList sections = table.childGroups();
    for (const QString& section : sections) {
        QHash<QString, QColor>& colors = section == QLatin1String("Colors") ? m_colors : m_sections[section];
        table.beginGroup(section);
        const QStringList names = table.childKeys();
        for (const QString& name : names) {
            const QColor color(table.value(name).toString());
            if (color.isValid())
                colors.insert(name, color);
        }
        table.endGroup();
    }
}

QColor Css::colorOf(const QString& section, const QString& name) const
{
    return m_sections.value(section).value(name);
}

const QColor* Css::find(const QString& name) const
{
    if (m_scheme != 0) {
        const auto scheme = m_sections.constFind(QStringLiteral("Colors%1").arg(m_scheme));
        if (scheme != m_sections.constEnd()) {
            const auto found = scheme->constFind(name);
            if (found != scheme->constEnd())
                return &*found;
        }
    }
    const auto found = m_colors.constFind(name);
    return found == m_colors.constEnd() ? nullptr : &*found;
}

QColor Css::color(const QString& name) const
{
    const QColor* found = find(name);
    return found ? *found : QColor();
}

QColor Css::color(const QString& name, const QColor& fallback) const
{
    const QColor* found = find(name);
    return found ? *found : fallback;
}

QString Css::replaceCss(const QString& css) const
{
    QString result;
    result.reserve(css.size());
    int position = 0;
    while (position < css.size()) {
        if (!isWordCharacter(css.at(position))) {
            result.append(css.at(position++));
            continue;
        }
        const int start = position;
        while (position < css.size() && isWordCharacter(css.at(position)))
            ++position;
        const QString word = css.mid(start, position - start);
        const bool selector = start > 0 && css.at(start - 1) == QLatin1Char('#');
        const QColor* found = selector ? nullptr : find(word);
        result.append(found ? found->name() : word);
    }
    return result;
}

} // namespace KVO
