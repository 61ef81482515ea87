#pragma once

#include "core/case/steuer.h"
#include "elster/notices/losst.h"

#include <QTest>

// Adds a notice with these records and explanations to the taxpayer's (0)
// or the spouse's (1) list of the case; it becomes the current notice.
inline void addNotice(Steuer* steuer, int list, const QList<ElsterAPI::SteuerbescheidRecord>& records,
                      const QStringList& speziell = {}, const QStringList& allgemein = {})
{
    using namespace ElsterAPI;
    SteuerbescheidData data;
    for (const SteuerbescheidRecord& record : records)
        data.setRecord(record);
    data.setErlaeuterungen(speziell, allgemein);
    QVERIFY(steuer->Losst()->createElsterBDSListe(list)->append(
        new ElsterBDS(Steuerbescheid(data, SteuerbescheidInfo(QStringLiteral("Finanzamt"), QDateTime()), MetaData(), Error()))));
}
