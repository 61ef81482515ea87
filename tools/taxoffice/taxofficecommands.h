#pragma once

#include <QStringList>
#include <QTextStream>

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

    // Arguments without the program name.
    int run(const QStringList& arguments);
    static QString usage();

private:
    int receipt(const QStringList& options);
    int notice(const QStringList& options);
    int fields(const QStringList& options);
    int list();
    int wrongUse(const QString& why);

    const FormCatalog& m_catalog;
    QTextStream& m_out;
    QTextStream& m_err;
};
