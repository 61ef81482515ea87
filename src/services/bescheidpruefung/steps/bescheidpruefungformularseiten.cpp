// The form pages of a person's notice that the assessment check makes for
// the form preview and the printout: 2566 "Vollständiger Vergleich" (every
// value of the notice record the notice holds: the office's, the program's
// at filing and now) and 2567 "Kommentare des Finanzamtes" (the office's
// explanations, shown as written). A person without a notice has neither.
#include "elster/notices/bds003.h"
#include "interview/formularinhalt.h"
#include "services/bescheidpruefung/steps/bescheidpruefungdefinition.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"

#include <QDomDocument>

namespace KVO {

namespace {

// The check data of the person's notice; null when there is none.
std::unique_ptr<BescheidpruefungWizardData> noticeOf(BesitzerType owner)
{
    if (owner != BesitzerMann && owner != BesitzerFrau)
        return nullptr;
    auto data = std::make_unique<BescheidpruefungWizardData>(QStringLiteral("Bescheidseiten"));
    data->setBesitzer(owner);
    return data->isBescheidVorhanden() ? std::move(data) : nullptr;
}

QString cell(const QString& text, bool right = false)
{
    return QStringLiteral("<td%1>%2</td>").arg(right ? QStringLiteral(" align=\"right\"") : QString(), text.toHtmlEscaped());
}

FormDocumentForm vergleich(ProjektIndex, BesitzerType owner)
{
    FormDocumentForm form;
    const std::unique_ptr<BescheidpruefungWizardData> data = noticeOf(owner);
    const Bds003_* record = data ? data->getBescheidDatenBase() : nullptr;
    if (!record)
        return form;
    QDomDocument document;
    const QHash<QString, QString> labels = BescheidpruefungDefinition::labels(BescheidpruefungDefinition::readRoot(document));
    QString rows;
    for (const BescheidVariable* entry : record->entries()) {
        if (!entry->isVorhanden())
            continue;
        const QString name = entry->definition().name;
        rows += QStringLiteral("<tr>") + cell(labels.value(name, name))
                + cell(BescheidpruefungDefinition::valueText(*entry, entry->getFinanzamtWert()), true)
                + cell(BescheidpruefungDefinition::valueText(*entry, entry->getProgrammwertAbgabe()), true)
                + cell(BescheidpruefungDefinition::valueText(*entry, entry->getProgrammwertAktuell()), true)
                + QStringLiteral("</tr>");
    }
    if (rows.isEmpty())
        return form;
    form.html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"3\"><tr bgcolor=\"#e6e6e6\">"
                               "<td><b>Wert</b></td><td align=\"right\"><b>Finanzamt</b></td>"
                               "<td align=\"right\"><b>Abgabe</b></td><td align=\"right\"><b>Aktuell</b></td></tr>")
                + rows + QStringLiteral("</table>");
    return form;
}

FormDocumentForm kommentare(ProjektIndex, BesitzerType owner)
{
    FormDocumentForm form;
    const std::unique_ptr<BescheidpruefungWizardData> data = noticeOf(owner);
    if (!data)
        return form;
    const QStringList explanations = data->getSteuerbescheid().getData().getErlaeuterungenList();
    for (const QString& explanation : explanations) {
        // The office's text: shown as written, never read as HTML or macro.
        form.html += QStringLiteral("<p>%1</p>").arg(explanation.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
    }
    if (explanations.isEmpty())
        form.html = QStringLiteral("<p>Das Finanzamt hat zu diesem Bescheid keine Erläuterungen gegeben.</p>");
    return form;
}

const bool registered = [] {
    FormularType::registerPersonSeite(QStringLiteral("bescheid:vergleich"), vergleich);
    FormularType::registerPersonSeite(QStringLiteral("bescheid:kommentare"), kommentare);
    return true;
}();

} // namespace

} // namespace KVO
