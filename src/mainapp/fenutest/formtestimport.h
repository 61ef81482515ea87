#pragma once

#include <QString>
#include <QStringList>

class CasePassage;
class TSteuer;
class vnFhoMainWindow;

// Form test data (JSON, imports/forms/dido.h describes the format) in the
// active case: the case is cleared, the file read and its ELSTER fields
// stored through the table of identifiers. Every failure is a log line:
// "JSON <file> kann nicht geoeffnet werden." (fatal), the reader's error
// text, the header's error message, "Import fehlgeschlagen.". True when the
// values were stored.
bool importFormTestData(const QString& path);

// Computes the active case anew; null (an error line with the text) when
// the case has no computation.
TSteuer* computeActiveCase(const QString& missingText);

// The "Dido" family of the regression run: program mode 1, then each JSON
// file imported, computed and its computation's DOM tree compared with the
// reference beside the file ("Referenz").
void compareImportedDomTree(vnFhoMainWindow& window, const CasePassage& passage, const QStringList& files);
