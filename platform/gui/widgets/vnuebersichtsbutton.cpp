#include "gui/widgets/vnuebersichtsbutton.h"

namespace {
const int buttonIconSize = 32;
} // namespace

vnUebersichtsButton::vnUebersichtsButton(const QString& text, QWidget* parent, bool framed)
    : KVO::OverviewButton(parent, framed ? KVO::OverviewButton::Card : KVO::OverviewButton::Flat)
{
    setObjectName(QStringLiteral("vnUebersichtsButton"));
    setTitle(text);
    // The button's text names it for tests and assistive tools as well.
    QAbstractButton::setText(text);
}

void vnUebersichtsButton::setIcon(const QIcon& icon)
{
    KVO::OverviewButton::setIcon(icon.pixmap(buttonIconSize, buttonIconSize));
}
