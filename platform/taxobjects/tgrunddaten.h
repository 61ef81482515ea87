#pragma once

// The basic data of a tax computation: the tax year, whether it covers a
// couple, which assessment the case files and whether the what-if variables
// take part (delta mode).
//
// Assessment codes: 1 basic tariff, 2 joint assessment, 8 and 4 the
// spouses' individual assessments (§ 26a EStG; the law of 2017 no longer
// distinguishes the separate and the special assessment, so both codes name
// the same individual assessments).
class TGrunddaten
{
public:
    int getSteuerjahr() const { return m_jahr; }
    // The computation covers a married couple with the spouse's data: the
    // joint and both individual assessments exist.
    bool Verheiratet() const { return m_ehegatten; }
    bool getBesondereVeranlagungMoeglich() const { return m_ehegatten; }
    // Both spouses are assessed on their own (individual assessment filed).
    bool GetBeideErklaerungen() const { return m_ehegatten && m_abgabe == 8; }
    // Whether the case files this assessment (4 and 8 both mean the
    // individual assessments).
    bool IstVeranlagungsartAbgabe(int art) const
    {
        const int filed = m_abgabe == 4 ? 8 : m_abgabe;
        return (art == 4 ? 8 : art) == filed;
    }
    int getVeranlagungsartAbgabe() const { return m_abgabe; }

    // While on, the "delta_" variables take part in TSteuer::Steuerberechnung.
    void setDeltamodus(bool on) { m_deltamodus = on; }
    bool isDeltamodus() const { return m_deltamodus; }

    // No refund or back payment to show: nothing assessed and nothing paid.
    bool KeineErstattung() const { return m_keineErstattung; }

private:
    friend class TSteuer;

    int m_jahr = 0;
    bool m_ehegatten = false;
    int m_abgabe = 1;
    bool m_deltamodus = false;
    bool m_keineErstattung = true;
};
