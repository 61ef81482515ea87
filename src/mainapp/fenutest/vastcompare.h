#pragma once

#include <QString>

class vnFhoMainWindow;

// The pre-filled data compare of the regression run ("calcVaSt"): the
// receipt files beside the loaded case are taken over into it
// (kvoBelegabrufAssistent_::testCalcVaSt), then for each kind of value
// status the case's variables of that kind ("Root\<path> = <value>",
// sorted, without blank lines) are compared with
//   Referenz/<base>_daten_beleg.txt     0x400  taken from a receipt
//   Referenz/<base>_daten_benutzer.txt  0x800  the user's value kept
//   Referenz/<base>_daten_intern.txt    0x1000 a receipt's value no form shows
// (base: the case file's name without its last ending). A reference in
// another order is re-sorted (a warning); a missing one is a warning, and
// with the sub-test "CreateReferenceIfNotExists" it is made, with
// "ReCreateReference" every differing one is renewed; a difference of
// existing data is an error line. What differed goes to
// Generiert/<base>_daten_<kind>.txt; of the generation folder only this
// case's three files are removed first. Last the receipt hints of the input
// check are compared (PlausiTest, mask 4).
class VaStCompare
{
public:
    VaStCompare(vnFhoMainWindow& window, const QString& subMode);
    void run(const QString& casePath);

private:
    struct Kind
    {
        const char* suffix;
        unsigned long status;
    };
    void compareKind(const Kind& kind, const QString& base);

    vnFhoMainWindow& m_window;
    QString m_subMode;
    QString m_referenceFolder;
    QString m_generationFolder;
    bool m_create;
    bool m_recreate;
};
