/*
 * Lists the database file and data-source name of each slot, found by position: the row number is
 * the slot number that other code passes when it asks for a connection, such as 5, 8 and 25 in the
 * database viewer.
 */
#include "mainapp/databasenametable.h"

// Rows must not be moved or dropped, since that would shift the numbers of those after them; an
// unused slot keeps its place with two empty strings. Slots 0 and 8 name the same database. The
// null row after slot 25 is not counted in databaseNameTableSlots.
const DatabaseNameEntry databaseNameTable[] = {
    {"main18.mdb", "Hortel"},                        // 0
    {"interv.mdb", "interv"},                        // 1
    {"", ""},                                        // 2
    {"tooltips.mdb", "tooltips"},                    // 3
    {"plzortbl.mdb", "Splzortbl"},                   // 4
    {"kont18db.mdb", "Kontodb"},                     // 5
    {"", ""},                                        // 6
    {"finanamt.mdb", "Finanzamt"},                   // 7
    {"main18.mdb", "Hortel"},                        // 8
    {"formular.mdb", "Formular"},                    // 9
    {"anlagen.mdb", "Anlagen"},                      // 10
    {"", ""},                                        // 11
    {"mand18.mdb", "mandverw"},                      // 12
    {"bfh.mdb", "Hortl18bfh"},                       // 13
    {"", ""},                                        // 14
    {"", ""},                                        // 15
    {"kont17db.mdb", "Konto17"},                     // 16
    {"", ""},                                        // 17
    {"agent.mdb", "agent"},                          // 18
    {"beleg18.mdb", "beleg"},                        // 19
    {"bescheid.mdb", "Bescheid"},                    // 20
    {"datenuebernahme.mdb", "Datenuebernahme"},      // 21
    {"kontenplaene.mdb", "Kontenplaene"},            // 22
    {"", ""},                                        // 23
    {"", ""},                                        // 24
    {"fabu18.mdb", "fahrtenbuch"},                   // 25
    {nullptr, nullptr},
};
