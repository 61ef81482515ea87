#pragma once

#include <QList>
#include <QMap>

#include <memory>

class Steuer;
class TSteuer;

// The computations of earlier years kept in a case (Steuer::TSteuerListe()),
// filled by the takeover from earlier cases. They are stored among the
// case's values, so they are saved and loaded with it: below the record
// "TSteuerListe_" one record per year "Jahr_[<year>]" holds the values of the
// computation's variables, each at the data path of its name (the groups as
// records: "Sonderausgaben.Aktuell.Summe" is "Sonderausgaben\Aktuell\Summe"),
// its partial computations below "Teil_[0]" to "Teil_[4]" and the flag
// "_Ehegatten". A computation read back has its values but not its inputs:
// Steuerberechnung keeps them.
class TSteuerListe_
{
public:
    explicit TSteuerListe_(Steuer* steuer) : m_steuer(steuer) {}
    ~TSteuerListe_();

    // The list of a case, made when missing (for the takeover).
    static TSteuerListe_* create(Steuer* steuer);

    // The computation of a year; null when the list has none.
    TSteuer* getJahr(int year);
    QList<int> jahre() const;
    // Stores a computation (its variables and partial computations) for a
    // year, replacing the one there; the case is changed.
    void setJahr(int year, const TSteuer& computation);
    void removeJahr(int year);

private:
    Steuer* m_steuer;
    quint64 m_stamp = 0;
    QMap<int, std::shared_ptr<TSteuer>> m_read;
};
