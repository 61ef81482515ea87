#pragma once

#include "interview/calendar/vorgabetermine.h"

#include <QDialog>

class DatenBase;
class QStandardItemModel;

// The filing and payment dates of the year after the case's tax year (the
// table of vorgabetermine.h), each with its legal source and a check box.
// "OK" adds the chosen ones to the calendar's working copy (one already
// there is not added twice), keeps the choice in the dialog's record of the
// case and reports reloadTermine. The first time the prepayment dates are
// chosen.
class Terminkalender : public QDialog
{
    Q_OBJECT

public:
    // record: where the choice is kept (the person's slot of the case's
    // "Pl_" group); may be null (nothing kept).
    Terminkalender(QWidget* parent, BesitzerType owner, int taxYear, int bundesland, DatenBase* record);

    // The value of the record that keeps the chosen keys, comma-separated.
    static const QString kChoiceValue;

    void accept() override;

signals:
    void reloadTermine();

private:
    BesitzerType m_owner;
    DatenBase* m_record;
    QList<VorgabeTermin> m_termine;
    QStandardItemModel* m_model;
};
