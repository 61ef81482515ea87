#pragma once

#include "core/case/projektindex.h"
#include "core/project/programmode.h"

#include <QString>

class Steuer;
class vnCommandEvt;
class vnFhoMainWindow;

// Data from another file or the client database into the open case without
// opening it as the case file: the VAT advance returns (0x20000) take the
// master data of a VAT, trade-tax or profit file, or a whole advance-return
// file of this version; the add-on modules (0x80000, 0x100000) their own
// files whole, or what their forms ask of an income-tax case; and the
// client's master data come from the client management.
// Both file takeovers end with the recommendation to save. Keeps no state.
class ModuleTakeover
{
public:
    explicit ModuleTakeover(vnFhoMainWindow& window) : m_window(window) {}

    // The two file takeovers; 1 in every case.
    int takeOverIntoAdvanceReturns(vnCommandEvt* evt);
    int takeOverIntoAddOnModule(vnCommandEvt* evt);
    // The client's master data (1252); 1 in every case.
    int importClientMasterData();

private:
    struct Source
    {
        QString path;
        quint32 fileMode = 0;
        int previousYear = 0;
        ProjektIndex slot;
    };
    enum class Module { AdvanceReturns, AddOn };

    int takeOver(vnCommandEvt* evt, Module module);
    void takeOverFrom(Source& source, vnCommandEvt* evt, Module module);
    // The file handed over or chosen; empty after a refused dialog or save
    // question (the takeover command was finished then).
    QString sourceFile(vnCommandEvt* evt);
    // Loads the source into its slot and asks for its own password. False
    // (the slot freed, nothing taken) when it was not loaded or the
    // password was refused.
    bool loadSource(const Source& source);
    void takeOverMasterData(const Source& source);
    // An add-on module's takeover from an income-tax case (Zmz_, Zmm_): it
    // shows what it took, then the save question; an unreadable file or
    // one of another mode leaves the module's case as it was.
    void takeOverIntoModule(Source& source, quint32 activeModule, vnCommandEvt* evt);
    void finishTakeover(const Source& source);
    // "Die Datenübernahme war erfolgreich": save now, or the case counts as
    // changed.
    void askToSave(Steuer* active);

    vnFhoMainWindow& m_window;
};
