#pragma once

#include <QString>
#include <QVector>

// The tax number of a case in its two forms: the paper form the tax office
// prints on its letters (it differs by federal state, "146/218/40573" in
// Bavaria) and the 13-digit ELSTER form of every electronic filing
// ("9146021840573"). One table holds the 16 states' formats; the input
// check and the assessment check read it here.
//
// A format is written with the letters F (tax-office digits), B (district),
// U (distinguishing number) and P (check digit), fixed digits, and in the
// paper form the separators "/" and " ". The ELSTER form keeps the letters'
// digits in their order, so one form is turned into the other by taking the
// letters' digits out of one pattern and filling them into the other. The
// ELSTER prefix (the fixed digits before the tax-office digits) names the
// state, so an ELSTER number needs no state; a paper number does, because
// several states write the same paper pattern.
//
//   state                      paper            ELSTER
//    1 Schleswig-Holstein      FF BBB UUUUP     21FF0BBBUUUUP
//    2 Hamburg                 FF/BBB/UUUUP     22FF0BBBUUUUP
//    3 Niedersachsen           FF/BBB/UUUUP     23FF0BBBUUUUP
//    4 Bremen                  FF BBB UUUUP     24FF0BBBUUUUP
//    5 Nordrhein-Westfalen     FFF/BBBB/UUUP    5FFF0BBBBUUUP
//    6 Hessen                  0FF BBB UUUUP    26FF0BBBUUUUP
//    7 Rheinland-Pfalz         FF/BBB/UUUU/P    27FF0BBBUUUUP
//    8 Baden-Württemberg       FFBBB/UUUUP      28FF0BBBUUUUP
//    9 Bayern                  FFF/BBB/UUUUP    9FFF0BBBUUUUP
//   10 Saarland                0FF/BBB/UUUUP    10FF0BBBUUUUP
//   11 Berlin                  FF/BBB/UUUUP     11FF0BBBUUUUP
//   12 Brandenburg             0FF/BBB/UUUUP    30FF0BBBUUUUP
//   13 Mecklenburg-Vorpommern  0FF/BBB/UUUUP    40FF0BBBUUUUP
//   14 Sachsen                 2FF/BBB/UUUUP    32FF0BBBUUUUP
//   15 Sachsen-Anhalt          1FF/BBB/UUUUP    31FF0BBBUUUUP
//   16 Thüringen               1FF/BBB/UUUUP    41FF0BBBUUUUP
//
// States are the official numbers 1 to 16 (bundeslandTYPE of the interview
// library). Paper numbers are read with or without their separators.
class KVO_Steuernummer
{
public:
    struct Format
    {
        int state;
        const char* paper;
        const char* elster;
    };
    // The table above, in the order of the state numbers.
    static const QVector<Format>& formats();

    // The paper form of a 13-digit ELSTER number; false (paper untouched)
    // when no state's ELSTER pattern fits it.
    static bool getPapierSteuernummerFromElsterSteuernummer(const QString& elster, QString& paper);
    // The ELSTER form of a paper number of the state; false (elster
    // untouched) for an unknown state or a number that does not fit the
    // state's paper pattern.
    static bool getElsterSteuernummerFromPapierSteuernummer(const QString& paper, int state, QString& elster);
    // Whether a number as entered (the paper form, with or without its
    // separators, or the 13 ELSTER digits) is the ELSTER number given; the
    // paper form is read in the state the ELSTER number names.
    static bool isSameNumber(const QString& entered, const QString& elster);
    // The state whose ELSTER pattern fits the number; 0 when none does.
    static int getBundeslandFromElsterSteuernummer(const QString& elster);
    // The tax office's four-digit number of an ELSTER number (the prefix and
    // tax-office digits: "9146" for "9146021840573"); empty when none fits.
    static QString getFinanzamtsnummer(const QString& elster);
};
