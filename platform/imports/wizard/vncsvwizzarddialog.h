#pragma once

#include "imports/readers/csvbookings.h"
#include "imports/wizard/vnwizzarddialog.h"

class CsvColumnChoices;
class CsvPreviewModel;
class QComboBox;
class QTableView;

// The CSV import: the file, the columns of its field list (proposed from the
// header line or as the user confirmed them for it before), the lines that
// failed or a summary. All rows or none. As built here it reads bookings;
// another import gives its own field list and takes the rows itself.
class vnCSVWizzardDialog : public vnImportWizzard
{
    Q_OBJECT

public:
    vnCSVWizzardDialog(QWidget* parent, int importType);

    // Appends the bookings read to the list; their number, 0 when the user
    // cancelled or nothing was read. counter (may be null) receives it too.
    static int start(QWidget* parent, int importType, HbsQifBuchungListe& list, int* counter = nullptr);

    const CsvFields& fields() const { return m_fields; }
    // Under which name the confirmed columns are remembered.
    const QString& importName() const { return m_importName; }

    // Takes the records with the confirmed columns: what they give, or every
    // bad line in errors. False when the user cancelled the reading.
    virtual bool takeRows(const CsvColumns& columns);
    // Reads the file's records into the sink on a worker thread with a
    // progress window (runInBackground), keeping what keep says; the rest
    // of the file's reading goes into read. False when the user cancelled.
    bool readRecords(QWidget* parent, const QString& label, CsvTable& read, const CsvReader::RecordSink& sink,
                     const CsvKeep& keep) const;

    // The file's header, its first rows (the preview) and the errors of its
    // form; the records themselves are read as they are taken.
    CsvTable table;
    // The columns the header's words propose (CsvColumns::guess), found as
    // the file is read: a header of many columns takes a while.
    CsvColumns proposed;

protected:
    // The pages' ids: file, columns, result.
    struct PageIds
    {
        int file;
        int columns;
        int result;
    };
    vnCSVWizzardDialog(QWidget* parent, int importType, const QString& title, const QString& filter, CsvFields fields,
                       QString importName, PageIds pages);

private:
    CsvFields m_fields;
    QString m_importName;
};

class CsvMappingPage : public ImportWizardPage
{
    Q_OBJECT

public:
    CsvMappingPage(const CsvFields& fields, int pageId, QWidget* parent = nullptr);

    void initBeforeShow() override;
    bool eingabeOk() override;

    CsvColumns columns() const;
    void setColumns(const CsvColumns& columns);

private:
    vnCSVWizzardDialog* csvWizard() const { return static_cast<vnCSVWizzardDialog*>(wizard()); }
    // Widens the window by what the preview's columns lack, within its screen.
    void showColumnsWhole();

    QVector<QComboBox*> m_columns;  // one a field
    CsvPreviewModel* m_preview;
    CsvColumnChoices* m_choices;  // shared by the boxes
    QTableView* m_view;
};
