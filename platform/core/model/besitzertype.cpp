#include "core/model/besitzertype.h"

#include <QString>

BesitzerType Besitzer::fromString(const QString& text)
{
    if (text == QLatin1String("Beide"))
        return BesitzerBeide;
    if (text == QLatin1String("Frau"))
        return BesitzerFrau;
    if (text == QLatin1String("Mann"))
        return BesitzerMann;
    return BesitzerKeiner;
}

QString Besitzer::toString(int owner)
{
    switch (owner) {
    case BesitzerBeide: return QStringLiteral("Beide");
    case BesitzerFrau: return QStringLiteral("Frau");
    case BesitzerMann: return QStringLiteral("Mann");
    default: return QString();
    }
}
