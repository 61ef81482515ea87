/*
 * Reads one partner's stored account filing and answers its status only for the matching owner and
 * account.
 */
#include "elster/filing/oxudaten.h"

#include "core/case/casefileformat.h"
#include "core/text/checkedreader.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace KVO {

bool OXUDaten::fromJSON(int owner, const QString& json)
{
    const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(json.toUtf8(), CaseFileFormat::kMaxTextBytes);
    const QJsonObject object = document.object();
    // A missing owner reads as -1 and matches neither partner. The test precedes the assignments,
    // so refused text leaves earlier values standing.
    if (!document.isObject() || object.value(QStringLiteral("owner")).toInt(-1) != owner)
        return false;
    m_owner = owner;
    m_account = object.value(QStringLiteral("account")).toString();
    m_status = object.value(QStringLiteral("status")).toInt(None);
    return true;
}

int OXUDaten::getStatus(int owner, const QString& account) const
{
    // Before a successful read m_owner is -1, so both partners get None.
    return owner == m_owner && account == m_account ? m_status : None;
}

} // namespace KVO

bool kvo_isOXUPossible(int, bool* est, bool* ust, bool* gewst, bool* euer, bool* ustva)
{
    for (bool* output : {est, ust, gewst, euer, ustva}) {
        if (output)
            *output = false;
    }
    return false;
}
