#pragma once

#include <QString>

class QWidget;

// The imports of form values (imports/forms/formvalues.h describes the file):
// each runs the import wizard with its own forms and writes the values into
// the active case when the user confirms.

// kind 7: the landlord program's data (rental), 8: the office programs'
// (business, employment, agriculture and forestry). text: not read. 16 when
// values were taken over, else 0.
int vn_xmlFormularImport(int kind, const QString& text, const QString& title, const QString& intro);

// The values of a whole return (every form), into the case that the import
// from an online product (51) or another program (50) left open. 16 when
// values were taken over.
int vn_ElsterXmlImport(int id);

// The landlord program's wizard: kind 1, its rental data.
enum class HvImportArt { Landlord = 1 };
class HvWizzardDlg
{
public:
    static int start(QWidget* parent, HvImportArt& kind);
};
