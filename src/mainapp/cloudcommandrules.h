#pragma once

// The pure rules of the online storage's text commands
// ("backstage.tolmcloud[.modi(<n>)].<command>[(<arguments>)]").

#include "core/project/programmode.h"

#include <QString>
#include <QStringList>

namespace CloudCommandRules {

// Splits at the separator outside quotes (double quote and apostrophe
// toggle the same state; quotes stay in the pieces). No pieces for an empty
// text, an empty piece between two separators, none after a final
// separator. An unbalanced quote is logged; the pieces found count.
QStringList split(const QString& text, QChar separator);

// A command text taken apart.
struct Command
{
    int partCount = 0;
    // Lower-cased, without its arguments.
    QString name;
    // Lower-cased, split at commas.
    QStringList arguments;
    // The mode of the part "modi(<n>)" of a four-part command, else 0.
    PROGRAM_MODE mode = PROGRAM_MODE(0);
    // The lower-cased fourth part, arguments included.
    QString fourthPart;
};

Command parse(const QString& text);

// The mode a recent cloud case opens in by its tax kind: "UST" 128,
// "GST" 256, "EST" or none 1, else the command's mode.
PROGRAM_MODE modeOfTaxKind(const QString& taxKind, PROGRAM_MODE commandMode);

// The file of an openlastproject argument "xmlnodeindex:<n>" (n, true) or
// a path hash (the hash); ok false when it is neither.
struct RecentArgument
{
    bool isIndex = false;
    unsigned index = 0;
    QString hash;
    bool ok = false;
};
RecentArgument recentArgument(const QString& fourthPart);

// An address runFile may open: http or https with a host.
bool isWebAddress(const QString& address);

} // namespace CloudCommandRules
