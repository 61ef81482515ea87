#pragma once

#include <QDate>
#include <QHash>
#include <QString>

// The letterhead of the program's own letters: the sender and the tax
// office of the active case. The preview shows it above the letter; the
// letter for the word processor puts the same texts into the paragraphs of
// the base document that hold the letterhead's placeholders.
namespace KVO::Letterhead {

// The letterhead above a letter's preview (HTML, the case's values as
// literals).
QString html();

// The base document's placeholders ("[Vorname Name]", "[Straße Hausnummer]",
// "[Postleitzahl Ort]", "[Finanzamt]", "[Ort, Datum]") with their plain
// texts for the active case, the date the letter's; a value the case does
// not have leaves its line empty, never the placeholder.
QHash<QString, QString> fields(const QDate& date);
// The same placeholders, every line empty: a letter of a folder carries no
// case values.
QHash<QString, QString> emptyFields();

} // namespace KVO::Letterhead
