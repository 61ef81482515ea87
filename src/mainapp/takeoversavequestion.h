#pragma once

class QString;
class QWidget;

// "Jetzt speichern?" after a takeover, with the text given: 0 when the user
// chose to save now ("Datei jetzt speichern"), 1 for later ("Weiter (später
// speichern)") and when the box was closed without a choice.
int askToSaveAfterTakeover(QWidget* parent, const QString& text);
