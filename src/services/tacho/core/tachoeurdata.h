#pragma once

#include "accounts/konten/kontoglobal.h"
#include "services/tacho/core/tachodata.h"

namespace KVO {

// The profit meter of the cash-basis profit determination: the profit (or
// loss) at the top, then per block of the definition "TACHOEURDATA" the
// accounts of the categories it names ("4000..4999&5903") with their sums
// (KontoGlobal), a block sum in its heading. Blocks whose accounts are all
// zero are left out.
class TachoEurData : public TachoData
{
public:
    // The result row and the hairline, then the definition.
    TachoEurData();
    static TachoEurData* instance();

    QString toXML() override;

    // Refilled on every page build.
    QVector<KategorieMitKonten> kategorien;

protected:
    // The categories of the active case (KontoGlobal::getKategorienListe).
    virtual void fetchKategorien(QVector<KategorieMitKonten>& list);
};

} // namespace KVO
