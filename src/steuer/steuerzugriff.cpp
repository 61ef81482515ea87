#include "steuer/steuerzugriff.h"

#include "core/case/steuer.h"
#include "core/global/globalinst.h"
#include "core/text/stringhelper.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/tsteuerliste.h"
#include "taxobjects/zeigesteuer.h"

namespace SteuerZugriff {

DreiArgumente dreiArgumente(const QString& args)
{
    DreiArgumente split;
    QString rest;
    StringHelper::separate(args, QStringLiteral(","), split.erstes, rest);
    StringHelper::separate(rest, QStringLiteral(","), split.zweites, split.drittes);
    return split;
}

TSteuer* aktuell(ProjektIndex slot)
{
    ZeigeSteuer* current = slot.getSteuerberechnungPtr();
    return current ? current->SteuerBerechnung(true) : nullptr;
}

TSteuer* gemerktOderAktuell(ProjektIndex slot)
{
    TSteuer* remembered = vn_getGemerkteSteuerberechnung(slot);
    return remembered ? remembered : aktuell(slot);
}

TSteuer* fuerJahr(ProjektIndex slot, int year, bool* noList)
{
    if (noList)
        *noList = false;
    const int taxYear = GetGlobal()->getSteuerjahr_4();
    if (year == taxYear)
        return aktuell(slot);
    if (year == taxYear + 1) {
        TSteuer* current = aktuell(slot);
        return current ? current->getNeujahrSteuer() : nullptr;
    }
    return ausListe(slot, year, noList);
}

TSteuer* ausListe(ProjektIndex slot, int year, bool* noList)
{
    if (noList)
        *noList = false;
    Steuer* steuer = GetSteuerPtr(slot);
    TSteuerListe_* list = steuer ? steuer->TSteuerListe() : nullptr;
    if (!list) {
        if (noList)
            *noList = true;
        return nullptr;
    }
    return list->getJahr(year);
}

} // namespace SteuerZugriff
