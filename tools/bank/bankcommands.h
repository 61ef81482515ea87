#pragma once

#include "bank/console.h"

#include <QStringList>

// The commands of fenu-bank (see usage()). Each returns the exit code:
// 0 done, 1 refused or failed (with the reason on the console), 2 wrong use.
class BankCommands
{
public:
    explicit BankCommands(Console& console) : m_console(console) {}

    // arguments without the program name; "setup" is the window's and not handled here.
    int run(const QStringList& arguments);
    static QString usage();

private:
    int create(const QStringList& options);
    int add(const QStringList& options);
    int generate(const QStringList& options);
    int attach(const QStringList& options);
    int list();
    int demo();
    int homeFinance(const QStringList& options);
    // Writes the file whole; false (said) when it cannot.
    bool writeFile(const QString& path, const QByteArray& content);
    // PIN typed twice; empty when they differ or the input ended.
    QString askNewPin();

    Console& m_console;
};
