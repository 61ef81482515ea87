/*
 * Keeps the data of one filing together with its documents, held in memory in a map keyed by
 * document type and index. Content enters that map through saveFileData, whether it was read from
 * disk, taken from a notice key or rendered here as a PDF; that method checks the key's range and
 * the size. The two addAkte methods build form documents from the case in a slot, render them and
 * store them under fixed types at index 0. writeFile is the way back out to disk.
 */
#include "elster/history/kvoabgabedaten.h"

#include "base/files/userfile.h"
#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "elster/preview/kvoelsterjahressteuerdata.h"
#include "gui/print/formdocumentpdf.h"
#include "gui/print/vnfviewtreenode.h"
#include "taxobjects/computationtree.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

#include <QFileInfo>

namespace {

// Only the state of the tree's root counts. The marks decide whether documents are made at all,
// not which forms go into them.
bool hasMarkedPage(const vnFviewTreeNode& tree)
{
    return tree.isSelected() || tree.isPartlySelected();
}

// The owner's forms that hold values, as the return shows them, with the
// copy named in each page's header.
FormDocument formsDocument(ProjektIndex slot, int besitzer, const QString& copyLine)
{
    const kvoElsterJahressteuerData data(slot, besitzer, kvoElsterJahressteuerData::formsWithData(slot, besitzer),
                                         false, false, true, false, ElsterAPI::SteuerbescheidRequest());
    FormDocument document = data.document();
    document.copyLine = copyLine;
    return document;
}

// The results of the case's tax computation (the compact computation tree).
FormDocument computationDocument(ProjektIndex slot)
{
    FormDocument document;
    document.title = QStringLiteral("Steuerberechnung");
    document.copyLine = QStringLiteral("Exemplar für Ihre Unterlagen");
    ZeigeSteuer* shown = slot.getSteuerberechnungPtr();
    const TSteuer* steuer = shown ? shown->SteuerBerechnung(true) : nullptr;
    // Without a computation the document has a title but no forms, and addAkteEigeneUnterlagen
    // takes the missing forms as nothing to store.
    if (!steuer)
        return document;
    FormDocumentForm form;
    form.title = document.title;
    const ComputationTree::Values values = ComputationTree::values(*steuer, ComputationTreeShape());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        form.rows.append({false, it.key(), it.value()});
    document.forms.append(form);
    return document;
}

// The page that goes with printed forms to the tax office: whose return it
// is and which forms it holds.
FormDocument coverLetter(const FormDocument& forms)
{
    FormDocument letter;
    letter.title = QStringLiteral("Begleitschreiben");
    letter.headLines = forms.headLines;
    letter.remark = QStringLiteral("Bitte unterschreiben Sie die Erklärung und senden Sie sie mit den Anlagen an Ihr "
                                   "Finanzamt.");
    FormDocumentForm enclosed;
    enclosed.title = QStringLiteral("Beigefügte Formulare");
    // One row per form, with the form's title as caption and no value.
    for (const FormDocumentForm& form : forms.forms)
        enclosed.rows.append({false, form.title, QString()});
    letter.forms.append(enclosed);
    return letter;
}

} // namespace

kvoAbgabeDaten::kvoAbgabeDaten(int vorgangstyp, int besitzer) : m_vorgangstyp(vorgangstyp), m_besitzer(besitzer)
{
}

bool kvoAbgabeDaten::writeFile(int type, const QString& path, int index, QString* title) const
{
    const auto found = m_files.constFind({type, index});
    if (found == m_files.cend())
        return false;
    // The title is handed out before the write, so the caller has it even when writing fails; it
    // stays untouched when there is no such file.
    if (title)
        *title = found->title;
    if (!KvoPlatformApi::UserFile::write(path, found->content)) {
        vn_logWarning(QStringLiteral("Dokument %1/%2 der Abgabe nicht geschrieben: %3").arg(type).arg(index).arg(path));
        return false;
    }
    return true;
}

bool kvoAbgabeDaten::saveFile(int type, const QString& path, int index, const QString& title)
{
    // The size limit goes into the read itself, so an oversized file shows up as a state other
    // than Regular and shares the warning below.
    const KvoPlatformApi::UserFile::Content file = KvoPlatformApi::UserFile::readChosen(path, kMaxFileBytes);
    if (file.state != KvoPlatformApi::UserFile::State::Regular) {
        vn_logWarning(QStringLiteral("Dokument %1 nicht in die Abgabe übernommen (fehlt, nicht lesbar oder zu groß)").arg(path));
        return false;
    }
    return saveFileData(type, index, file.bytes, title);
}

bool kvoAbgabeDaten::saveFileData(int type, int index, const QByteArray& content, const QString& title)
{
    // Types run from 1 to 99 and indexes from 0. Content of exactly 1 << 20 = 1048576 bytes is
    // still kept, one byte more is refused. A refusal leaves a file already stored under the key
    // as it was.
    if (type < 1 || type > 99 || index < 0 || content.size() > kMaxFileBytes)
        return false;
    // Insert replaces an entry with the same key. The document id starts again at 0, which marks
    // the new content as not yet kept in the case file.
    m_files.insert({type, index}, {title, content, 0});
    return true;
}

bool kvoAbgabeDaten::setSteuerbescheidKey(const ElsterAPI::SteuerbescheidKey& key)
{
    // The PIN is set first, then the public file, then the private one, and the first refusal ends
    // the chain. After false the PIN has therefore already changed, and perhaps the public file
    // too.
    m_bescheidPin = key.getPIN();
    return saveFileData(BescheidSchluesselOeffentlich, 0, key.getPublicKeyFileData(),
                        QFileInfo(key.getPublicKeyPath()).fileName())
        && saveFileData(BescheidSchluesselPrivat, 0, key.getPrivateKeyFileData(),
                        QFileInfo(key.getPrivateKeyPath()).fileName());
}

bool kvoAbgabeDaten::addAkteEigeneUnterlagen(const vnFviewTreeNode& tree, ProjektIndex slot)
{
    // Nothing marked, or no case in the slot, is no failure: the method returns true and adds no
    // document.
    if (!hasMarkedPage(tree) || !GetSteuerPtr(slot))
        return true;
    const FormDocument forms = formsDocument(slot, m_besitzer, QStringLiteral("Exemplar für Ihre Unterlagen"));
    // The computation goes with the user's copy when the print options ask for it.
    const FormDocument computation =
        vnOptionsGlobal::getBoolOption(OptionKey::AusdruckEigeneUnterlagen, OptionSection::Printer)
            ? computationDocument(slot)
            : FormDocument();
    // The forms are stored first. A computation without forms is passed over and still counts as
    // success, so false means that saveFileData refused a document.
    return saveFileData(FormulareEigeneUnterlagen, 0, FormDocumentPdf::render(forms), forms.title)
        && (computation.forms.isEmpty()
            || saveFileData(Steuerberechnung, 0, FormDocumentPdf::render(computation), computation.title));
}

bool kvoAbgabeDaten::addAkteFinanzamt(const vnFviewTreeNode& tree, ProjektIndex slot)
{
    if (!hasMarkedPage(tree) || !GetSteuerPtr(slot))
        return true;
    const FormDocument forms = formsDocument(slot, m_besitzer, QStringLiteral("Exemplar für das Finanzamt"));
    // The letter is made from the same document that is rendered as the attachments, so its list
    // names just the forms that go with it.
    const FormDocument letter = coverLetter(forms);
    return saveFileData(Anlagen, 0, FormDocumentPdf::render(forms), forms.title)
        && saveFileData(Begleitschreiben, 0, FormDocumentPdf::render(letter), letter.title);
}

// Files compare by title and content only, so two filings stay equal when just the document row
// ids differ; the filing's own id does count. A new data member has to be added here by hand, or
// changes to it go unnoticed.
bool kvoAbgabeDaten::operator==(const kvoAbgabeDaten& o) const
{
    return m_id == o.m_id && m_vorgangstyp == o.m_vorgangstyp && m_besitzer == o.m_besitzer
        && m_zeitpunkt == o.m_zeitpunkt && m_description == o.m_description && m_status == o.m_status
        && m_telenummer == o.m_telenummer && m_steuernummer == o.m_steuernummer
        && m_bescheidRueck == o.m_bescheidRueck && m_bescheidEmail == o.m_bescheidEmail
        && m_bescheidPin == o.m_bescheidPin
        && m_zertifikatType == o.m_zertifikatType && m_fallSpeicherort == o.m_fallSpeicherort
        && m_programmVersion == o.m_programmVersion && m_oxuVersand == o.m_oxuVersand && m_abgabeart == o.m_abgabeart
        && m_filedValues == o.m_filedValues && m_filedBalance == o.m_filedBalance && m_files == o.m_files;
}
