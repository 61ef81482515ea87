#pragma once

#include <QByteArray>
#include <QString>

class FormularSeite;

// The print renditions of form pages for the form print test of the
// developer runs: text that depends on nothing but the page, so that equal
// cases print equal bytes. Files, named by the page
// ("<number>-<owner>-<entry>", the numbers four, one and three digits):
//   <name>.frm / <name>.anl   the page (.anl: an annex), UTF-8 lines:
//       Seite <number> Art <kind> Besitzer <owner> Eintrag <entry>
//       Titel: <title>
//       Gruppe: <group>                  only with a group
//       [<section>]                      a section heading
//       <label>\t<value>                 a row
//       HTML:                            a page of HTML, then its text
//   <name>elsterdata.xml      only for a form of the return (kind 3) with rows:
//       <ElsterData Formular="<number>" Besitzer="<owner>" Eintrag="<entry>">
//       <Feld Bezeichnung="<label>">value</Feld>       each row that has a value
//     (escaped as XML); the closing "</ElsterData>" line is the caller's,
//     which may add the data of further pages first.
namespace FormularSeitenExport {

QString baseName(const FormularSeite& page);
QByteArray rendition(const FormularSeite& page);
// Empty for a page without ELSTER data.
QByteArray elsterData(const FormularSeite& page);
// Whether the page has something to print.
bool printable(const FormularSeite& page);
// Writes the page's files into the folder (the annex ending with annex);
// false when the page has nothing to print or a file could not be written.
bool exportTo(const FormularSeite& page, const QString& folder, bool annex);

} // namespace FormularSeitenExport
