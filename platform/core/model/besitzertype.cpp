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
