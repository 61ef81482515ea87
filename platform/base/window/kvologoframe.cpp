#include "base/window/kvologoframe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace KvoPlatformApi {

KvoLogoFrame::KvoLogoFrame(QWidget* parent)
    : QFrame(parent), m_logo(new QLabel(this))
{
    setObjectName(QStringLiteral("kvoLogoFrame"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(m_logo);
    setVisible(false);
}

void KvoLogoFrame::setLogo(const QPixmap& logo)
{
    m_logo->setPixmap(logo);
    setVisible(!logo.isNull());
}

void KvoLogoFrame::onBackstageShown()
{
    setBackstage(true);
}

void KvoLogoFrame::onBackstageClosed()
{
    setBackstage(false);
}

void KvoLogoFrame::setBackstage(bool shown)
{
    if (m_backstage == shown)
        return;
    m_backstage = shown;
    // Re-polish so property selectors in the style sheet take effect.
    style()->unpolish(this);
    style()->polish(this);
}

} // namespace KvoPlatformApi
