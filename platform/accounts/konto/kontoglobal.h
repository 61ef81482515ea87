#pragma once

#include "core/case/projektindex.h"

#include <QString>

#include <memory>

// The accounts module of a case (profit determination and cash book): its
// chart of accounts, its cash account, its tax year, whether it is liable
// to VAT and whether the year-end closing is made. The accounts library
// makes it for a case when it opens the case's bookkeeping; a case without
// bookkeeping has none.
class KontoGlobal
{
public:
    int getKassenkonto() const { return m_cashAccount; }
    QString getKontenplanName() const { return m_chartName; }
    // 0 while the year-end closing is not made.
    int getJahresabschluss() const { return m_yearEndClosing; }
    bool getUstPflicht() const { return m_vatLiable; }
    int getSteuerjahr() const { return m_taxYear; }

    void setKassenkonto(int account) { m_cashAccount = account; }
    void setKontenplanName(const QString& name) { m_chartName = name; }
    void setJahresabschluss(int state) { m_yearEndClosing = state; }
    void setUstPflicht(bool liable) { m_vatLiable = liable; }
    void setSteuerjahr(int year) { m_taxYear = year; }

private:
    int m_cashAccount = 0;
    QString m_chartName;
    int m_yearEndClosing = 0;
    bool m_vatLiable = false;
    int m_taxYear = 2017;
};

// The accounts module of the case in the slot; null when the case has none
// (the create flag is kept for callers: the accounts library makes it).
KontoGlobal* GetKontoGlobalExternal(ProjektIndex slot, bool create);
KontoGlobal* GetKontoGlobal(ProjektIndex slot, bool create);
// Gives the case in the slot its accounts module (null removes it).
void vn_setKontoGlobal(ProjektIndex slot, std::unique_ptr<KontoGlobal> accounts);
