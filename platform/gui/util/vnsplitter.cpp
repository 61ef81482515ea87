#include "gui/util/vnsplitter.h"

#include "core/data/datentyp.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"

#include <QStringList>

vnSplitter::vnSplitter(Qt::Orientation orientation, const QString& sizeOption, QWidget* parent)
    : QSplitter(orientation, parent), m_sizeOption(sizeOption)
{
}

vnSplitter::~vnSplitter()
{
    saveSize();
}

bool vnSplitter::restoreSize()
{
    const QStringList parts = vnOptionsGlobal::getOptionData(m_sizeOption, OptionSection::Private)
                                  .toQString()
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (m_sizeOption.isEmpty() || parts.size() != count())
        return false;
    QList<int> sizes;
    for (const QString& part : parts) {
        bool ok = false;
        const int size = part.trimmed().toInt(&ok);
        if (!ok || size < 0)
            return false;
        sizes.append(size);
    }
    setSizes(sizes);
    return true;
}

void vnSplitter::saveSize() const
{
    if (m_sizeOption.isEmpty() || count() == 0)
        return;
    QStringList parts;
    for (const int size : sizes())
        parts.append(QString::number(size));
    vnOptionsGlobal::updateOptionData(DatenTyp(parts.join(QLatin1Char(','))), m_sizeOption, OptionSection::Private);
}
