#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The tax categories of bank bookings, read from a JSON tree:
//
//   {"format": 1, "categories": [
//      {"id": "1000000", "name": "Einnahmen", "children": [
//          {"id": "1010000", "name": "Arbeitnehmer", "children": [...]}, ...]}, ...]}
//
// A category may list "fragments": pieces of data paths of the form
// catalogue ("N_[M]\N0001_") whose input forms fit its bookings, and a
// "field": the data path of the form field its bookings' amounts are added
// to when they are taken into a case ("Sa_[M]\Sa0001_\sa1_SpendenGemeinnuetzig",
// below one of the fragments). A category without a field has bookings
// whose bank amount is not what a form asks (net pay, net pensions): they
// are kept with the form for information only.
//
// Every id has seven digits and is unique. The first digit says income (1)
// or expense (2); the first three digits followed by "0000" name the area
// whose picture the booking overview shows, and an expense area without a
// picture of its own shows the picture of the income area with the same
// digits (and the other way round). The top entries are groups that the
// overview shows no row for. The built-in tree is resources/banking/categories.json.
struct BankingCategory
{
    QString id;
    QString name;
    QString parentId;  // empty for a top entry
    int number = 0;    // position in the file, from 1
    QStringList fragments;  // data-path pieces of the fitting input forms
    QString field;          // data path of the field the amounts go to; empty: information only
};

class BankingCategories
{
public:
    static QString builtInPath() { return QStringLiteral(":/banking/categories.json"); }

    // The categories in file order, parents before their children; false
    // with the reason for a file that is unreadable, malformed, has an id
    // that is not seven digits or an id twice.
    static bool read(const QString& path, QVector<BankingCategory>& categories, QString* error = nullptr);
    // The built-in tree, read once; empty (and logged) when it is missing.
    static const QVector<BankingCategory>& builtIn();
    // The category of the id in the built-in tree; null when there is none.
    static const BankingCategory* find(const QString& id);
};
