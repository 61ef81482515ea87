#pragma once

#include <QString>

class KontoGlobal;

// The customers (eurKunde) as a CSV file for the form letters of a word
// processor: a header line, one customer a line by name, every field quoted,
// ";" between them, UTF-8 with a byte-order mark (so the word processor
// reads the umlauts). The file is replaced only when written whole.
namespace KundenCsv {

// The number of customers written, or -1 with the reason in error.
int write(KontoGlobal& accounts, const QString& path, QString* error);

} // namespace KundenCsv
