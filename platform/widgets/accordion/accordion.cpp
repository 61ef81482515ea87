#include "widgets/accordion/accordion.h"

#include "widgets/accordion/accordionpart.h"

#include <QVBoxLayout>
#include <QVariant>

namespace KVO {

namespace {
QString styleName(int style)
{
    switch (style) {
    case Accordion::Plain: return QStringLiteral("Plain");
    case Accordion::Card: return QStringLiteral("Card");
    case Accordion::List: return QStringLiteral("List");
    default: return QStringLiteral("Normal");
    }
}
} // namespace

Accordion::Accordion(QWidget* parent, int style)
    : QFrame(parent), m_layout(new QVBoxLayout(this)), m_style(style)
{
    setProperty("style", styleName(style));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(style == Card ? 8 : 0);
}

void Accordion::addPart(AccordionPart* part)
{
    if (part && m_layout->indexOf(part) < 0)
        m_layout->addWidget(part);
}

QList<AccordionPart*> Accordion::parts() const
{
    QList<AccordionPart*> parts;
    for (int index = 0; index < m_layout->count(); ++index) {
        if (auto* part = qobject_cast<AccordionPart*>(m_layout->itemAt(index)->widget()))
            parts.append(part);
    }
    return parts;
}

} // namespace KVO
