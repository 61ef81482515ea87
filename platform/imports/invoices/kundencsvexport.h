#pragma once

class QWidget;

// "Kunden für Serienbriefe": the customers of the invoices as a CSV file
// for form letters (accounts/konten/kundencsv.h), to a file the user picks.
class kvoKundenCsvExportAssi
{
public:
    // 1 when the file was written, 0 when not (no customers, cancelled, a
    // write that failed; the user was told).
    static int start(QWidget* parent, int flag);
};
