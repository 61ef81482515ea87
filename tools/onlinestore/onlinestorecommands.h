#pragma once

#include <QStringList>

class Console;
class OnlineStoreFolder;

// The commands of fenu-onlinestore, for demos of the online case storage:
//   account <user>                 makes an account
//   put <user> <case file> [--name <name>]
//                                  puts a case into the account's storage
//   list <user>                    the account's cases
// The password is asked for (no echo; from a pipe, one line) and goes to the
// storage only, which keeps a salted digest of it. Each returns the exit
// code: 0 done, 1 refused or failed (with the reason), 2 wrong use.
class OnlineStoreCommands
{
public:
    OnlineStoreCommands(const OnlineStoreFolder& store, Console& console) : m_store(store), m_console(console) {}

    // Arguments without the program name.
    int run(const QStringList& arguments);
    static QString usage();

private:
    int account(const QString& user);
    int put(const QString& user, const QString& path, const QString& name);
    int list(const QString& user);
    int wrongUse();

    const OnlineStoreFolder& m_store;
    Console& m_console;
};
