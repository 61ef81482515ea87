#include "widgets/overview/expandingoverviewbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace KVO {

namespace {
QString joinedParts(const QStringList& parts)
{
    return parts.join(QStringLiteral(" › ")).toHtmlEscaped();
}

QLabel* addStateLabel(QLabel* label, QHBoxLayout* row)
{
    label->setAlignment(Qt::AlignCenter);
    row->insertWidget(row->count() - 1, label);
    return label;
}

void showPixmap(QLabel* label, const QPixmap& pixmap)
{
    label->setPixmap(pixmap);
    label->setVisible(!pixmap.isNull());
}
} // namespace

ExpandingOverviewButton::ExpandingOverviewButton(QWidget* parent, int style)
    : OverviewButton(parent, style), m_state(addStateLabel(addLabel("kvoOverviewButtonState"), rowLayout())),
      m_bottom(new QWidget(this))
{
    qRegisterMetaType<KVO::ExpandingOverviewButton::Path>();
    setObjectName(QStringLiteral("kvoExpandingOverviewButton"));
    // Clicks between the bottom buttons must not fold the list.
    m_bottom->setObjectName(QStringLiteral("kvoExpandingOverviewButtonList"));
    m_bottom->setAttribute(Qt::WA_NoMousePropagation);
    auto* list = new QVBoxLayout(m_bottom);
    list->setContentsMargins(40, 0, 0, 0);
    list->setSpacing(4);
    m_bottom->hide();
    columnLayout()->addWidget(m_bottom);
    connect(this, &QAbstractButton::clicked, this, &ExpandingOverviewButton::handleClick);
}

void ExpandingOverviewButton::setPath(const Path& path)
{
    m_path = path;
    updateDescription();
}

QList<ExpandingOverviewBottomButton*> ExpandingOverviewButton::setPaths(const QList<QPair<QString, Path>>& paths)
{
    qDeleteAll(m_bottomButtons);
    m_bottomButtons.clear();
    for (const auto& entry : paths) {
        auto* button = new ExpandingOverviewBottomButton(entry.first, entry.second, m_bottom);
        connect(button, &QAbstractButton::clicked, this, [this, button] { emit clicked(button->path()); });
        m_bottom->layout()->addWidget(button);
        m_bottomButtons.append(button);
    }
    if (!paths.isEmpty())
        m_path = paths.first().second;
    // Room on the right for the chevron of a list.
    const QMargins margins = columnLayout()->contentsMargins();
    columnLayout()->setContentsMargins(margins.left(), margins.top(), paths.isEmpty() ? margins.left() : 26,
                                       margins.bottom());
    setExpanded(false);
    updateDescription();
    return m_bottomButtons;
}

void ExpandingOverviewButton::setStateIcon(const QPixmap& icon)
{
    showPixmap(m_state, icon);
}

void ExpandingOverviewButton::setTextHidden(bool hidden)
{
    m_textHidden = hidden;
    updateDescription();
}

bool ExpandingOverviewButton::isExpanded() const
{
    return !m_bottom->isHidden();
}

void ExpandingOverviewButton::setExpanded(bool expanded)
{
    m_bottom->setVisible(expanded && !m_bottomButtons.isEmpty());
    updateGeometry();
    update();
}

void ExpandingOverviewButton::handleClick()
{
    if (m_bottomButtons.isEmpty())
        emit clicked(m_path);
    else
        setExpanded(!isExpanded());
}

void ExpandingOverviewButton::updateDescription()
{
    // Several instances show their places in the list instead.
    const bool single = m_bottomButtons.isEmpty() && !m_path.parts.isEmpty();
    setDescription(single && !m_textHidden ? joinedParts(m_path.parts) : QString());
}

void ExpandingOverviewButton::paintEvent(QPaintEvent* event)
{
    OverviewButton::paintEvent(event);
    if (m_bottomButtons.isEmpty())
        return;
    // A chevron on the right of the title row: right while closed, down while open.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c(width() - 14, 8 + rowLayout()->geometry().height() / 2.0);
    const qreal a = 3.5;
    if (isExpanded())
        painter.drawPolyline(QPolygonF({c + QPointF(-a, -a / 2), c + QPointF(0, a / 2), c + QPointF(a, -a / 2)}));
    else
        painter.drawPolyline(QPolygonF({c + QPointF(-a / 2, -a), c + QPointF(a / 2, 0), c + QPointF(-a / 2, a)}));
}

ExpandingOverviewBottomButton::ExpandingOverviewBottomButton(const QString& title,
                                                             const ExpandingOverviewButton::Path& path,
                                                             QWidget* parent)
    : OverviewButton(parent, Flat), m_path(path),
      m_state(addStateLabel(addLabel("kvoOverviewButtonState"), rowLayout()))
{
    setObjectName(QStringLiteral("kvoExpandingOverviewBottomButton"));
    setTitle(title);
    setDescription(joinedParts(path.parts));
}

void ExpandingOverviewBottomButton::setLeftIcon(const QPixmap& icon)
{
    setIcon(icon);
}

void ExpandingOverviewBottomButton::setStateIcon(const QPixmap& icon)
{
    showPixmap(m_state, icon);
}

} // namespace KVO
