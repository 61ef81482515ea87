#pragma once

#include "mainapp/trennenzusammenfuehren.h"

#include <QDialog>

class vnDirSelector;
class vnToggle;

// The dialog of the split-and-merge command ("Teildatenübernahme"): whether
// the partner file is a case of the last year, and the file. "Weiter"
// accepts only with a file and, for a marriage, a marriage date; "Löschen"
// empties the choice; "Hilfe" opens the help page.
class TrennenZusammenfuehrenDialog : public QDialog, public TrennenZusammenfuehren_
{
    Q_OBJECT

public:
    // The button ids of the dialog.
    enum Command { Weiter = 900, Abbrechen = 901, Loeschen = 902, Hilfe = 903, Ignoriert = 105 };

    TrennenZusammenfuehrenDialog(QWidget* parent, const bool* marriage);

    // Handles a button's id; nonzero when handled.
    int command(int id);
    // After each edit: the controls follow the record. Returns 1.
    int postEdit();

    vnToggle* previousYearToggle() const { return m_toggle; }
    vnDirSelector* fileSelector() const { return m_selector; }

private:
    void refreshControls();
    void updateFileSelector();
    void setControlsToDefault();

    vnToggle* m_toggle;
    vnDirSelector* m_selector;
};
