#pragma once

#include "gui/print/formulardruck.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The printers the program prints on: the printers of the printing system
// and, always, the PDF printer, which writes a PDF file. The current printer
// is the option "Drucker" of section "Printer" while it names one of them,
// else the printing system's default printer, else the PDF printer. The
// macro "$NAME_DRUCKER" is its name.
class vnPrinterList
{
public:
    using PrinterNames = std::function<QStringList()>;

    // The PDF printer's name: "PDF-Datei".
    static QString pdfPrinterName();
    static bool isPdfPrinter(const QString& name) { return name == pdfPrinterName(); }
    // The printing system's printers, then the PDF printer.
    static QStringList printers();
    static QString getCurrentPrinter();
    static void setCurrentPrinter(const QString& name);
    // True when the printer can be printed on; otherwise, when tell is set,
    // the user learns that it is not there (its name as written).
    static bool checkPrinter(const QString& name, bool tell, QWidget* parent = nullptr);
    // A printer of the program's own for a job that must not reach a
    // printing system: the PDF printer, writing "<name>_<time>.pdf" into the
    // folder (empty: the data folder).
    static FormularDruck::Target getPrivatePrinter(const QString& name, const QString& folder);
    // The printing system's printers changed: the list is read anew (it is
    // never kept) and the log names it.
    static void updateInstance();

    // Where the printing system's printers and its default come from; empty
    // functions restore the printing system (tests give their own).
    static void setPrinterSource(const PrinterNames& names, const std::function<QString()>& defaultPrinter);
};
