#pragma once

#include "core/case/projektindex.h"

#include <QDateTime>
#include <QString>

class vnOptionsDict;

// What the case properties say about the case file, written before a save:
// "FallName" (the file's base name), "FallSpeicherort" (its folder) and the
// case's last change, now (see vn_setFallGeaendertAm).
// Kind 1 takes from the case's personal records what the properties say of
// its persons (path not read): "SteuerpflichtigerVorname", "...Nachname",
// "SteuerpflichtigerFamilienstand" (the status in words: "ledig",
// "verheiratet", "verwitwet", "geschiedene Ehe", "dauernd getrennte
// Ehepartner", "eingetragene Lebenspartnerschaft", "dauernd getrennte
// Lebenspartner", "aufgehobene Lebenspartnerschaft", "verwitwete
// Lebenspartner"), "EhegatteExistiert" (1 when the spouse is entered),
// "EhegatteVorname" and "EhegatteNachname" (empty without a spouse); the
// last change stays as the case keeps it. Kind 3 is the save of the case
// to the path; kind 6 the end of a data takeover, which gives the location
// (a folder) as the path and keeps the name and the last change. Kind 5 is a
// case without a file yet (a new case, a sample case): name and location
// are emptied (path not read). Kind 6 also notes the origin
// "Datenübernahme" (see vn_noteCaseOrigin). Other kinds are not used yet and change
// nothing; so does an empty path for kinds 3 and 6. With a dictionary the
// values go there instead of into the case of the slot.
void vn_SaveFallInfo(const QString& path, int kind, vnOptionsDict* dict, ProjektIndex slot);

// Notes how the case in the slot came to be: "FallErstelltMitVersion" (this
// program's version), "FallErstelltAmDatum" (today) and "FallHerkunftIntern"
// (the origin: "neu" for a case the user made new).
void vn_noteCaseOrigin(ProjektIndex slot, const QString& origin);

// Empties in the dictionary (null: nothing) the case information that
// vn_SaveFallInfo writes: name, location, last change, persons and family
// status. The case's other properties stay.
void vn_ClearFallInfo(vnOptionsDict* dict);

// The case's last change as its properties keep it: "FallGeaendertAmDatum"
// (the date) and "FallGeaendertAmUhrzeit" (the time, "HH:mm:ss"). Files
// written before the properties existed hold neither.
void vn_setFallGeaendertAm(ProjektIndex slot, const QDateTime& when);
// The date of the last change; invalid when the case keeps none.
QDate vn_getFallGeaendertAmDatum(ProjektIndex slot);

// Reads the case properties stored in the case file into the dictionary
// (replacing its values) without loading the case, and "MajorVersion", the
// major version of the program that wrote the file. Nonzero when the file's
// case information was read; 0 (the dictionary unchanged) for a file that
// is missing or no readable case file.
int vn_GetFallInfo(const QString& path, vnOptionsDict* dict);
