/*
 * Goes through the records of the current notice of each of two persons, collects those with an
 * empty or "0" value as text rows, and shows them in one message. rowsWithoutValue does the search
 * without any window; show adds the display.
 */
#include "mainapp/fenutest/noticevaluecheck.h"

#include "core/case/steuer.h"
#include "elster/notices/elsterbdsliste.h"
#include "elster/notices/losst.h"
#include "gui/message/vnmessageex.h"
#include "kvoservices/message/message.h"

QStringList NoticeValueCheck::rowsWithoutValue(Steuer& steuer)
{
    QStringList rows;
    const QString persons[] = {QStringLiteral("Mann"), QStringLiteral("Frau")};
    for (int index = 0; index < 2; ++index) {
        const ElsterBDSListe_* list = steuer.Losst()->GetElsterBDSListe(index);
        // The count is checked before the current notice is asked for; a person without a list or
        // notice is skipped and the other still looked at.
        const ElsterBDS* notice = list && list->count() > 0 ? list->GetAktuellerBescheid() : nullptr;
        if (!notice)
            continue;
        for (const ElsterAPI::SteuerbescheidRecord& record : notice->getData().getRecords()) {
            const QString value = record.toString();
            if (value.isEmpty() || value == QLatin1String("0"))
                rows << QStringLiteral("%1 - Nummer: %2 WertText: %3").arg(persons[index], record.getID(), value);
        }
    }
    return rows;
}

void NoticeValueCheck::show(QWidget* parent, Steuer* steuer)
{
    // No case gives no rows and so ends in the same hint as a case without findings.
    const QStringList rows = steuer ? rowsWithoutValue(*steuer) : QStringList();
    if (rows.isEmpty()) {
        KvoServices::Message::message(parent, QStringLiteral("Hinweis"),
                                      QStringLiteral("Keine Nummern mit leerem WertText oder WertText==0 vorhanden."));
        return;
    }
    QStringList escaped;
    // The rows are joined with "<br>" and shown as HTML, so a "<" or "&" in a record value must be
    // escaped first.
    for (const QString& row : rows)
        escaped << row.toHtmlEscaped();
    VN_MessageEx(parent, escaped.join(QStringLiteral("<br>")), QStringLiteral("Falsche Bescheidwerte"), QString(), 9,
                 0);
}
