#pragma once

#include <QStringList>

class QWidget;
class Steuer;

// The developer's look at the case's current ELSTER notices: the records
// whose value is empty or exactly "0" (a value written with decimals, such
// as "0,00", is a value).
class NoticeValueCheck
{
public:
    // "Mann - Nummer: <id> WertText: <value>" for the taxpayer's current
    // notice, then "Frau - ..." for the spouse's, in record order.
    static QStringList rowsWithoutValue(Steuer& steuer);
    // The rows in a message ("Falsche Bescheidwerte"), or the hint that
    // there are none.
    static void show(QWidget* parent, Steuer* steuer);
};
