#pragma once

#include <QList>
#include <QString>

namespace KVO {

// The certificates the user set up for filing with a signature: the option
// "Printer"/"ElsterSigArray", a JSON text [{"path": <certificate file>,
// "name": <the user's name for it>}, ...], and the one chosen for the next
// filing, "Printer"/"ElsterSigAuswahl" (its name). The list holds paths
// only: the certificates stay where the user keeps them.
class ElsterSignatureList
{
public:
    struct Entry
    {
        QString path;
        QString name;
        bool operator==(const Entry& o) const { return path == o.path && name == o.name; }
    };

    static QList<Entry> entries();
    static void setEntries(const QList<Entry>& entries);
    // Adds the certificate (or renames it when its file is listed); it
    // becomes the chosen one.
    static void add(const QString& path, const QString& name);
    // The chosen entry; the first when none is chosen; empty without any.
    static Entry chosen();
    static void choose(const QString& name);
};

} // namespace KVO
