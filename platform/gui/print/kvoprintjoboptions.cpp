#include "gui/print/kvoprintjoboptions.h"

#include "gui/print/vnprinterlist.h"
#include "interview/formularinhalt.h"

#include <QDateTime>

namespace {

constexpr int kMaxCopies = 10;

} // namespace

kvoPrintJobOptions::kvoPrintJobOptions(int owner, int copyKinds, bool withCopyNames, int count, const QString& title)
    : m_owner(owner), m_copyKinds(copyKinds), m_withCopyNames(withCopyNames), m_count(qBound(1, count, kMaxCopies)),
      m_title(title),
      m_printer{vnPrinterList::getCurrentPrinter(), FormularDruck::quickPrintFile(QString(), QDateTime::currentDateTime())}
{
}

QStringList kvoPrintJobOptions::copyLines() const
{
    QStringList kinds;
    if (m_copyKinds & CopyTaxOffice)
        kinds.append(FormularTypeBase::taxOfficeCopyLine());
    if (m_copyKinds & CopyOwnRecords)
        kinds.append(QStringLiteral("Exemplar für Ihre Unterlagen"));
    if (m_copyKinds & CopyClient)
        kinds.append(QStringLiteral("Exemplar für den Mandanten"));
    if (kinds.isEmpty())
        kinds.append(QString());
    QStringList copies;
    for (const QString& kind : kinds) {
        for (int i = 0; i < m_count; ++i)
            copies.append(m_withCopyNames ? kind : QString());
    }
    return copies;
}
