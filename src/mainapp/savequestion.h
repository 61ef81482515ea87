#pragma once

#include "kvoservices/message/messagetext.h"

class vnFhoMainWindow;

// The question asked before the open case is left with unsaved changes, in
// one wording on every path (close, new case, open another, quit, takeover,
// back to the client list): "Möchten Sie die Änderungen an „<Fall>“
// speichern?" with Speichern, Nicht speichern and Abbrechen. The case's name
// goes in as written. A filing kept since the last save (the tax office's
// printout, an ELSTER filing) is named, as it goes with the changes.
// A sample case is never saved over: the question names it and offers
// saving under a new name instead (its answer is Save all the same).
class SaveQuestion
{
public:
    enum Answer { Save, DontSave, Cancel };

    explicit SaveQuestion(vnFhoMainWindow& window) : m_window(window) {}

    // lead: a sentence before the question that says why the case is left;
    // closing the box answers Cancel.
    Answer ask(const KvoServices::MessageText& lead = KvoServices::MessageText()) const;

private:
    KvoServices::MessageText text(const KvoServices::MessageText& lead) const;

    vnFhoMainWindow& m_window;
};
