#pragma once

#include <QColor>
#include <QHash>
#include <QString>

namespace KVO {

// The program's named colours (":/colors/colors.ini", section [Colors],
// NAME=#rrggbb) for the widget kit and for style sheets. The GUI framework's
// vn_getColor reads the same table through this class. A colour scheme
// other than 0 takes a name from its section [Colors<scheme>] when it names
// it there, else from [Colors].
class Css
{
public:
    static Css& instance();

    // The scheme whose colours color() and replaceCss() give (0 at start).
    void setScheme(int scheme) { m_scheme = scheme; }
    int scheme() const { return m_scheme; }

    // The colour of a name; invalid when the table does not hold it.
    QColor color(const QString& name) const;
    // The colour of a name, or the fallback when the table does not hold it.
    QColor color(const QString& name, const QColor& fallback) const;
    // The colour of a name in another section of the table (a palette of
    // its own, such as [ColorsSecondLine]); invalid when it is not there.
    QColor colorOf(const QString& section, const QString& name) const;

    // A style sheet with every colour name written as its value: a whole
    // word of letters, digits and underscores that the table holds becomes
    // #rrggbb. Words after '#' (object-name selectors) and unknown words stay
    // as they are, so "color: BASECOLOR_DARK_GRAY;" gives "color: #5b6b78;".
    QString replaceCss(const QString& css) const;

private:
    Css();

    const QColor* find(const QString& name) const;

    int m_scheme = 0;
    QHash<QString, QColor> m_colors;
    // Further sections, by section name.
    QHash<QString, QHash<QString, QColor>> m_sections;
};

} // namespace KVO
