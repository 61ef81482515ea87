#pragma once

#include "imports/invoices/rechnungsimport.h"
#include "imports/wizard/vncsvwizzarddialog.h"

// The CSV wizard of the invoices' import: the file, the columns of the
// invoices' or the kinds' fields, the bad lines or a summary; finishing it
// writes them all (rechnungsimport.h).
class vnRebCsvWizzardDialog : public vnCSVWizzardDialog
{
    Q_OBJECT

public:
    vnRebCsvWizzardDialog(QWidget* parent, RechnungsImport& import);

    bool takeRows(const CsvColumns& columns) override;
    QString summary() const override;

private:
    RechnungsImport& m_import;
};

// Imports invoices (0) or invoice kinds (1) of the bookkeeping from a CSV
// file the user picks; 1 when they were written, 0 when not (cancelled, no
// bookkeeping, a failed write; the user was told).
int vn_RebCsvimport(int kind);
