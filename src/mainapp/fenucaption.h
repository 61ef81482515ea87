#pragma once

#include <QString>

class vnFhoMainWindow;

// What the main window's caption is made of.
struct CaptionInputs
{
    QString fileName;          // the open case's file; empty when none
    bool sampleCase = false;   // "FileProperties"/"Musterfall"
    QString sampleName;        // the sample case's shown name ("Musterfall: Ledig, Arbeitnehmerin"); empty when unknown
    bool cloudCase = false;
    QString cloudName;         // the stored case's name, for a cloud case
    bool restored = false;     // status flag 1
    bool readOnly = false;     // status flag 2
    bool planning = false;
    bool fullPaths = false;    // developer test flag 4
    bool editionNV = false;    // "NV_*"
    bool editionHQ = false;    // "HQ_*"
    bool startCentreShown = false;
    bool startProgramWithoutMode = false;  // program kind 17 without a mode from its start parameters
    QString programName;       // "PROGNAMEJAHR", may hold HTML
    bool frameless = false;
    QString strongTag;         // the expanded opening tag of the program name's strong element
    bool accountYearDiffers = false;
};

// The caption in its three places.
struct Caption
{
    QString titleBarText;         // HTML
    QString titleBarProgramName;  // HTML; empty unless frameless
    QString windowTitle;          // plain text
};

namespace CaptionRules {
Caption build(const CaptionInputs& inputs);
// What the open case is called: a sample case by what it shows, a case of
// the online storage by its stored name, any other by its file's name;
// "Neuer Fall" while it has no file.
QString caseName(const CaptionInputs& inputs);
}

// The window's caption and the title refresh of the profit determination.
class MainCaption
{
public:
    explicit MainCaption(vnFhoMainWindow& window) : m_window(window) {}

    void apply();
    CaptionInputs inputs() const;
    QString caseName() const { return CaptionRules::caseName(inputs()); }
    int updateEuerGui();
    int updateTitleForAccountYear();

private:
    void setAccountYearTitle();

    vnFhoMainWindow& m_window;
};
