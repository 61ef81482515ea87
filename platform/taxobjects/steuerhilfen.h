#pragma once

#include "core/case/projektindex.h"
#include "core/data/eurotype.h"

#include <QObject>
#include <QString>

class DatenBase;
class TSteuer;
class parseStruct;

// The partial computation (MultiSteuerPtr index) that belongs to an owner
// (1 taxpayer, 2 spouse, 3 both): 0, but for spouses assessed individually
// 3 for the taxpayer and 4 for the spouse and for both.
int getSteuerKontext(int owner, ProjektIndex slot = ProjektIndex::activeIndex());

// The advance deduction of the comparison with the law of 2004 (§ 10 Abs. 4a
// EStG) in a computation: its amount, its reduction, what remains and what
// the contributions used of it; the result is the part that remains unused
// (0 when it is used up or there is none).
EuroType SonderausgabenVerbleibenderVorwegabzug(const TSteuer* steuer, EuroType& vorwegabzug, EuroType& kuerzung,
                                                EuroType& verbleibend, EuroType& ausgeschoepft);

// Flat rates per kilometre: vehicle type 1 car, 2 motorcycle or scooter, 3
// moped, 4 bicycle; rate type 1 business trips (§ 9 Abs. 1 Satz 3 Nr. 4a
// Satz 2 EStG with § 5 Abs. 1 BRKG: car 0.30, other motor vehicles 0.20,
// bicycle none), 2 the commuting allowance per kilometre of distance (§ 9
// Abs. 1 Satz 3 Nr. 4 EStG: 0.30 for every means). Other types give 0.
class CFzgVerwaltung
{
public:
    static double getKmPauschale(int fahrzeugTyp, int pauschalenTyp);
};

// The input form of a computation variable as a dialog path for a link
// ("N[M]\N0001" for "NichtselbstaendigeArbeit[0].Bruttoarbeitslohn"): the
// form of the record that the variable catalogue names first among the
// variable's inputs; empty when it names none or no form shows it.
QString vn_mapSteuerVar2DataPath(const QString& variable, parseStruct* ps);

// The church-tax record group of a case ("Sa_[M]").
class Sa_
{
public:
    explicit Sa_(DatenBase* record) : m_record(record) {}
    // Writes the church tax that remains as special expenses (paid, at least
    // what was withheld and prepaid, less what was refunded) into the derived
    // field "Sa0001_\sa1_VerbleibendeKirchensteuer", without marking the case
    // as changed.
    void fillVerbleibendeKirchensteuer();

private:
    DatenBase* m_record;
};

// An object that holds a computation of its own (the tax slider's what-if
// copy) and can be asked to let it go.
class TSteuer_Owner : public QObject
{
    Q_OBJECT

public:
    explicit TSteuer_Owner(QObject* parent = nullptr) : QObject(parent) {}
    ~TSteuer_Owner() override;

    // Deletes the owned computation and forgets it.
    virtual void releaseComputation() = 0;
};
