#pragma once

#include <QStringList>

class DatenBase;

// The hashes (kvoVaStBeleg::getHashwert) of the receipts of the case's latest
// retrieval of pre-filled tax-office data, of this year or of the year
// before, that hold values for the record or a record below it; empty when
// the record belongs to no case or the case has no such retrieval.
QStringList getVaStBelegHashList(const DatenBase* record);
QStringList getVaStBelegHashVorjahrList(const DatenBase* record);
