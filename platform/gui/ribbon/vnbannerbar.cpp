#include "gui/ribbon/vnbannerbar.h"

#include "gui/ribbon/kvohistory.h"
#include "gui/ribbon/vnsearchline.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPointer>

namespace {
QHash<int, QPointer<vnBannerBar>>& bannerBars()
{
    static QHash<int, QPointer<vnBannerBar>> bars;
    return bars;
}

// History first, search line next, everything else (buttons) last.
int placeOf(QWidget* widget)
{
    if (qobject_cast<KVO::History*>(widget))
        return 0;
    if (qobject_cast<vnSearchLine*>(widget))
        return 1;
    return 2;
}
} // namespace

vnBannerBar::vnBannerBar(int number, QWidget* parent)
    : QWidget(parent), m_number(number), m_caption(new QLabel(this)), m_layout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("vnBannerBar%1").arg(number));
    m_caption->setObjectName(QStringLiteral("bannerCaption"));
    m_layout->setContentsMargins(8, 2, 8, 2);
    m_layout->setSpacing(8);
    bannerBars().insert(number, this);
    updatePos();
}

vnBannerBar::~vnBannerBar()
{
    if (bannerBars().value(m_number) == this)
        bannerBars().remove(m_number);
}

void vnBannerBar::setCaption(const QString& text)
{
    m_caption->setText(text);
}

void vnBannerBar::updatePos()
{
    while (QLayoutItem* item = m_layout->takeAt(0))
        delete item;
    QList<QWidget*> placed;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != m_caption && !child->isWindow())
            placed.append(child);
    }
    std::stable_sort(placed.begin(), placed.end(), [](QWidget* a, QWidget* b) { return placeOf(a) < placeOf(b); });
    m_layout->addWidget(m_caption);
    bool stretched = false;
    for (QWidget* child : placed) {
        if (placeOf(child) > 0 && !stretched) {
            m_layout->addStretch(1);
            stretched = true;
        }
        m_layout->addWidget(child);
    }
    if (!stretched)
        m_layout->addStretch(1);
}

vnBannerBar* vn_getBannerBar(int number)
{
    return bannerBars().value(number);
}
