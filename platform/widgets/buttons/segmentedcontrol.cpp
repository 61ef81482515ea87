#include "widgets/buttons/segmentedcontrol.h"

#include "widgets/util/kithelpers.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace KVO {

SegmentButton::SegmentButton(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    // A tab never shrinks below its whole text where the layout can help it.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

int SegmentButton::textRoom() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
}

QString SegmentButton::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRoom());
}

void SegmentButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = shownText();
    painter.drawControl(QStyle::CE_PushButton, option);
}

void SegmentButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    setToolTip(shownText() == text() ? QString() : text());
}

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent), m_layout(new QHBoxLayout(this)), m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("kvoSegmentedControl"));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedControl::setCurrentIndex);
}

int SegmentedControl::insertTab(int index, const QString& text)
{
    if (index < 0 || index > m_buttons.size())
        index = m_buttons.size();
    auto* button = new SegmentButton(text, this);
    button->setObjectName(QStringLiteral("kvoSegment"));
    button->setCheckable(true);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    m_buttons.insert(index, button);
    m_layout->insertWidget(index, button);
    renumber();
    if (m_current < 0)
        setCurrentIndex(index);
    else if (index <= m_current)
        ++m_current; // the same tab stays current
    return index;
}

int SegmentedControl::addTab(const QString& text)
{
    return insertTab(m_buttons.size(), text);
}

QString SegmentedControl::tabText(int index) const
{
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index)->text() : QString();
}

void SegmentedControl::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_buttons.size())
        return;
    m_buttons.at(index)->setChecked(true);
    if (index == m_current)
        return;
    m_current = index;
    emit currentChanged(index);
}

void SegmentedControl::renumber()
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        SegmentButton* button = m_buttons.at(i);
        m_group->removeButton(button);
        m_group->addButton(button, i);
        const char* segment = m_buttons.size() == 1 ? "only" : i == 0 ? "first" : i == m_buttons.size() - 1 ? "last"
                                                                                                           : "middle";
        setStyleProperty(button, "segment", QLatin1String(segment));
    }
}

} // namespace KVO
