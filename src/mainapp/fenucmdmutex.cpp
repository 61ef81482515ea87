#include "mainapp/fenucmdmutex.h"

#include "core/text/stringhelper.h"

#include <QObject>
#include <QVariant>

vnFenuCommandMutex::vnFenuCommandMutex(QObject* target, unsigned id)
    : m_target(target),
      m_propertyName(StringHelper::toQtMetaSystem(QStringLiteral("vnFenuCommandMutex_%1").arg(id)))
{
    add(+1);
}

vnFenuCommandMutex::~vnFenuCommandMutex()
{
    add(-1);
}

int vnFenuCommandMutex::count() const
{
    return m_target ? m_target->property(m_propertyName.constData()).toInt() : 0;
}

void vnFenuCommandMutex::add(int step)
{
    if (m_target)
        m_target->setProperty(m_propertyName.constData(), count() + step);
}
