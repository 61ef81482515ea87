#pragma once

#include "taxoffice/taxofficeprocessing.h"

#include <QStringList>
#include <QTextStream>

class Console;
class FormCatalog;

// The commands of fenu-taxoffice (see usage()). Each returns the exit code:
// 0 done, 1 refused or failed (with the reason), 2 wrong use.
class TaxOfficeCommands
{
public:
    TaxOfficeCommands(const FormCatalog& catalog, QTextStream& out, QTextStream& err)
        : m_catalog(catalog), m_out(out), m_err(err)
    {
    }

    // Where PINs are asked (never an argument); without one the
    // certificate command refuses. The office's clock (tests set it).
    void setConsole(Console* console) { m_console = console; }
    void setClock(TaxOfficeProcessing::Clock clock) { m_clock = std::move(clock); }

    // Arguments without the program name.
    int run(const QStringList& arguments);
    static QString usage();

private:
    int receipt(const QStringList& options);
    int notice(const QStringList& options);
    int fields(const QStringList& options);
    int list();
    int certificate(const QStringList& options);
    int serve(const QStringList& options);
    int processRound(bool release);
    int status();
    int amend(const QStringList& options);
    int letter(const QStringList& options);
    int wrongUse(const QString& why);

    const FormCatalog& m_catalog;
    QTextStream& m_out;
    QTextStream& m_err;
    Console* m_console = nullptr;
    TaxOfficeProcessing::Clock m_clock;
};
