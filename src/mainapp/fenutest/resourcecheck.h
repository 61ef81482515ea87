#pragma once

#include <QList>
#include <QString>

#include <functional>

// The check that every dialog of the dialog id table has its resource.
// Without Windows resources the table is the forms the navigation
// definition names (their catalogue id and their dialog path as name; a
// topic's own nodes open no dialog), and a dialog's resource is its form's
// definition in the form catalogue.
class ResourceCheck
{
public:
    struct Entry
    {
        int id = 0;
        QString name;
    };
    using Lookup = std::function<bool(const Entry&)>;

    // The forms of every navigation tree, each once, in tree order.
    static QList<Entry> dialogIdTable();
    // The catalogue has the form: by its id, else by its dialog path.
    static bool findDialogResource(const Entry& entry);
    // Logs "CheckResourcen" and "Resource nicht gefunden: <id, five digits>
    // <name>" for each entry the lookup misses, up to the first entry with
    // neither id nor name; the number of misses.
    static int run(const QList<Entry>& table, const Lookup& lookup);
};
