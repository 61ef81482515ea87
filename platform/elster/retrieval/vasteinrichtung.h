#pragma once

#include <QDialog>

class RetrievalPersonModel;

// The manual set-up of the receipt retrieval: the local tax office delivers
// receipts by identification number, so nothing is to be set up but those
// numbers. The dialog lists the persons of the case with their numbers (or
// what is wrong with one) and offers "Belege abrufen" (command 1430).
class VastEinrichtung : public QDialog
{
    Q_OBJECT

public:
    explicit VastEinrichtung(QWidget* parent);

    // Runs the dialog for the active case; 1 when the user chose to fetch
    // the receipts, else 0. reopened (the set-up was open before) is not
    // read.
    static int exec(QWidget* parent, bool reopened);
    using QDialog::exec;

    RetrievalPersonModel* model() const { return m_model; }

private:
    RetrievalPersonModel* m_model;
};

// Starts the receipt retrieval of the main window (command 1430), queued.
void vn_postReceiptRetrieval();
