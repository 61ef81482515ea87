#pragma once

#include <QString>

class CasePassage;
class vnFhoMainWindow;

// The developer's compare of form test data with reference cases: every
// JSON file of a chosen folder is imported into an empty case and computed
// (formtestimport.h), then its reference case ("Hortel" for "Formular" in
// the folder path, the file's base name, ".tolm2017") is loaded and
// computed, and one row per file goes into "cirevergleich.csv":
//   JSON-Datei;JSON-OK;JSON-Ergebnis;Hortel-Datei;Hortel-OK;Hortel-Ergebnis;Abweichung;Vergleich-OK
// (the results are the refund, negative a back payment, with two decimals
// and a dot; the compare is OK only when both sides were computed and their
// results are equal). The open case is offered for saving first, since
// the import replaces it; Cancel ends the compare. Imported data have no
// file name; the last case loaded stays open.
class DidoVergleich
{
public:
    explicit DidoVergleich(vnFhoMainWindow& window) : m_window(window) {}
    void run();

    // The reference case of a JSON file: the folder's "Formular" (any
    // case) becomes "Hortel", native separators.
    static QString referencePath(const QString& jsonPath);

    struct Row
    {
        QString json;
        bool jsonOk = false;
        double jsonResult = 0;
        QString reference;
        bool referenceOk = false;
        double referenceResult = 0;
        QString line() const;
    };
    static QString headerLine();

private:
    Row compare(const CasePassage& passage, const QString& jsonPath);

    vnFhoMainWindow& m_window;
};
