#pragma once

#include "core/errors/vnerrorexception.h"
#include "core/project/programmode.h"

#include <QString>

// The connector to a help association's program, which can hand the program
// its member, the mode to start and the action to take. No connector is
// installed with this program: the connector here is never connected;
// binding it only logs that, and the actions that need the association's
// program report it. A test installs its own connector with setInstance.
class vnPlhImport
{
public:
    virtual ~vnPlhImport() = default;

    static vnPlhImport* instance();
    // Makes the connector the one instance() answers (not owned); null
    // brings back the program's own.
    static void setInstance(vnPlhImport* connector);

    // Connects to the association's program; throws vnErrorException when
    // that fails (the program's own connector has nothing to connect to).
    virtual void bind();
    virtual bool isConnected() const { return false; }
    // The association's program holds the tax program locked (it reactivates
    // it itself); unLock gives it back to the user.
    virtual bool isLocked() const { return false; }
    virtual void unLock() {}
    // Locks the program for the association's program, which reactivates
    // it itself.
    virtual void Lock() {}
    // Tells the association's program that the tax data were closed (a text
    // of the program and a kind); throws vnErrorException when that fails.
    virtual void steuerdatenGeschlossen(const QString& text, int kind);
    // Tells the association's program that the tax program ends (the two
    // numbers are the connector's, passed on); the program's own connector
    // is never connected and has no one to tell.
    virtual void signal_PLH_TAXPROGRAM_EXIT(int, int) {}

    // The program mode the connector asks for; 0 when it asks for none.
    virtual PROGRAM_MODE getPlhModus() const { return PROGRAM_MODE::KEIN_MODUS; }
    // The action the connector asks for in a mode: 1 new case, 2 open,
    // 3 takeover; 0 none.
    virtual int getAction(PROGRAM_MODE mode) const;
    // The action the connector has pending; 0 none.
    virtual int getPlhAction() const { return 0; }
    // The program asks the connector for the action next (1 new case); the
    // program's own connector has no association program to tell.
    virtual void setPlhAction(int) {}
    // Lets the user choose an action for the mode at the connector (2 open,
    // 3 or 4 takeover); 0 when nothing was chosen.
    virtual int getActionChoose(PROGRAM_MODE mode);
    // Exchanges the member's personal data with the case; throws
    // vnErrorException when the exchange fails.
    virtual void UpdatePersData(int kind, int direction);
    // The caption text of the current member; empty without a connection.
    virtual QString getMandantInfo(int kind) const;

    // An error of the connector with its text for the user.
    using vnPlhError = vnErrorException;
    // The case file the connector hands over to open; throws vnPlhError
    // when it cannot name one. The arguments are the connector's and are
    // passed on.
    virtual QString getFilename(bool forSave, bool takeover, int kind);
    // The association platform's folder of the members' cases: with forSave
    // the folder the converted cases go to (setting "PLH"/"Ausgabeverzeichnis"
    // of the user's ini file), with forLoad the one they are read from
    // ("PLH"/"Eingabeverzeichnis"). Empty while the setting is.
    virtual QString getPrgPath(bool forSave, bool forLoad) const;
};
