#pragma once

#include <QString>

class CommandRouteTable;
class vnCommandEvt;
class vnFhoMainWindow;

// The main window's numeric commands. command is the entry of every command:
// commandFirst (the first-chance table, then the id ranges of the view
// controller, the tools and the planning mode), then the input-dialog ids,
// then the window's own table, then the framework's base class. Results: 1
// handled, 0 not handled, 42 dropped because the open input dialog did not
// give way. A row without a handler answers from the ledger of what is not
// built yet. Keeps no state.
class CommandRouting
{
public:
    explicit CommandRouting(vnFhoMainWindow& window) : m_window(window) {}

    int command(vnCommandEvt* evt);
    int commandFirst(vnCommandEvt* evt);
    // The view controller's answer to a view command; without a controller
    // an assertion (of that line of the first-chance switch) and 1.
    int viewControllerCommand(vnCommandEvt* evt, int line);
    // Which stage of the chain takes the id ("commandFirst:<operation>",
    // "ViewController", "command:<operation>", "Aufruf_von_Tools" ...);
    // empty when none does and the id would end unhandled at the framework's
    // base (fenucmdstages.cpp).
    static QString stageOf(unsigned short id);

private:
    int commandFirstByRange(vnCommandEvt* evt);
    static const CommandRouteTable& ownCommandRoutes();
    static const CommandRouteTable& firstChanceRoutes();

    vnFhoMainWindow& m_window;
};
