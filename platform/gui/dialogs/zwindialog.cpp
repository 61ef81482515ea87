#include "gui/dialogs/zwindialog.h"

#include "gui/style/vnfontmanager.h"

#include "base/log/vnlog.h"
#include "core/case/formmarks.h"
#include "core/case/protokoll.h"
#include "core/case/steuer.h"
#include "core/macro/macrotext.h"
#include "core/macro/replaceregfunclist.h"
#include "core/model/datenbase.h"
#include "core/script/parsestruct.h"
#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/dialogs/dlgframe.h"
#include "gui/dialogs/formundo.h"
#include "gui/dialogs/vnformview.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/help/fenuhelp.h"
#include "gui/help/helppages.h"
#include "gui/navigation/vnnavitree.h"
#include "interview/formeditor.h"
#include "interview/personenlist.h"
#include "interview/recorddef.h"
#include "kvoservices/interaction/userinteraction.h"
#include "widgets/dialog/dialogbutton.h"
#include "widgets/label/measuredlabel.h"
#include "ztools/zapp/zapph/vncommandid.h"
#include "ztools/zapp/zapph/vnevent.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

FormMarks_* marksOf(ProjektIndex slot)
{
    Steuer* steuer = GetSteuerPtr(slot);
    return steuer ? steuer->FormMarks() : nullptr;
}

// Asks for the form's note; false when the user cancels.
bool askForNote(QWidget* parent, const QString& title, QString* note)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Notiz zu \"%1\"").arg(title));
    auto* edit = new QPlainTextEdit(*note, &dialog);
    edit->setObjectName(QStringLiteral("noteEdit"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    dialog.resize(420, 260);
    if (KvoServices::runModalDialog(dialog) != QDialog::Accepted)
        return false;
    *note = edit->toPlainText();
    return true;
}

// The title line: the navigation title of the form with its person
// ("$DLGTITLE"); the form's own title where the navigation has no node for
// it (list entries, tools) or the edition names no person. The title goes in as a literal: a
// comma or parenthesis in it cannot split the macro's arguments.
QString shownTitle(const FormBinding& binding, const QString& titleText, parseStruct* context)
{
    // The program registers the macro with its macro set.
    if (!MacroRegistry::findMacro(QStringLiteral("$DLGTITLE")))
        return titleText;
    vnNaviTreeBase_* tree = vn_getNaviTree();
    vnNaviNode* node = tree ? tree->getFormNode(binding.dlgPath) : nullptr;
    if (!node)
        return titleText;
    if (binding.form->isPerPerson())
        node->setShownOwner(binding.owner);
    const QString shown =
        vn_replaceMacroTextWithLiterals(QStringLiteral("$DLGTITLE(%1,%2)"), {node->getDlgPath(), titleText}, context);
    return shown.isEmpty() ? titleText : shown;
}

} // namespace

zWinDialog::zWinDialog(const QString& dlgPath, int childId, QWidget* parent)
    : QWidget(parent), m_dlgPath(dlgPath), m_childId(childId)
{
    setObjectName(QStringLiteral("zWinDialog"));
}

zWinDialog::zWinDialog(const FormBinding& binding, ProjektIndex slot, QWidget* parent)
    : QWidget(parent), m_dlgPath(binding.dlgPath), m_childId(binding.form->childId), m_owner(binding.owner),
      m_variant(binding.form->variant), m_editor(new FormEditor(binding, slot, this))
{
    setObjectName(QStringLiteral("zWinDialog"));
    buildForm(binding);
}

zWinDialog::~zWinDialog() = default;

void zWinDialog::buildForm(const FormBinding& binding)
{
    auto context = m_editor->makeContext(parseStruct::DecoPlain, this);
    // "{n}" in a title is the number of the list entry.
    const QString titleText = QString(binding.form->title).replace(QLatin1String("{n}"), QString::number(binding.entry));
    auto* title = new KVO::MeasuredLabel(shownTitle(binding, titleText, context.get()), this);
    title->setObjectName(QStringLiteral("formTitle"));
    // A long title (a person's name in it) wraps instead of widening the
    // work area.
    title->setWordWrap(true);
    setWindowTitle(title->text());

    auto* header = new QHBoxLayout();
    header->addWidget(title, 1);
    if (FormMarks_* marks = marksOf(m_editor->slot())) {
        // The form's marks: a bookmark and a note, kept with the case.
        m_bookmark = new QToolButton(this);
        m_bookmark->setObjectName(QStringLiteral("formBookmark"));
        m_bookmark->setText(QStringLiteral("Lesezeichen"));
        m_bookmark->setCheckable(true);
        m_bookmark->setChecked(marks->hasBookmark(m_dlgPath));
        m_bookmark->setToolTip(QStringLiteral("Dieses Formular mit einem Lesezeichen markieren"));
        connect(m_bookmark, &QToolButton::toggled, this, &zWinDialog::setBookmark);
        auto* note = new QToolButton(this);
        note->setObjectName(QStringLiteral("formNote"));
        note->setText(QStringLiteral("Notiz …"));
        note->setToolTip(QStringLiteral("Eine Notiz zu diesem Formular schreiben"));
        connect(note, &QToolButton::clicked, this, [this, titleText = title->text()]() { editNote(titleText); });
        header->addWidget(m_bookmark);
        header->addWidget(note);
    }
    PersonenList* persons = PN(m_editor->slot(), 0);
    if (binding.form->isPerPerson() && persons->beideEintragenFuerAbgabe()) {
        // The same form for the other person: the switch stores first.
        m_personSwitch = new QComboBox(this);
        m_personSwitch->setObjectName(QStringLiteral("personSwitch"));
        for (int index : {0, 1}) {
            const Person* person = persons->getPerson(index);
            QString name = person ? QStringLiteral("%1 %2").arg(person->getVorname(), person->getNachname()).trimmed() : QString();
            if (name.isEmpty())
                name = index == 0 ? QStringLiteral("Steuerpflichtiger") : QStringLiteral("Ehegatte / Lebenspartner");
            m_personSwitch->addItem(name);
        }
        m_personSwitch->setCurrentIndex(m_owner == BesitzerFrau ? 1 : 0);
        connect(m_personSwitch, QOverload<int>::of(&QComboBox::activated), this, &zWinDialog::switchPerson);
        auto* label = new QLabel(QStringLiteral("Angaben für:"), this);
        header->addWidget(label);
        header->addWidget(m_personSwitch);
    }

    // Each widget is made in the place it stays: moving a polished widget
    // under another parent polishes it and all it holds once more.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setObjectName(QStringLiteral("formScroll"));
    auto* page = new QWidget(scroll->viewport());
    page->setObjectName(QStringLiteral("formPage"));
    // The view's macros ask the dialog (not the page) for the form's person.
    m_view = new vnFormView(m_editor, this, page);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 12, 0);
    pageLayout->addWidget(m_view);
    scroll->setWidget(page);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("formStatus"));
    m_status->setWordWrap(true);
    auto* revert = new QPushButton(QStringLiteral("Zurücksetzen"), this);
    revert->setObjectName(QStringLiteral("formRevert"));
    auto* store = new QPushButton(QStringLiteral("Übernehmen"), this);
    store->setObjectName(QStringLiteral("formStore"));
    store->setDefault(true);
    connect(m_editor, &FormEditor::changed, this, [this]() {
        if (!m_editor->hasHints())
            m_status->clear();
    });
    connect(revert, &QPushButton::clicked, this, &zWinDialog::setControlsToDefault);
    connect(store, &QPushButton::clicked, this, &zWinDialog::storeData);
    auto* footer = new QHBoxLayout();
    footer->addWidget(m_status, 1);
    footer->addWidget(revert);
    footer->addWidget(store);
    // A page without entries (a result page) has nothing to store.
    revert->setVisible(!binding.form->isReadOnly());
    store->setVisible(!binding.form->isReadOnly());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 12);
    layout->setSpacing(12);
    layout->addLayout(header);
    layout->addWidget(scroll, 1);
    layout->addLayout(footer);
}

DatenBase* zWinDialog::GetEditDatenPtr() const
{
    return editsRecord() ? m_editor->record(true) : nullptr;
}

bool zWinDialog::editsRecord() const
{
    return m_editor && !m_editor->binding().recordPath.isEmpty();
}

// Commands posted to the dialog (the context help's 903) reach command().
void zWinDialog::customEvent(QEvent* event)
{
    auto* command = dynamic_cast<vnCommandEvt*>(event);
    if (event->type() == vnEvent::EventType && command && command->message() == vnEvent::WM_COMMAND_MESSAGE) {
        this->command(command);
        event->accept();
        return;
    }
    QWidget::customEvent(event);
}

int zWinDialog::command(vnCommandEvt* evt)
{
    // F1 in a form: the form's page of the help, else the help's contents.
    if (evt && evt->id() == CommandId::DialogHelp) {
        KVO::FenuHelp::call(QString(), 2, KVO::HelpPages::pageOfDialogPath(m_dlgPath));
        return 1;
    }
    return 0;
}

bool zWinDialog::saveInput()
{
    return storeData();
}

bool zWinDialog::storeData()
{
    if (!m_editor)
        return true;
    const bool changed = m_editor->hasChanged();
    if (!m_editor->store()) {
        m_status->setText(QStringLiteral("Bitte prüfen Sie die markierten Eingaben; es wurde nichts übernommen."));
        focusField(m_editor->hintedFields().value(0));
        return false;
    }
    m_status->clear();
    m_view->refresh();
    if (changed)
        reportStored();
    FormUndo::report();
    return true;
}

void zWinDialog::reportStored()
{
    noteChange();
    emit dataStored();
    callWindowHook("checkAfterDataSaved");
}

QList<zWinDialog::RefusedEntry> zWinDialog::refusedEntries()
{
    QList<RefusedEntry> refused;
    if (!m_editor)
        return refused;
    for (const QString& name : m_editor->hintedFields()) {
        const FieldDef* field = m_editor->field(name);
        refused.append({m_editor->text(name), field ? field->caption : name, m_editor->hint(name),
                        [this, name] { focusField(name); }});
    }
    return refused;
}

void zWinDialog::discardEntries()
{
    setControlsToDefault();
}

bool zWinDialog::leave()
{
    if (saveInput())
        return true;
    const QList<RefusedEntry> refused = refusedEntries();
    if (refused.isEmpty())
        return false;
    if (askToDiscardFailingEntries(this, refused,
                                   QStringLiteral("Möchten Sie sie korrigieren oder die noch nicht übernommenen "
                                                  "Eingaben dieses Formulars verwerfen?"),
                                   QStringLiteral("Eingaben verwerfen"))) {
        discardEntries();
        return true;
    }
    if (refused.first().focus)
        refused.first().focus();
    return false;
}

bool zWinDialog::keepEntriesForLeaving()
{
    const QStringList failing = m_editor ? m_editor->failingEntries() : QStringList();
    if (!failing.isEmpty()) {
        QList<RefusedEntry> refused;
        for (const QString& name : failing) {
            const FieldDef* field = m_editor->field(name);
            refused.append({m_editor->text(name), field ? field->caption : name, m_editor->failingHint(name), {}});
        }
        if (!askToDiscardFailingEntries(this, refused, lostOnLeavingQuestion(refused.size()),
                                        discardLabel(refused.size()))) {
            for (const QString& name : failing)
                m_editor->checkEntry(name);
            focusField(failing.first());
            return false;
        }
    }
    keepPassingEntries();
    return true;
}

QString zWinDialog::lostOnLeavingQuestion(int entries)
{
    return entries == 1
               ? QStringLiteral("Möchten Sie sie korrigieren? Sonst geht sie verloren, wenn der Fall verlassen wird.")
               : QStringLiteral("Möchten Sie sie korrigieren? Sonst gehen sie verloren, wenn der Fall verlassen wird.");
}

QString zWinDialog::discardLabel(int entries)
{
    return entries == 1 ? QStringLiteral("Eingabe verwerfen") : QStringLiteral("Eingaben verwerfen");
}

namespace {

// One refused entry as a sentence in HTML. A table's reason may belong to
// no field, and a required field may be empty.
QString describedEntry(const zWinDialog::RefusedEntry& entry)
{
    if (entry.caption.isEmpty())
        return QStringLiteral("Die Eingaben lassen sich nicht speichern:<br>%1").arg(entry.why.toHtmlEscaped());
    if (entry.text.isEmpty())
        return QStringLiteral("Das Feld „%1“ ist leer:<br>%2").arg(entry.caption.toHtmlEscaped(), entry.why.toHtmlEscaped());
    return QStringLiteral("Die Eingabe „%1“ im Feld „%2“ ist nicht gültig:<br>%3")
        .arg(entry.text.toHtmlEscaped(), entry.caption.toHtmlEscaped(), entry.why.toHtmlEscaped());
}

} // namespace

bool zWinDialog::askToDiscardFailingEntries(QWidget* parent, const QList<RefusedEntry>& entries,
                                            const QString& question, const QString& discardLabel)
{
    // Giving up answers as "Nicht speichern" does, so that the end of the
    // session gives the entries up too (UnattendedUser).
    enum { Correct = KVO::DialogButton::Cancel, Discard = KVO::DialogButton::Discard };
    KvoServices::UserRequest request;
    request.kind = KvoServices::AskKind::Question;
    request.parent = parent;
    request.title = QStringLiteral("Eingabe prüfen");
    request.icon = KvoServices::MessageIcon::Warning;
    QString what;
    if (entries.size() == 1) {
        what = QStringLiteral("<p>%1</p>").arg(describedEntry(entries.first()));
    } else {
        what = QStringLiteral("<p>%1 Eingaben sind nicht gültig:</p><ul>").arg(entries.size());
        for (const RefusedEntry& entry : entries)
            what += QStringLiteral("<li>%1</li>").arg(describedEntry(entry));
        what += QStringLiteral("</ul>");
    }
    request.text = what + QStringLiteral("<p>%1</p>").arg(question.toHtmlEscaped());
    request.choices = {KvoServices::UserChoice{Correct, QStringLiteral("Korrigieren"), QString(), QIcon(), true},
                       KvoServices::UserChoice{Discard, discardLabel, QString(), QIcon(), false}};
    request.defaultValue = Correct;
    const KvoServices::UserAnswer answer = KvoServices::UserInteraction::current().ask(request);
    return answer.given && answer.value == Discard;
}

void zWinDialog::slot_showFirstPlausi()
{
    QString text = QStringLiteral("Die Eingabeprüfung findet auf diesem Formular nichts.");
    if (m_editor && m_editor->hasHints()) {
        const QString first = m_editor->hintedFields().value(0);
        const FieldDef* field = m_editor->field(first);
        text = QStringLiteral("<p><b>%1</b><br>%2</p>")
                   .arg((field ? field->caption : first).toHtmlEscaped(), m_editor->hint(first).toHtmlEscaped());
        focusField(first);
    } else if (m_editor) {
        for (const FormCheck& check : m_editor->form().checks) {
            if (!m_editor->condition(check.condition))
                continue;
            const auto context = m_editor->makeContext(parseStruct::DecoPlain, this);
            text = QStringLiteral("<p><b>%1</b><br>%2</p>")
                       .arg(check.klass.toHtmlEscaped(),
                            vn_replaceMacroText(check.text, context.get()).toHtmlEscaped());
            break;
        }
    }
    KvoServices::UserRequest request;
    request.kind = KvoServices::AskKind::Message;
    request.parent = this;
    request.title = QStringLiteral("Eingabeprüfung");
    request.icon = KvoServices::MessageIcon::Information;
    request.text = text;
    request.choices = {KvoServices::UserChoice{0, QStringLiteral("OK"), QString(), QIcon(), true}};
    request.defaultValue = 0;
    KvoServices::UserInteraction::current().ask(request);
}

QWidget* zWinDialog::fieldWidget(const QString& name) const
{
    return m_view && !name.isEmpty() ? m_view->entryWidget(name) : nullptr;
}

bool zWinDialog::focusField(const QString& name)
{
    QWidget* entry = fieldWidget(name);
    if (!entry || entry->isHidden())
        return false;
    if (auto* scroll = findChild<QScrollArea*>(QStringLiteral("formScroll")))
        scroll->ensureWidgetVisible(entry);
    entry->setFocus(Qt::OtherFocusReason);
    return true;
}

void zWinDialog::noteChange()
{
    // The protocol names the form last changed, which can be reopened.
    if (Protokoll_* protocol = m_editor->slot().GetProtokoll())
        protocol->Add(Protokoll_::DatenGeaendert, quint32(m_childId), m_dlgPath);
}

void zWinDialog::setBookmark(bool on)
{
    if (FormMarks_* marks = marksOf(m_editor->slot()))
        marks->setBookmark(m_dlgPath, on);
}

void zWinDialog::editNote(const QString& title)
{
    FormMarks_* marks = marksOf(m_editor->slot());
    if (!marks)
        return;
    QString note = marks->note(m_dlgPath);
    if (askForNote(this, title, &note))
        marks->setNote(m_dlgPath, note);
}

bool zWinDialog::hasChanged() const
{
    return m_editor && m_editor->hasChanged();
}

void zWinDialog::setControlsToDefault()
{
    if (!m_editor)
        return;
    m_editor->revert();
    m_status->clear();
    m_view->refresh();
}

bool zWinDialog::DatenBase_Set(int)
{
    return storeData();
}

void zWinDialog::DatenBase_Get(int)
{
    doActionInControlsMap(true);
}

void zWinDialog::doActionInControlsMap(bool dropEntries)
{
    if (!m_editor)
        return;
    if (dropEntries)
        m_editor->revert();
    m_view->refresh();
}

DlgFrame* zWinDialog::parentDlgFrame() const
{
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto* frame = qobject_cast<DlgFrame*>(widget))
            return frame;
    }
    return nullptr;
}

void zWinDialog::switchPerson(int index)
{
    const BesitzerType wanted = index == 1 ? BesitzerFrau : BesitzerMann;
    if (wanted == m_owner)
        return;
    const QString other = FormCatalog::dialogPathFor(m_editor->form(), wanted, m_editor->binding().entry);
    if (!leave() || !vn_openCatalogForm(other))
        m_personSwitch->setCurrentIndex(m_owner == BesitzerFrau ? 1 : 0);
}

void zWinDialog::callWindowHook(const char* hook)
{
    QWidget* window = vnCommonApplication::commonMainWidget();
    if (!window || window->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(
                       QStringLiteral("%1(zWinDialog*)").arg(QLatin1String(hook)).toLatin1().constData()))
                       < 0)
        return;
    QMetaObject::invokeMethod(window, hook, Qt::DirectConnection, Q_ARG(zWinDialog*, this));
}

void zWinDialog::keepPassingEntries()
{
    if (!m_editor || !m_editor->hasChanged())
        return;
    const bool stored = m_editor->storePassingEntries();
    m_view->refresh();
    if (stored)
        reportStored();
}

void zWinDialog::closeEvent(QCloseEvent* event)
{
    // Closed without storing (the window stack closes all dialogs): what
    // passes its checks is kept.
    keepPassingEntries();
    if (!m_closeReported) {
        m_closeReported = true;
        callWindowHook("checkGuiAfterClose");
    }
    QWidget::closeEvent(event);
}

bool vn_openCatalogForm(const QString& dlgPath)
{
    const FormBinding binding = FormCatalog::instance().bind(dlgPath);
    vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    if (!binding.isValid() || !factory) {
        vn_logWarning(QStringLiteral("Kein Formular zum Pfad \"%1\"").arg(dlgPath));
        return false;
    }
    // Later: the dialog that asks may be the one replaced.
    QTimer::singleShot(0, factory, [factory, path = binding.dlgPath]() { factory->openDialogByDlgPath(path); });
    return true;
}

namespace {
const int dialogFontTypes[] = {13, 14};
} // namespace

void zWinDialog::incDlgFont()
{
    vnFontManager* fonts = vn_getFontManager();
    for (const int type : dialogFontTypes) {
        if (!fonts->isFontMax(type))
            fonts->incFont(type, 1);
    }
}

void zWinDialog::decDlgFont()
{
    vnFontManager* fonts = vn_getFontManager();
    for (const int type : dialogFontTypes) {
        if (!fonts->isFontMin(type))
            fonts->decFont(type, 1);
    }
}

void zWinDialog::setToDefaultDlgFont()
{
    for (const int type : dialogFontTypes)
        vn_getFontManager()->setToDefault(type);
}
