#pragma once

#include <QString>
#include <QStringList>

class vnImportTree;

// Our XML bookings file, written by "Buchungen als XML speichern" and read
// by the XML bookings import:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <!DOCTYPE FenuBuchungen>
//   <FenuBuchungen version="1">
//     <Import quelle="Bankumsätze aus einer CSV-Datei">
//       <Buchung datum="2017-03-01" betrag="-12.50" waehrung="EUR" importart="12"
//                [nummer="7"] [vorkommen="2"] [kategorie="2060400"]
//                [formular="So_[M]\So0002_"]>
//         <Name>Counterpart</Name> <Zweck>Purpose</Zweck>
//         <Konto>DE02…</Konto> <Referenz>the source's key</Referenz>
//       </Buchung>
//     </Import>
//   </FenuBuchungen>
//
// Dates are ISO, amounts in the machine form with a point, money out
// negative; only the euro. vorkommen counts equal bookings of one source
// file (2: the second of them; missing: the first). Name, Zweck, Konto,
// Referenz, nummer, vorkommen, kategorie and formular may be missing. A document type declaration other than the
// plain one above, entities and other roots are refused, so a file never
// reaches beyond itself.
namespace ImportXml {

// Files above this size are refused unread.
constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;
// The import id of the XML bookings import.
constexpr int kXmlImportId = 1344;

} // namespace ImportXml

// 0 when the id is no booking import; otherwise its description (the
// source name in the import tree). state is kept for the caller.
int testImportDescription(int id, QString& description, int& state);

// Reads one XML bookings file into the tree: above 0 the number of new
// bookings, 0 when nothing was read (not our file, unreadable, a booking
// malformed: then nothing is taken), below 0 when the file only held
// bookings the tree has already. errors (may be null) receives the reasons,
// each with its line. The currency type must be 0 (the euro); flag is not
// read.
int readImportFileXML(int id, int& state, const QString& file, int currencyType, int& flag, vnImportTree& tree,
                      QStringList* errors = nullptr);

// Writes the tree's bookings to the file (whole or not at all): the number
// written, 0 when there was none, -1 when the file could not be written
// (error receives the reason).
int writeImportFileXML(int id, const vnImportTree& tree, const QString& file, QString* error = nullptr);
