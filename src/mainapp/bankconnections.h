#pragma once

#include "core/text/ulqstype.h"

#include <QList>

class DatenTyp;
class KontoDB;
class TabListeSum;

// The framework's questions about the bank connections of the case's
// accounts database (eurBankverbindung, accounts/konten/kontodb.h).
class BankConnections
{
public:
    // Kind 1: list becomes the connections of the name value holds (all
    // for none), answer their number. Kind 3: the number list holds. Kind
    // 4: value's table gets one row per connection of online access kind 2
    // (only connection n when list's first entry is "ImportBank" with the
    // number n, not 0), appended after the rows it held; answer its rows.
    // Any other kind, or kind 4 without a table: 0.
    static int answer(KontoDB* db, int kind, DatenTyp& value, QList<ulqsType>* list);

    // The ten columns of the connection table for kind 4: id, name, the card
    // number (KontoArt 2), the user name (3) or the account number, the
    // kind's code 303, 106 or 101, bank, bank code, date and id of the last
    // import, "Nein", 1.
    static int fillTable(KontoDB* db, TabListeSum& table, unsigned onlyId);
};
