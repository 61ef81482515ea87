#pragma once

#include <QList>
#include <QString>

// One sample case of the income-tax return, opened from its configurator:
// a case file that ships in the resource directory of the installation.
struct vnMusterfall
{
    int kind = 0;           // 1 to 5
    QString prefix;         // of the configurator's file name
    QString title;
    QString description;

    bool isValid() const { return kind > 0; }
    // How the caption and the lists of cases name it: "Musterfall: <title>".
    QString shownName() const;
    // The prefix followed by "conf2017" ("konfigurator_ledig.conf2017").
    QString configuratorFileName() const;
    // The configurator in the resource directory.
    QString configuratorPath() const;
    bool configuratorExists() const;
};

// The sample cases the program offers, by kind:
//   1 "konfigurator_ledig."        a single employee
//   2 "konfigurator_verheiratet."  a married couple with a child
//   3 "konfigurator_vast."         with receipts retrieved from the tax office
//   4 "konfigurator_bescheid."     with a filed return and its notice
//   5 "konfigurator_banking."      with a bank account and its bookings
class vnMusterfaelle
{
public:
    static const QList<vnMusterfall>& all();
    // An invalid one for any other kind.
    static vnMusterfall byKind(int kind);
    // The sample case whose configurator the path names (by its file name);
    // an invalid one for any other file.
    static vnMusterfall byFile(const QString& path);
    // The shown name of the sample case whose configurator the path names;
    // empty for any other file.
    static QString shownName(const QString& path);
    // Those whose configurator exists, in the order of their kinds.
    static QList<vnMusterfall> available();
};
