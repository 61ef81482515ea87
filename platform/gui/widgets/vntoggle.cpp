#include "gui/widgets/vntoggle.h"

#include <QBoxLayout>
#include <QButtonGroup>

vnToggleSwitch::vnToggleSwitch(int value, const QString& text, QWidget* parent) : QPushButton(text, parent), m_value(value)
{
    setCheckable(true);
    setObjectName(QStringLiteral("vnToggleSwitch_%1").arg(value));
    // The switch that is on must stand out in every style.
    setStyleSheet(QStringLiteral("vnToggleSwitch:checked { background-color: palette(highlight); "
                                 "color: palette(highlighted-text); }"));
}

vnToggle::vnToggle(Qt::Orientation orientation, const QString& name, QWidget* parent)
    : QGroupBox(name, parent), m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    auto* layout = new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(m_group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            [this](QAbstractButton* button) { emit valueChanged(static_cast<vnToggleSwitch*>(button)->value()); });
}

void vnToggle::addSwitch(vnToggleSwitch* toggleSwitch)
{
    toggleSwitch->setParent(this);
    m_group->addButton(toggleSwitch);
    layout()->addWidget(toggleSwitch);
}

QList<vnToggleSwitch*> vnToggle::switches() const
{
    QList<vnToggleSwitch*> result;
    for (QAbstractButton* button : m_group->buttons())
        result.append(static_cast<vnToggleSwitch*>(button));
    return result;
}

int vnToggle::value() const
{
    const auto* on = static_cast<const vnToggleSwitch*>(m_group->checkedButton());
    return on ? on->value() : -1;
}

void vnToggle::setValue(int value)
{
    if (value == this->value())
        return;
    // An exclusive group keeps one button on: let go for a moment.
    m_group->setExclusive(false);
    for (vnToggleSwitch* toggleSwitch : switches())
        toggleSwitch->setChecked(toggleSwitch->value() == value);
    m_group->setExclusive(true);
    emit valueChanged(value);
}
