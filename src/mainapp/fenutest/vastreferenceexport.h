#pragma once

#include <QString>

class vnFhoMainWindow;

// The developer menu's references of the pre-filled data of the open case
// (what "calcVaSt" and the deletion test compare with), in the folder
// "Referenz" beside the case file:
//   <base>_daten_beleg.txt     0x400  taken from a receipt
//   <base>_daten_benutzer.txt  0x800  the user's value kept
//   <base>_daten_intern.txt    0x1000 a receipt's value no form shows
//   <base>_daten_loeschen.txt  every variable below "Root" with its status
// (base: the case file's name without its last ending), lines of
// Varlist::writeVarlistDatapath sorted, UTF-8. Of the folder only this
// case's three files are replaced: other references beside them stay.
// A case without a file takes the name of the test receipt folder
// ("Printer"/"ElsterVaSt_BelegeDir", a developer's setting): an empty case
// file of that name is made there, marked as such in its properties, and
// only a file so marked is ever replaced.
class VaStReferenceExport
{
public:
    explicit VaStReferenceExport(vnFhoMainWindow& window) : m_window(window) {}

    void exportPrefilled();
    void exportDeletionReference();

    // The case property that marks an empty case file made for the export.
    static const QString emptyCaseMark;

private:
    // The case file of the receipt folder, made empty; empty when it could
    // not be made (after an error box).
    QString makeEmptyCaseFile();
    void error(const QString& text, const QString& value);

    vnFhoMainWindow& m_window;
};
