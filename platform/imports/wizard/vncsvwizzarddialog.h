#pragma once

#include "imports/readers/csvbookings.h"
#include "imports/wizard/vnwizzarddialog.h"

class CsvPreviewModel;
class QComboBox;

// The CSV import: the file, the columns (proposed from the header line or
// as the user confirmed them for it before), the lines that failed or a
// summary. All rows or none.
class vnCSVWizzardDialog : public vnImportWizzard
{
    Q_OBJECT

public:
    vnCSVWizzardDialog(QWidget* parent, int importType);

    // Appends the bookings read to the list; their number, 0 when the user
    // cancelled or nothing was read. counter (may be null) receives it too.
    static int start(QWidget* parent, int importType, HbsQifBuchungListe& list, int* counter = nullptr);

    CsvTable table;
};

class CsvMappingPage : public ImportWizardPage
{
    Q_OBJECT

public:
    explicit CsvMappingPage(QWidget* parent = nullptr);

    void initBeforeShow() override;
    bool eingabeOk() override;

    CsvMapping mapping() const;
    void setMapping(const CsvMapping& mapping);

private:
    vnCSVWizzardDialog* csvWizard() const { return static_cast<vnCSVWizzardDialog*>(wizard()); }

    QVector<QComboBox*> m_columns;  // date, amount, name, memo, currency
    CsvPreviewModel* m_preview;
};
