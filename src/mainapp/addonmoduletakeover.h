#pragma once

#include <QStringList>

class Steuer;

// The add-on modules' takeover from an income-tax case of the user: what
// the module's form asks of the taxpayer comes from the case's personal
// record (the modules have no forms for the address, the bank account or
// household-help and co-payment figures, so none of those is taken). Each
// returns the values it took as lines "label: value" (empty when the case
// holds none of them) and marks the record it filled as taken over.

// The co-payment exemption (0x80000): name, first name, date of birth,
// family status (the statuses both know) and whether the spouse is entered.
struct Zmz_
{
    static QStringList importANDDueFromHortel(Steuer& from, Steuer& to);
};

// The household mini-jobs (0x100000): the taxpayer as the employer (name
// and first name).
struct Zmm_
{
    static QStringList importANDDue(Steuer& from, Steuer& to);
};
