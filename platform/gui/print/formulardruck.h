#pragma once

#include "gui/print/formadjustment.h"
#include "interview/formdocument.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class FormularSeite;
class FormularTypeBase;
class QPrinter;

// A printout of pages of the form contents: each chosen copy in turn (the
// copy named in every page's header), on a printer of the printing system or
// as a PDF file.
class FormularDruck
{
public:
    struct Target
    {
        QString printer;
        // The file of the PDF printer.
        QString pdfPath;
    };

    // The copies the options of section "Printer" choose, as the headers name
    // them: "AusdruckFinanzamt", "AusdruckEigeneUnterlagen", "AusdruckMandant",
    // each "AusdruckAnzahl" times (1 to 10); one copy without a name when
    // none is chosen.
    static QStringList copyLines();
    // The file of a print without the dialog: the save folder, the case's
    // name (else "Steuerfall") and the time: "Muster_20180315-142501.pdf".
    static QString quickPrintFile(const QString& caseName, const QDateTime& time);
    // Prints the pages once per copy. False when it could not print: no
    // page has content, the printer does not take the job, or the PDF could
    // not be written (then no file is left and an existing one stays).
    // Every page is shifted by the printer's form adjustment.
    static bool print(const FormularTypeBase& content, const QList<const FormularSeite*>& pages,
                      const QStringList& copies, const Target& target);
    // Prints the documents one after the other as one job. False when there
    // is none or it could not print (as print).
    static bool printDocuments(const QList<FormDocument>& documents, const QString& title, const Target& target);
    // Prints the form adjustment's test page with the offset. False when it
    // could not print.
    static bool printTestPage(const FormAdjustment::Offset& offset, const Target& target);

private:
    static bool printOn(const Target& target, const QString& title, const std::function<bool(QPrinter&)>& paint);
};
