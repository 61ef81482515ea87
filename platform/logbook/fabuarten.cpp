#include "logbook/fabuarten.h"

namespace {

QStringList texts(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* text : list)
        result.append(QString::fromUtf8(text));
    return result;
}

} // namespace

namespace FabuArten {

QStringList fahrten()
{
    return texts({"Dienstreise", "Einsatzwechseltätigkeit", "Fahrtätigkeit", "Privatfahrt", "Fahrt zur Arbeit",
                  "Fahrt von der Arbeit", "Fahrt zum doppelten Haushalt", "Fahrt vom doppelten Haushalt",
                  "Privatfahrt(mit Details)"});
}

QStringList fahrzeuge()
{
    return texts({"Pkw", "Motorrad", "Motorroller", "Moped", "Mofa", "Fahrrad"});
}

QStringList anschaffung()
{
    return texts({"gekauft", "geleast", "gemietet"});
}

QStringList kosten()
{
    return texts({"nicht gesetzt", "Öl & Betriebsstoffe", "Reparaturen & Inspektionen", "Pflege", "Steuer",
                  "Versicherungen", "Leasingrate", "Zinsen", "Sonstiges", "Benzin", "Miete"});
}

QStringList orte()
{
    return texts({"nicht spezifiziert", "Arbeitsstätte", "Wohnort"});
}

QString text(const QStringList& arten, int wert)
{
    return arten.value(wert >= 0 && wert < arten.size() ? wert : 0);
}

} // namespace FabuArten
