#include "devtest/vastest.h"

#include "base/log/vnlog.h"
#include "elster/retrieval/vastretrieval.h"

#include <QDir>
#include <QTextDocumentFragment>

namespace {

// A message's text for the log: values as literals, no markup.
QString plain(const KvoServices::MessageText& text)
{
    return QTextDocumentFragment::fromHtml(KvoServices::messageHtml(text)).toPlainText();
}

} // namespace

int kvoBelegabrufAssistent_::testCalcVaSt(const QString& folder)
{
    const ProjektIndex slot = ProjektIndex::activeIndex();
    if (!GetSteuerPtr(slot))
        return -1;
    VaStRetrieval retrieval = VaStRetrieval::overReceiptFolder(slot, folder);
    const VaStListing listing = retrieval.list();
    for (const VaStProblem& problem : listing.problems)
        vn_logWarning(QStringLiteral("Beleg übergangen: %1 (Datei: %2)")
                          .arg(plain(problem.text), QDir::toNativeSeparators(QDir(folder).filePath(problem.fileName))));
    const VaStTakeover takeover = retrieval.takeOver(listing.receipts);
    if (!takeover.stored) {
        vn_logWarning(QStringLiteral("Belege nicht übernommen: %1").arg(plain(takeover.problem)));
        return 0;
    }
    return takeover.receipts;
}
