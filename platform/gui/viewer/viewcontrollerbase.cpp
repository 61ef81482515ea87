#include "gui/viewer/viewcontrollerbase.h"

#include "base/dirs/directories.h"
#include "base/log/vnlog.h"
#include "core/case/caserevision.h"
#include "core/commands/wmcommand.h"
#include "core/global/globalinst.h"
#include "gui/dialogs/verwaltung.h"
#include "gui/factory/vncentralwidget.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/mainwindow/vnprojectmainwindow.h"
#include "gui/message/vnmessagebox.h"
#include "ztools/zapp/zapph/vncommandid.h"
#include "gui/print/epa.h"
#include "gui/print/formulardruck.h"
#include "gui/print/kvopdfarchivesettings.h"
#include "gui/print/vnfviewtreenode.h"
#include "gui/print/vnprintdialog.h"
#include "gui/print/vnprinterlist.h"
#include "gui/viewer/formularapp.h"
#include "gui/viewer/vnformentryviewer.h"
#include "interview/formularinhalt.h"
#include "kvoservices/inet/vninet.h"
#include "kvoservices/interaction/userinteraction.h"

#include <algorithm>

#include <QDateTime>
#include <QEvent>
#include <QDir>
#include <QGuiApplication>
#include <QSysInfo>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const ViewerType kPageViewers[] = {FormViewer,    DirectFormEntryViewer, FormEntryViewer,
                                   DocumentViewer, PrintListViewer,       SecondFormEntryViewer};

vnCentralWidget* centralWidget()
{
    vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    return factory ? factory->getCentralWidget() : nullptr;
}

} // namespace

ViewControllerBase::ViewControllerBase(vnCommonMainWindow* window)
    : m_window(window), m_printInfo(new EPA_),
      m_archiveAction(vnInet::addAction(vnInet::Moment::AfterPrint, QStringLiteral("PDF-Archiv"),
                                        [this] { archiveLastPrint(); }))
{
    setObjectName(QStringLiteral("ViewController"));
    connect(&CaseRevision::notifier(), &CaseRevision::moved, this, &ViewControllerBase::followCase);
}

ViewControllerBase::~ViewControllerBase()
{
    vnInet::removeAction(m_archiveAction);
    for (const QPointer<QWidget>& viewer : qAsConst(m_viewers))
        delete viewer.data();
}

int ViewControllerBase::command(vnCommandEvt* evt)
{
    FormularApp* form = getFormularView(false, FormViewer);
    switch (evt->id()) {
    case CommandId::AboutProgram:
        infoDialog();
        return 1;
    case CommandId::SystemInfo:
        sysInfoDialog();
        return 1;
    case CommandId::Support:
        supportDialog();
        return 1;
    case CommandId::PrintList:
    case CommandId::PrintListInView:
        return doPreview();
    case CommandId::PrinterChoice:
    case CommandId::PrinterChoiceInView:
        printerDialog();
        return 1;
    case CommandId::AllPages:
        return selectFormularViewer(nullptr, nullptr, FormViewer);
    case CommandId::PrintDialog:
        printDialog(CommandId::PrintDialog);
        return 1;
    case CommandId::ZoomIn:
    case CommandId::ZoomOut:
        if (!form || !form->isActive() || !form->getFormView()->documentView())
            vn_statusHint(m_window, QStringLiteral("Vergrößern und Verkleinern gilt für Formularseiten; es wird gerade keine angezeigt."));
        else if (!form->getFormView()->zoom(evt->id() == CommandId::ZoomIn ? 1 : -1))
            vn_statusHint(m_window, evt->id() == CommandId::ZoomIn ? QStringLiteral("Die Seiten werden schon so groß wie möglich gezeigt.")
                                                           : QStringLiteral("Die Seiten werden schon so klein wie möglich gezeigt."));
        return 1;
    case CommandId::PageBefore:
    case CommandId::PageAfter: {
        const bool after = evt->id() == CommandId::PageAfter;
        if (!form || !form->isActive())
            vn_statusHint(m_window, QStringLiteral("Geblättert wird in der Formularansicht; sie ist gerade nicht geöffnet."));
        else if (form->getFormView()->shownPages().size() != 1)
            vn_statusHint(m_window, QStringLiteral("Die Formularansicht zeigt mehrere Seiten: blättern Sie mit der Bildlaufleiste."));
        else if (!form->getFormView()->step(after ? 1 : -1))
            vn_statusHint(m_window, after ? QStringLiteral("Dies ist die letzte Seite.") : QStringLiteral("Dies ist die erste Seite."));
        return 1;
    }
    default:
        return 0;
    }
}

bool ViewControllerBase::isBaseCommand(unsigned short id)
{
    switch (id) {
    case CommandId::AboutProgram:
    case CommandId::SystemInfo:
    case CommandId::Support:
    case CommandId::PrintList:
    case CommandId::PrintListInView:
    case CommandId::PrinterChoice:
    case CommandId::PrinterChoiceInView:
    case CommandId::AllPages:
    case CommandId::PrintDialog:
    case CommandId::ZoomIn:
    case CommandId::ZoomOut:
    case CommandId::PageBefore:
    case CommandId::PageAfter:
        return true;
    default:
        return false;
    }
}

bool ViewControllerBase::isPageViewer(ViewerType type)
{
    return std::find(std::begin(kPageViewers), std::end(kPageViewers), type) != std::end(kPageViewers);
}

QWidget* ViewControllerBase::makeViewer(ViewerType type)
{
    switch (type) {
    case FormViewer:
        return new FormularApp(type);
    case PrintListViewer: {
        auto* preview = new vnFormularPreview(nullptr, nullptr, nullptr, type, false);
        connect(preview, &vnFormularPreview::printRequested, this, &ViewControllerBase::printMarkedOfPreview);
        return preview;
    }
    case DirectFormEntryViewer:
    case FormEntryViewer:
    case SecondFormEntryViewer:
        return new vnFormEntryViewer(type, [this](bool refresh) { return getFInhalt(refresh); });
    case DocumentViewer: {
        auto* document = new QWidget;
        document->setObjectName(QStringLiteral("vnDocumentViewer"));
        (new QVBoxLayout(document))->setContentsMargins(0, 0, 0, 0);
        return document;
    }
    default:
        return nullptr;
    }
}

QWidget* ViewControllerBase::getViewerWidget(bool create, ViewerType type)
{
    if (!isPageViewer(type))
        return nullptr;
    QWidget* viewer = m_viewers.value(type);
    if (viewer || !create)
        return viewer;
    viewer = makeViewer(type);
    m_viewers.insert(type, viewer);
    if (auto* form = getFormularViewOf(viewer))
        form->installEventFilter(this);
    if (type == FormViewer)
        m_formView = static_cast<FormularApp*>(viewer);
    if (type == SecondFormEntryViewer)
        m_secondView = static_cast<vnFormEntryViewer*>(viewer);
    return viewer;
}

void ViewControllerBase::show(QWidget* viewer, ViewerType type)
{
    const bool changed = m_current != type;
    m_current = type;
    if (changed && m_window)
        m_window->setUpToolbar(type);
    vnCentralWidget* central = centralWidget();
    if (!central)
        return;
    if (viewer)
        central->showViewer(viewer);
    else
        central->showDialogs();
}

int ViewControllerBase::selectViewer(ViewerType type, declSlist<Identifikator>* ids, vnFviewTreeNode* node,
                                     const bool&, const bool& showIt)
{
    if (type == CentralViewer || type == InterviewViewer) {
        m_viewers.insert(CentralViewer, nullptr);
        m_viewers.insert(InterviewViewer, nullptr);
        // The start page stays until a command leaves it; a viewer of pages
        // gives way to the dialogs.
        const bool pagesShown = m_current != CentralViewer && m_current != InterviewViewer;
        if (showIt && (pagesShown || !vn_isBackStageActive()))
            show(nullptr, type);
        else if (showIt)
            m_current = type;
        return 1;
    }
    QWidget* viewer = getViewerWidget(true, type);
    if (!viewer)
        return 0;
    if (auto* form = qobject_cast<FormularApp*>(viewer)) {
        FormularTypeBase* content = getFInhalt(form->needsRefresh() || !form->hasFormData() || m_printInfo->isBehind());
        form->updateFormularInhalt(content, ids, node, QString());
    } else if (auto* entry = qobject_cast<vnFormEntryViewer*>(viewer)) {
        const Identifikator* first = ids ? ids->at(0) : nullptr;
        if (first && first->hasPath())
            entry->openForm(first->path().toString());
        else
            entry->refreshPage();
    }
    if (showIt)
        show(viewer, type);
    return 1;
}

int ViewControllerBase::existViewer(ViewerType type)
{
    if (type == AllPageViewers) {
        for (ViewerType page : kPageViewers) {
            if (m_viewers.value(page))
                return 1;
        }
        return 0;
    }
    if (type == CentralViewer || type == InterviewViewer)
        return m_viewers.contains(type) ? 1 : 0;
    return m_viewers.value(type) ? 1 : 0;
}

int ViewControllerBase::deleteViewer(ViewerType type)
{
    if (type == AllPageViewers) {
        int deleted = 0;
        for (ViewerType page : kPageViewers)
            deleted |= deleteViewer(page);
        return deleted;
    }
    if (type == CentralViewer || type == InterviewViewer) {
        if (type == CentralViewer && GetFensterStack(1)->GetTop())
            GetFensterStack(1)->KillAll();
        return m_viewers.remove(type) > 0 ? 1 : 0;
    }
    const QPointer<QWidget> viewer = m_viewers.take(type);
    if (!viewer)
        return 0;
    const bool wasShown = m_current == type;
    delete viewer.data();
    if (wasShown)
        show(nullptr, CentralViewer);
    return 1;
}

QList<const FormularSeite*> ViewControllerBase::pagesToPrint(declSlist<DruckSeite>* pages, declSlist<Identifikator>* ids,
                                                             FormularTypeBase* content)
{
    QList<Identifikator> wanted;
    for (int i = 0; pages && i < pages->count(); ++i)
        wanted.append(pages->at(i)->id);
    for (int i = 0; !pages && ids && i < ids->count(); ++i)
        wanted.append(*ids->at(i));
    if (!pages && !ids) {
        const std::unique_ptr<vnFviewTreeNode> tree(vn_buildAndInitFviewTree(content));
        declSlist<DruckSeite> marked;
        tree->getSelected(&marked, 0, 3, 1, false, true, 0);
        for (int i = 0; i < marked.count(); ++i)
            wanted.append(marked.at(i)->id);
    }
    QList<const FormularSeite*> found;
    for (const Identifikator& id : wanted) {
        const FormularSeite* page = content->findPage(id);
        if (page && !found.contains(page))
            found.append(page);
    }
    return found;
}

QString ViewControllerBase::caseName() const
{
    const auto* window = qobject_cast<const vnProjectMainWindow*>(m_window);
    return window ? window->getFName(0) : QString();
}

bool ViewControllerBase::print(ViewerType, declSlist<DruckSeite>* pages, declSlist<Identifikator>* ids)
{
    QWidget* parent = m_printInfo->printDialog() ? m_printInfo->printDialog() : static_cast<QWidget*>(m_window);
    // The pages chosen in an open print dialog are those of its contents.
    FormularTypeBase* content = getFInhalt(!m_printInfo->printDialog() && m_printInfo->isBehind());
    if (!content) {
        kvoMessageHinweis(parent, QStringLiteral("Es ist kein Fall geöffnet, dessen Formulare gedruckt werden könnten."));
        return false;
    }
    const QList<const FormularSeite*> chosen = pagesToPrint(pages, ids, content);
    if (content->document(chosen, QString()).forms.isEmpty()) {
        kvoMessageHinweis(parent, QStringLiteral("Die gewählten Seiten enthalten nichts, was gedruckt werden könnte."));
        return false;
    }
    FormularDruck::Target target;
    if (auto* dialog = qobject_cast<vnPrintDialog*>(m_printInfo->printDialog()))
        target = dialog->target();
    else
        target = {vnPrinterList::getCurrentPrinter(),
                  FormularDruck::quickPrintFile(caseName(), QDateTime::currentDateTime())};
    const bool pdf = vnPrinterList::isPdfPrinter(target.printer);
    if (!FormularDruck::print(*content, chosen, FormularDruck::copyLines(), target)) {
        kvoMessageError(parent, KvoServices::MessageText(QStringLiteral("Der Ausdruck konnte nicht erstellt werden."))
                                    .withFileName(pdf ? target.pdfPath : QString()));
        return false;
    }
    m_lastPrinted.clear();
    for (const FormularSeite* page : chosen)
        m_lastPrinted.append(page->identifikator());
    if (pdf)
        kvoMessageHinweis(parent, KvoServices::MessageText(QStringLiteral("Der Ausdruck wurde als PDF-Datei gespeichert."))
                                      .withFileName(target.pdfPath));
    return true;
}

void ViewControllerBase::archiveLastPrint()
{
    kvoPdfArchiveSettings& archive = kvoPdfArchiveSettings::instance();
    FormularTypeBase* content = getFInhalt(false);
    if (!archive.isEnabled() || !content || m_lastPrinted.isEmpty())
        return;
    QList<const FormularSeite*> pages;
    for (const Identifikator& id : qAsConst(m_lastPrinted)) {
        if (const FormularSeite* page = content->findPage(id))
            pages.append(page);
    }
    const QString folder = archive.folder();
    const QString path = kvoPdfArchiveSettings::filePath(folder, caseName(), QDateTime::currentDateTime());
    if (QDir().mkpath(folder) && FormularDruck::print(*content, pages, {QString()}, {vnPrinterList::pdfPrinterName(), path})) {
        vn_logInfo(QStringLiteral("Ausdruck im PDF-Archiv abgelegt"));
        return;
    }
    kvoMessageError(m_window, KvoServices::MessageText(QStringLiteral("Der Ausdruck ist erfolgt, er konnte aber nicht im "
                                                                      "PDF-Archiv abgelegt werden. Bitte prüfen Sie den "
                                                                      "Ordner des Archivs in den Einstellungen."))
                                  .withFileName(path));
}

FormularTypeBase* ViewControllerBase::getFInhalt(bool refresh)
{
    return m_printInfo->getFInhalt(refresh);
}

void ViewControllerBase::clearFInhalt()
{
    m_printInfo->clearFInhalt();
    bool shown = false;
    for (FormularApp* form : formViews()) {
        form->setNeedsRefresh(true);
        shown = shown || form->isActive();
    }
    // Once the change that dropped the contents is over.
    if (shown && !m_refreshQueued) {
        m_refreshQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_refreshQueued = false;
            refreshShownFormViews();
        });
    }
}

void ViewControllerBase::followCase()
{
    // An open print dialog shows the pages of the contents it was opened with.
    if (m_printInfo->printDialog())
        return;
    const QList<FormularApp*> views = formViews();
    const bool behind = std::any_of(views.begin(), views.end(), [this](const FormularApp* form) {
        return form->isActive() && (m_printInfo->isBehind() || !form->hasFormData());
    });
    if (behind)
        refreshShownFormViews();
}

bool ViewControllerBase::eventFilter(QObject* watched, QEvent* event)
{
    // A page view back on screen shows the case as it is now.
    if (event->type() == QEvent::Show && qobject_cast<FormularApp*>(watched))
        followCase();
    return QObject::eventFilter(watched, event);
}

void ViewControllerBase::refreshShownFormViews()
{
    FormularTypeBase* content = getFInhalt(true);
    for (FormularApp* form : formViews()) {
        if (form->isActive() && !form->hasFormData())
            form->updateFormularInhalt(content, nullptr, nullptr, QString());
    }
}

QList<FormularApp*> ViewControllerBase::formViews() const
{
    QList<FormularApp*> views = m_window ? m_window->findChildren<FormularApp*>() : QList<FormularApp*>();
    for (const QPointer<QWidget>& viewer : qAsConst(m_viewers)) {
        auto* form = qobject_cast<FormularApp*>(viewer.data());
        if (form && !views.contains(form))
            views.append(form);
    }
    return views;
}

int ViewControllerBase::doPrint(declSlist<DruckSeite>* pages)
{
    FormularTypeBase* content = getFInhalt(!m_printInfo->printDialog() && m_printInfo->isBehind());
    if (!content) {
        kvoMessageHinweis(m_window, QStringLiteral("Es sind keine Formulare zum Drucken vorhanden."));
        return 0;
    }
    declSlist<DruckSeite> own;
    if (!pages) {
        std::unique_ptr<vnFviewTreeNode> built;
        vnFviewTreeNode* tree = m_printInfo->getTvData();
        if (!tree) {
            built.reset(vn_buildAndInitFviewTree(content));
            tree = built.get();
        }
        tree->getSelected(&own, 0, 3, 1, false, true, 0);
        pages = &own;
    }
    if (pages->isEmpty())
        return -1;
    return print(FormViewer, pages, nullptr) ? 1 : 0;
}

int ViewControllerBase::doPreview()
{
    return selectViewer(PrintListViewer, nullptr, nullptr, false, true);
}

void ViewControllerBase::infoDialog()
{
    const QString name = GetGlobal()->getProgrammname().isEmpty() ? QGuiApplication::applicationDisplayName()
                                                                    : GetGlobal()->getProgrammname();
    kvoMessageHinweis(m_window,
                      KvoServices::MessageText(QStringLiteral("<p><b>%1</b></p><p>Steuerjahr 2017, Programmjahr 2018</p>"
                                                              "<p>Version %2</p>"))
                          .arg(name)
                          .arg(QGuiApplication::applicationVersion()),
                      false, QStringLiteral("Info"));
}

void ViewControllerBase::sysInfoDialog()
{
    kvoMessageHinweis(m_window,
                      KvoServices::MessageText(QStringLiteral("<p>Betriebssystem: %1</p><p>Qt %2</p>"
                                                              "<p>Datenordner: %3</p><p>Ordner der Fälle: %4</p>"))
                          .arg(QSysInfo::prettyProductName())
                          .arg(QString::fromLatin1(qVersion()))
                          .arg(QDir::toNativeSeparators(KvoPlatformApi::Directories::dataDir()))
                          .arg(QDir::toNativeSeparators(KvoPlatformApi::Directories::saveDir())),
                      false, QStringLiteral("Systeminformationen"));
}

void ViewControllerBase::supportDialog()
{
    kvoMessageHinweis(m_window,
                      KvoServices::MessageText(QStringLiteral("<p>Wenn Sie Hilfe brauchen, legen Sie Ihrer Anfrage bitte "
                                                              "das Protokoll des Programms bei:</p><p>%1</p>"))
                          .arg(QDir::toNativeSeparators(KvoPlatformApi::Directories::logFile())),
                      false, QStringLiteral("Support"));
}

int ViewControllerBase::printDialog(int commandId)
{
    if (commandId != -1)
        m_printDialogCommand = commandId != 0 ? commandId : int(CommandId::StartFilingBatch);
    FormularTypeBase* content = getFInhalt(true);
    if (!content) {
        kvoMessageHinweis(m_window, QStringLiteral("Es sind keine Formulare zum Drucken vorhanden."));
        return 0;
    }
    const std::unique_ptr<vnFviewTreeNode> tree(vn_buildAndInitFviewTree(content));
    if (m_window)
        SendQtWmCommand(*m_window, CommandId::PrintDialogState, unsigned(m_printDialogCommand));
    int printed = 0;
    {
        vnPrintDialog dialog(m_window, tree.get(), FormularDruck::quickPrintFile(caseName(), QDateTime::currentDateTime()));
        m_printInfo->setTvData(tree.get());
        m_printInfo->setPrintDialog(&dialog);
        const bool accepted = KvoServices::runModalDialog(dialog) == QDialog::Accepted
                              && (dialog.choicesTaken() || dialog.takeChoices());
        if (accepted)
            printed = doPrint(nullptr);
        m_printInfo->setPrintDialog(nullptr);
        m_printInfo->setTvData(nullptr);
    }
    if (m_window)
        SendQtWmCommand(*m_window, CommandId::PrintDialogState, 0);
    // A filing or print record made while the dialog was open held the page
    // views back; they catch up now.
    followCase();
    return printed == 1 ? 1 : 0;
}

int ViewControllerBase::printerDialog()
{
    const QStringList printers = vnPrinterList::printers();
    KvoServices::UserRequest request;
    request.kind = KvoServices::AskKind::Choice;
    request.parent = m_window;
    request.title = QStringLiteral("Drucker wählen");
    request.text = QStringLiteral("Auf welchem Drucker soll das Programm drucken?");
    for (int i = 0; i < printers.size(); ++i)
        request.choices.append({i, printers.at(i), QString(), QIcon(), false});
    request.choices.append({-1, QStringLiteral("Abbrechen"), QString(), QIcon(), true});
    request.defaultValue = printers.indexOf(vnPrinterList::getCurrentPrinter());
    const KvoServices::UserAnswer answer = KvoServices::UserInteraction::current().ask(request);
    if (!answer.given || answer.value < 0 || answer.value >= printers.size())
        return 0;
    vnPrinterList::setCurrentPrinter(printers.at(answer.value));
    return 1;
}

void ViewControllerBase::reset(bool)
{
    for (ViewerType page : kPageViewers)
        deleteViewer(page);
    m_viewers.clear();
    m_current = CentralViewer;
    m_printDialogActive = false;
    clearFInhalt();
}

EPA_* ViewControllerBase::getPrintInfo()
{
    return m_printInfo.get();
}

void ViewControllerBase::setDefaultViewer(ViewerType type)
{
    m_default = type;
}

int ViewControllerBase::selectDefaultViewer(bool first, const bool& second)
{
    const ViewerType type = m_default == -1 ? InterviewViewer : ViewerType(m_default);
    Q_UNUSED(second)
    return selectViewer(type, nullptr, nullptr, first, true);
}

void ViewControllerBase::dropFInhalt()
{
    clearFInhalt();
}

QScrollArea* ViewControllerBase::getModiSel(bool)
{
    return nullptr;
}

QWidget* ViewControllerBase::getCentralWidget(bool)
{
    return centralWidget();
}

FormularApp* ViewControllerBase::getFormularView(bool create, ViewerType type)
{
    return getFormularViewOf(getViewerWidget(create, type));
}

FormularApp* ViewControllerBase::getFormularViewOf(QWidget* viewer)
{
    if (auto* entry = qobject_cast<vnFormEntryViewer*>(viewer))
        return entry->formularApp();
    return qobject_cast<FormularApp*>(viewer);
}

int ViewControllerBase::handlePrintDialogMsg(bool refresh)
{
    if (refresh)
        getFInhalt(true);
    return 1;
}

void ViewControllerBase::openDialog(const QString& dlgPath)
{
    if (m_window)
        m_window->openDialog(dlgPath);
    selectViewer(CentralViewer, nullptr, nullptr, false, true);
}

int ViewControllerBase::selectFormularViewer(declSlist<Identifikator>* ids, vnFviewTreeNode* node, ViewerType type)
{
    return selectViewer(type, ids, node, false, true);
}

int ViewControllerBase::addFormDirect(declSlist<Identifikator>* ids, vnFviewTreeNode* node)
{
    return selectFormularViewer(ids, node, DirectFormEntryViewer);
}

int ViewControllerBase::selectModiSelViewer()
{
    return 0;
}

int ViewControllerBase::selectCentralViewer()
{
    return selectViewer(CentralViewer, nullptr, nullptr, false, true);
}

void ViewControllerBase::printMarkedOfPreview()
{
    auto* preview = qobject_cast<vnFormularPreview*>(m_viewers.value(PrintListViewer).data());
    vnFviewTreeNode* tree = preview ? preview->getFormView()->tree() : nullptr;
    if (!tree)
        return;
    declSlist<DruckSeite> marked;
    tree->getSelected(&marked, 0, 3, 1, false, true, 0);
    if (marked.isEmpty()) {
        kvoMessageHinweis(m_window, QStringLiteral("Bitte markieren Sie mindestens eine Seite zum Drucken."));
        return;
    }
    doPrint(&marked);
}
