#include "plausi/vnplausicollector.h"

#include "core/case/formmarks.h"
#include "core/case/steuer.h"
#include "core/macro/macrotext.h"
#include "core/project/project.h"
#include "core/script/parsestruct.h"
#include "elster/history/prt.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/dialogs/zwindialog.h"
#include "gui/navigation/vnnavibasenode.h"
#include "gui/navigation/vnnavidefinition.h"
#include "gui/navigation/vnnavitree.h"
#include "interview/casedatachecks.h"
#include "interview/caseformcontent.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"
#include "interview/formeditor.h"
#include "interview/personenlist.h"
#include "taxobjects/rangenote.h"
#include "taxobjects/tsteuer.h"
#include "taxobjects/zeigesteuer.h"

namespace {

const int kAllCheckClasses = vnPlausiCollector::ClassFehler | vnPlausiCollector::ClassPflicht
                             | vnPlausiCollector::ClassUnstimmig | vnPlausiCollector::ClassElster
                             | vnPlausiCollector::ClassHinweis | vnPlausiCollector::ClassTipp;

int ownerCode(BesitzerType owner)
{
    return owner == BesitzerFrau ? 2 : owner == BesitzerMann ? 1 : 3;
}

bool ownerWanted(int entryOwner, int owner)
{
    return owner == 3 || entryOwner == 3 || entryOwner == owner;
}

} // namespace

vnPlausiCollector::vnPlausiCollector(ProjektIndex slot)
    : vnPlausiCollector(slot, FormCatalog::instance(), vnNaviBaseNode::getTree())
{
}

vnPlausiCollector::vnPlausiCollector(ProjektIndex slot, const FormCatalog& catalog, const vnNaviBaseNode* navigation)
    : m_slot(slot), m_catalog(catalog), m_navigation(navigation)
{
}

int vnPlausiCollector::bitOfClass(const QString& klass)
{
    static const QHash<QString, int> bits = {
        {QStringLiteral("Fehler"), ClassFehler}, {QStringLiteral("Pflicht"), ClassPflicht},
        {QStringLiteral("Unstimmig"), ClassUnstimmig}, {QStringLiteral("ELSTER"), ClassElster},
        {QStringLiteral("Hinweis"), ClassHinweis}, {QStringLiteral("Tipp"), ClassTipp},
    };
    return bits.value(klass);
}

QList<vnPlausiInfo> vnPlausiCollector::collect(int filterMode, int owner) const
{
    QList<vnPlausiInfo> list;
    if (!GetSteuerPtr(m_slot))
        return list;
    if (filterMode & (Checks | ElsterView))
        collectChecks(filterMode, list);
    if (filterMode & (NotEdited | TopicsNotMarked | HiddenWithEntries))
        collectTopics(filterMode, list);
    if (filterMode & ReceiptHints)
        collectReceiptHints(list);
    if (filterMode & (Bookmarks | Notes)) {
        QList<vnPlausiInfo> marks;
        collectMarkierteDialoge(marks);
        for (const vnPlausiInfo& mark : marks) {
            if (filterMode & mark.kind)
                list.append(mark);
        }
    }
    QList<vnPlausiInfo> wanted;
    for (const vnPlausiInfo& info : list) {
        if (ownerWanted(info.owner, owner))
            wanted.append(info);
    }
    return wanted;
}

QStringList vnPlausiCollector::formsOfNavigation() const
{
    QStringList forms;
    if (!m_navigation)
        return forms;
    for (int topic = 0; topic < m_navigation->childCount(); ++topic) {
        const vnNaviBaseNode* node = m_navigation->childAt(topic);
        for (int form = 0; form < node->childCount(); ++form)
            forms.append(node->childAt(form)->getDlgPath());
    }
    return forms;
}

bool vnPlausiCollector::holdsEntries(const QString& recordPath) const
{
    Steuer* steuer = GetSteuerPtr(m_slot);
    const DatenBase* record = steuer && !recordPath.isEmpty() ? steuer->GetDB(recordPath) : nullptr;
    return record && !record->isAllEmpty();
}

void vnPlausiCollector::collectChecks(int filterMode, QList<vnPlausiInfo>& list) const
{
    // The filing's view asks for what blocks filing whatever else is chosen.
    const int classes = (filterMode & ElsterView) ? ClassElster : (filterMode & kAllCheckClasses);
    const bool bothPersons = PN(m_slot, 0)->beideEintragenFuerAbgabe();
    for (const QString& dlgPath : formsOfNavigation()) {
        const FormDef* form = m_catalog.form(dlgPath);
        if (!form || form->checks.isEmpty())
            continue;
        QList<BesitzerType> owners{form->isPerPerson() ? BesitzerMann : form->owner};
        if (form->isPerPerson() && bothPersons)
            owners.append(BesitzerFrau);
        if (form->owner == BesitzerFrau && !bothPersons)
            continue;
        for (BesitzerType owner : owners) {
            const FormBinding binding = m_catalog.bind(FormCatalog::dialogPathFor(*form, owner, 0));
            if (!binding.isValid())
                continue;
            FormEditor editor(binding, m_slot);
            for (const FormCheck& check : form->checks) {
                const int bit = bitOfClass(check.klass);
                if (!(classes & bit) || !editor.condition(check.condition))
                    continue;
                auto context = editor.makeContext(parseStruct::DecoPlain, nullptr);
                vnPlausiInfo info;
                info.kind = bit;
                info.klass = check.klass;
                info.dlgPath = binding.dlgPath;
                info.dbPath = binding.recordPath;
                info.name = form->title;
                info.text = vn_replaceMacroText(check.text, context.get());
                info.owner = ownerCode(binding.owner);
                list.append(info);
            }
        }
    }
    if (!(filterMode & ElsterView))
        collectCaseDataChecks(classes, list);
    if (classes & ClassFehler) {
        collectRefusedEntries(list);
        collectCappedSums(list);
    }
}

void vnPlausiCollector::collectCaseDataChecks(int classes, QList<vnPlausiInfo>& list) const
{
    const Steuer* steuer = GetSteuerPtr(m_slot);
    for (const CaseDataChecks::Finding& finding : CaseDataChecks(*steuer, steuer->taxYear()).run()) {
        const int bit = bitOfClass(finding.klass);
        if (!(classes & bit))
            continue;
        vnPlausiInfo info;
        info.kind = bit;
        info.klass = finding.klass;
        info.dlgPath = finding.dlgPath;
        info.dbPath = finding.recordPath;
        info.field = finding.field;
        info.name = finding.formTitle;
        info.text = finding.text;
        info.owner = finding.owner;
        list.append(info);
    }
}

void vnPlausiCollector::collectCappedSums(QList<vnPlausiInfo>& list) const
{
    ZeigeSteuer* computation = m_slot.getSteuerberechnungPtr();
    const TSteuer* computed = computation ? computation->SteuerBerechnung(true) : nullptr;
    if (!computed || computed->ergebnis().capped.isEmpty())
        return;
    // Opening it shows the computation's figures.
    const FormBinding page = m_catalog.bind(QStringLiteral("STEUER[M]\\Y400"));
    vnPlausiInfo info;
    info.kind = ClassFehler;
    info.klass = QStringLiteral("Fehler");
    info.dlgPath = page.dlgPath;
    info.name = CaseFormContent::title(page, false);
    // The computation's own names of the figures mean nothing to the user;
    // the program's log names them.
    info.text = computationRangeNote(computed->ergebnis())
                + QStringLiteral(" Bitte prüfen Sie die großen Beträge (das Programmprotokoll nennt die betroffenen Posten).");
    list.append(info);
}

void vnPlausiCollector::collectRefusedEntries(QList<vnPlausiInfo>& list) const
{
    const zWinDialog* dialog = m_slot == ProjektIndex::activeIndex() ? GetFensterStack(1)->GetTop() : nullptr;
    const FormEditor* editor = dialog ? dialog->editor() : nullptr;
    if (!editor)
        return;
    for (const QString& name : editor->hintedFields()) {
        const FieldDef* field = editor->field(name);
        vnPlausiInfo info;
        info.kind = ClassFehler;
        info.klass = QStringLiteral("Fehler");
        info.dlgPath = dialog->getDlgPath();
        info.dbPath = editor->binding().recordPath;
        info.field = name;
        info.name = editor->form().title;
        info.text = QStringLiteral("%1 „%2“ (nicht übernommen): %3")
                        .arg(field ? field->caption : name, editor->text(name), editor->hint(name));
        info.owner = ownerCode(editor->binding().owner);
        list.append(info);
    }
}

void vnPlausiCollector::collectTopics(int filterMode, QList<vnPlausiInfo>& list) const
{
    if (!m_navigation)
        return;
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    for (int index = 0; index < m_navigation->childCount(); ++index) {
        const vnNaviBaseNode* topic = m_navigation->childAt(index);
        bool topicHoldsEntries = false;
        QList<vnPlausiInfo> notEdited;
        for (int form = 0; form < topic->childCount(); ++form) {
            const vnNaviBaseNode* node = topic->childAt(form);
            const FormDef* def = m_catalog.form(node->getDlgPath());
            // Pages without entries cannot be edited.
            if (!def || def->recordPath.isEmpty() || def->isReadOnly())
                continue;
            const FormBinding binding = m_catalog.bind(node->getDlgPath());
            if (holdsEntries(binding.recordPath)) {
                topicHoldsEntries = true;
                continue;
            }
            vnPlausiInfo info;
            info.kind = NotEdited;
            info.klass = QStringLiteral("Thema");
            info.dlgPath = node->getDlgPath();
            info.dbPath = binding.recordPath;
            info.name = node->getTitle();
            info.text = QStringLiteral("%1: noch keine Eingaben").arg(node->getTitle());
            notEdited.append(info);
        }
        if (filterMode & NotEdited)
            list.append(notEdited);
        const bool hidden = tree && topic->getLevel() == 0 && tree->getNode(topic->getDlgPath())
                            && !tree->getNode(topic->getDlgPath())->isVisible();
        if ((filterMode & TopicsNotMarked) && !topicHoldsEntries && !notEdited.isEmpty()) {
            vnPlausiInfo info = notEdited.first();
            info.kind = TopicsNotMarked;
            info.name = topic->getTitle();
            info.text = QStringLiteral("%1: kein Formular enthält Eingaben").arg(topic->getTitle());
            list.append(info);
        }
        if ((filterMode & HiddenWithEntries) && topicHoldsEntries && hidden) {
            vnPlausiInfo info;
            info.kind = HiddenWithEntries;
            info.klass = QStringLiteral("Thema");
            info.dlgPath = topic->getDlgPath();
            info.name = topic->getTitle();
            info.text = QStringLiteral("%1 ist ausgeblendet, enthält aber Eingaben").arg(topic->getTitle());
            list.append(info);
        }
    }
}

void vnPlausiCollector::collectReceiptHints(QList<vnPlausiInfo>& list) const
{
    Steuer* steuer = GetSteuerPtr(m_slot);
    for (const kvoVaStDUEHintInfo& hint : steuer->Prt()->getVastDUEHintInfoList()) {
        vnPlausiInfo info;
        info.kind = ReceiptHints;
        info.klass = QStringLiteral("Beleg");
        info.dlgPath = hint.dlgPath;
        info.dbPath = hint.datenpfad;
        info.name = hint.formular;
        info.text = hint.getText();
        info.owner = hint.datenpfad.contains(QLatin1String("[F]")) ? 2 : 1;
        list.append(info);
    }
}

void vnPlausiCollector::collectMarkierteDialoge(QList<vnPlausiInfo>& list) const
{
    Steuer* steuer = GetSteuerPtr(m_slot);
    if (!steuer)
        return;
    for (const FormMark& mark : steuer->FormMarks()->marks()) {
        const FormBinding binding = m_catalog.bind(mark.dlgPath);
        vnPlausiInfo info;
        info.dlgPath = mark.dlgPath;
        info.dbPath = binding.recordPath;
        info.name = binding.isValid() ? binding.form->title : mark.dlgPath;
        info.owner = binding.isValid() ? ownerCode(binding.owner) : 3;
        if (mark.bookmark) {
            info.kind = Bookmarks;
            info.klass = QStringLiteral("Lesezeichen");
            info.important = QStringLiteral("bookmark");
            info.text = QStringLiteral("Lesezeichen: %1").arg(info.name);
            list.append(info);
        }
        if (!mark.note.trimmed().isEmpty()) {
            info.kind = Notes;
            info.klass = QStringLiteral("Notiz");
            info.important = QStringLiteral("note");
            info.details = mark.note;
            info.text = QStringLiteral("Notiz zu %1: %2").arg(info.name, mark.note.section(QLatin1Char('\n'), 0, 0));
            list.append(info);
        }
    }
}
