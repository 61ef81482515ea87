#pragma once

#include "elster/history/kvoabgabedaten.h"

#include <QList>

// A request for the notices of filings: the owner (1 taxpayer, 2 spouse,
// 3 both jointly), the filings whose notices are wanted and the query:
// all notices not yet in the case, or only those newer than the case's
// current notice. The query is the option "Printer"/
// "ElsterBescheidabholungsfilter" (0 only new ones, the default; 1 all).
class kvoElsterSteuerbescheidData
{
public:
    enum Query { NurNeue = 0, Alle = 1 };
    static const char* optionKey() { return "ElsterBescheidabholungsfilter"; }

    kvoElsterSteuerbescheidData(int besitzer, const QList<kvoAbgabeDaten>& abgaben, int query)
        : m_besitzer(besitzer), m_abgaben(abgaben), m_query(query)
    {
    }
    static int getSearchQueryFromOptions();

    int getBesitzer() const { return m_besitzer; }
    const QList<kvoAbgabeDaten>& getAbgaben() const { return m_abgaben; }
    int getQuery() const { return m_query; }

private:
    int m_besitzer;
    QList<kvoAbgabeDaten> m_abgaben;
    int m_query;
};
