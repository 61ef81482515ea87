#pragma once

#include "core/model/datenbase.h"
#include "core/text/csvreader.h"
#include "imports/wizard/vnwizzarddialog.h"

#include <QMap>
#include <QObject>

class QComboBox;
class QLabel;
class FileChoiceRow;
class QStandardItemModel;

// A duty roster: a CSV file with the header "Datum;Schicht;Von;Bis" and a
// line per day, for example
//
//   Datum;Schicht;Von;Bis
//   02.01.2017;Früh;06:00;14:00
//   03.01.2017;frei;;
//
// A day with a start and an end time ("hh:mm") is a work day; a day without
// them (free, holiday, ill) is none; a date given twice counts once. A date
// that is no date or lies outside the tax year, and a time that is no time,
// refuse the file with its line.
struct DutyRoster
{
    QMap<int, int> workDaysPerMonth;  // month 1..12 -> days
    QVector<TextLineError> errors;

    static DutyRoster read(const QString& path, int taxYear);
    int workDays() const;
};

// The duty-roster assistant's data: the roster read and whose work days
// they are.
class MyRosterAssi_ : public QObject, public DatenBase
{
    Q_OBJECT

public:
    static QString className() { return QStringLiteral("MyRosterAssi_"); }

    QString path;
    DutyRoster roster;
    bool spouse = false;

    // Writes the work days into the person's n2_Arbeitstage; false when
    // there is nothing usable (nothing written).
    bool write(QString* message) const;
};

class MyRosterAssi : public vnWizzardDialog
{
    Q_OBJECT

public:
    explicit MyRosterAssi(QWidget* parent);
};

// The one page (21311): the roster file, the work days per month and the
// person.
class MyRosterPage : public kvoOverlayWizzardPage
{
    Q_OBJECT

public:
    explicit MyRosterPage(QWidget* parent = nullptr);
    void initBeforeShow() override;
    bool eingabeOk() override;

    // Reads the file named in the field and shows its months; false (told
    // why) when it cannot be used.
    bool readRoster();

private:
    MyRosterAssi_* data() const;

    FileChoiceRow* m_file;
    QStandardItemModel* m_months;
    QLabel* m_result;
    QComboBox* m_person;
};
