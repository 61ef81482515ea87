#include "widgets/buttons/iconbutton.h"

#include "widgets/util/kithelpers.h"

namespace KVO {

namespace {
QString styleName(int style)
{
    switch (style) {
    case IconButton::Accent: return QStringLiteral("accent");
    case IconButton::Light: return QStringLiteral("light");
    default: return QStringLiteral("dark");
    }
}
} // namespace

IconButton::IconButton(QWidget* parent, int style)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(16, 16));
    setIconButtonStyle(style);
}

IconButton::IconButton(const QString& text, QWidget* parent, int style)
    : IconButton(parent, style)
{
    setText(text);
}

void IconButton::setIconButtonStyle(int value)
{
    m_style = value;
    setStyleProperty(this, "iconButtonStyle", styleName(value));
}

Link::Link(const QString& text, QWidget* parent)
    : IconButton(text, parent, Accent)
{
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

} // namespace KVO
