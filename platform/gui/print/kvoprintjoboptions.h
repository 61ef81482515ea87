#pragma once

#include "gui/print/formulardruck.h"

#include <QString>
#include <QStringList>

// How a job of the e-filing prints: whose documents (owner 1 taxpayer,
// 2 spouse, 3 both), which copies, each how many times, and on which
// printer (the current printer, a PDF of the save folder for the PDF
// printer, until setPrinter replaces it).
class kvoPrintJobOptions
{
public:
    // The copy kinds, as flags; each names its copy in the page headers.
    enum CopyKind { CopyTaxOffice = 0x1, CopyClient = 0x2, CopyOwnRecords = 0x8 };

    // withCopyNames: the page headers name the copy; title: the print job's
    // name (empty: the document's title).
    kvoPrintJobOptions(int owner, int copyKinds, bool withCopyNames, int count, const QString& title);

    int owner() const { return m_owner; }
    QString title() const { return m_title; }
    const FormularDruck::Target& printer() const { return m_printer; }
    void setPrinter(const FormularDruck::Target& printer) { m_printer = printer; }

    // The page-header line of every copy to print, in order (1 to 10 times
    // each kind); one copy without a name when no kind is set.
    QStringList copyLines() const;

private:
    int m_owner;
    int m_copyKinds;
    bool m_withCopyNames;
    int m_count;
    QString m_title;
    FormularDruck::Target m_printer;
};
