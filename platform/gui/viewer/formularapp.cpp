#include "gui/viewer/formularapp.h"

#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/menu/vncommands.h"
#include "gui/print/formdocumentview.h"
#include "gui/print/vnfviewtreemodel.h"
#include "gui/print/vnfviewtreenode.h"
#include "gui/viewer/pdfdocumentsview.h"
#include "gui/viewer/viewcontrollerbase.h"
#include "gui/ribbon/vntoolbar.h"
#include "core/print/anlage.h"
#include "gui/print/formulardruck.h"
#include "gui/print/vnprinterlist.h"
#include "interview/anlageinhalt.h"
#include "interview/formcatalog.h"
#include "interview/formularinhalt.h"
#include "interview/formularseiten.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/files/opencasefile.h"
#include "kvoservices/interaction/userinteraction.h"
#include "gui/message/vnmessagebox.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr qreal kZoomStep = 0.25;
constexpr qreal kZoomMin = 0.5;
constexpr qreal kZoomMax = 2.0;

// How a note names a page: by its title, never by its internal number;
// empty for a number the program's page table does not know.
QString pageName(int number)
{
    const FormularSeitenTabelle::Row* row = FormularSeitenTabelle::instance().row(number);
    if (!row)
        return QString();
    if (!row->title.isEmpty())
        return row->title;
    const FormDef* form = row->isForm() ? FormCatalog::instance().form(row->source) : nullptr;
    return form && !form->title.isEmpty() ? form->title : row->officialForm;
}

// The pages below a node of the tree, in order.
void collectPages(const vnFviewTreeNode* node, QList<Identifikator>& pages)
{
    if (node->isPage())
        pages.append(node->page());
    for (int row = 0; row < node->childCount(); ++row)
        collectPages(node->child(row), pages);
}

} // namespace

vnFormPagesView::vnFormPagesView(bool checkable, QWidget* parent)
    : QWidget(parent),
      m_model(new vnFviewTreeModel(checkable, this)),
      m_tree(new QTreeView),
      m_note(new QLabel),
      m_pagesLayout(new QVBoxLayout)
{
    setObjectName(QStringLiteral("vnFormPagesView"));
    m_tree->setObjectName(QStringLiteral("ftvBox2"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    m_note->setObjectName(QStringLiteral("pageNote"));
    m_note->setWordWrap(true);
    m_note->setMargin(8);
    m_note->hide();
    connect(m_tree, &QTreeView::clicked, this, &vnFormPagesView::treeClicked);

    auto* pages = new QWidget;
    m_pagesLayout->setContentsMargins(0, 0, 0, 0);
    m_pagesLayout->addWidget(m_note);
    pages->setLayout(m_pagesLayout);
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_tree);
    splitter->addWidget(pages);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 740});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

vnFormPagesView::~vnFormPagesView()
{
    m_model->setRoot(nullptr);
}

void vnFormPagesView::show(const FormularTypeBase* content, const QList<Identifikator>& pages)
{
    m_content = content;
    m_contentAlive = content ? content->lifetime() : std::weak_ptr<const void>();
    m_model->setRoot(nullptr);
    m_root.reset(vn_buildAndInitFviewTree(content));
    m_model->setRoot(m_root.get());
    m_tree->expandAll();
    showPages(pages);
}

const FormularTypeBase* vnFormPagesView::content() const
{
    return m_contentAlive.expired() ? nullptr : m_content;
}

bool vnFormPagesView::selection(const Identifikator& page)
{
    showPages({page});
    return content() && content()->findPage(page);
}

bool vnFormPagesView::step(int delta)
{
    if (!content() || m_shown.size() != 1)
        return false;
    const QList<const FormularSeite*> pages = content()->allPages();
    for (int i = 0; i < pages.size(); ++i) {
        if (!pages.at(i)->isNamedBy(m_shown.first()))
            continue;
        const int next = i + delta;
        if (next < 0 || next >= pages.size())
            return false;
        showPages({pages.at(next)->identifikator()});
        return true;
    }
    return false;
}

bool vnFormPagesView::zoom(int steps)
{
    const qreal zoom = qBound(kZoomMin, m_zoom + steps * kZoomStep, kZoomMax);
    if (qFuzzyCompare(zoom, m_zoom))
        return false;
    m_zoom = zoom;
    if (m_document)
        m_document->setZoom(m_zoom);
    return true;
}

void vnFormPagesView::showNote(const QString& text)
{
    m_shown.clear();
    delete m_document;
    m_document = nullptr;
    m_note->setText(text);
    m_note->show();
}

QString vnFormPagesView::note() const
{
    return m_note->isHidden() ? QString() : m_note->text();
}

void vnFormPagesView::treeClicked()
{
    const vnFviewTreeNode* node = m_model->nodeOf(m_tree->currentIndex());
    if (!node)
        return;
    QList<Identifikator> pages;
    collectPages(node, pages);
    if (m_content && !content()) {
        // The tree is of contents that are gone: the owner shows the case's
        // contents as they are now, with the pages chosen.
        m_shown = pages;
        emit contentsGone();
        if (content())
            return;
    }
    showPages(pages);
}

void vnFormPagesView::showPages(const QList<Identifikator>& pages)
{
    m_shown = pages;
    delete m_document;
    m_document = nullptr;
    const FormularTypeBase* const contents = content();
    if (!contents) {
        m_note->setText(QStringLiteral("Es ist kein Fall geöffnet, dessen Formulare angezeigt werden könnten."));
        m_note->show();
        return;
    }
    QList<const FormularSeite*> found;
    QStringList missing;
    bool unnamedMissing = false;
    if (pages.isEmpty())
        found = contents->allPages();
    for (const Identifikator& id : pages) {
        if (const FormularSeite* page = contents->findPage(id))
            found.append(page);
        else if (const QString name = pageName(id.number()); name.isEmpty())
            unnamedMissing = true;
        else if (!missing.contains(name))
            missing.append(name);
    }
    QStringList notes;
    if (!missing.isEmpty())
        notes.append(missing.size() == 1
                         ? QStringLiteral("Die Seite „%1“ gibt es in diesem Fall nicht.").arg(missing.first())
                         : QStringLiteral("Die Seiten „%1“ gibt es in diesem Fall nicht.")
                               .arg(missing.join(QStringLiteral("“, „"))));
    else if (unnamedMissing)
        notes.append(pages.size() == 1 ? QStringLiteral("Diese Seite gibt es in diesem Fall nicht.")
                                       : QStringLiteral("Diese Seiten gibt es in diesem Fall nicht."));
    const FormDocument document = contents->document(found, QString());
    if (document.forms.isEmpty() && missing.isEmpty() && !unnamedMissing)
        notes.append(QStringLiteral("Für diese Seiten liegen im Fall noch keine Angaben vor."));
    m_note->setText(notes.join(QLatin1Char(' ')));
    m_note->setVisible(!notes.isEmpty());
    if (document.forms.isEmpty())
        return;
    m_document = new FormDocumentView(document);
    m_document->setZoom(m_zoom);
    m_pagesLayout->addWidget(m_document, 1);
    if (pages.size() == 1) {
        if (const vnFviewTreeNode* node = m_root ? m_root->find(found.value(0)->identifikator()) : nullptr)
            m_tree->setCurrentIndex(m_model->indexOf(node));
    }
}

FormularApp::FormularApp(ViewerType type, QWidget* parent, bool checkable)
    : QWidget(parent), m_type(type), m_layout(new QVBoxLayout(this)), m_view(new vnFormPagesView(checkable))
{
    setObjectName(QStringLiteral("FormularApp"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_view, 1);
    connect(m_view, &vnFormPagesView::contentsGone, this, [] {
        const vnCommonMainWindow* window = vn_getCommonMainWindow();
        if (ViewControllerBase* controller = window ? window->getViewControllerBase() : nullptr)
            controller->refreshShownFormViews();
    });
}

FormularApp::~FormularApp() = default;

void FormularApp::updateFormularInhalt(FormularTypeBase* content, declSlist<Identifikator>* pages, vnFviewTreeNode*,
                                       const QString&)
{
    QList<Identifikator> shown = m_view->shownPages();
    if (pages) {
        shown.clear();
        for (int i = 0; i < pages->count(); ++i)
            shown.append(*pages->at(i));
    }
    m_content = content;
    m_refresh = false;
    m_view->show(content, shown);
}

QList<Identifikator> FormularApp::getLastPages() const
{
    return m_view->shownPages();
}

void FormularApp::createToolbarActions(bool clear, vnToolBar* toolbar)
{
    if (!toolbar)
        toolbar = vn_getToolBar(1);
    if (!toolbar)
        return;
    if (clear)
        toolbar->removeActionsAndDelete();
    vnCommands::getInstance()->fillToolBar(toolbar, QStringLiteral("form"));
}

vnFormularPreview::vnFormularPreview(QWidget* parent, vnFviewTreeNode* node, declSlist<Identifikator>* pages,
                                     ViewerType type, bool)
    : FormularApp(type, parent, true)
{
    setObjectName(QStringLiteral("vnFormularPreview"));
    auto* buttons = new QDialogButtonBox;
    QPushButton* print = buttons->addButton(QStringLiteral("Markierte Seiten drucken …"), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("printMarked"));
    connect(print, &QPushButton::clicked, this, [this] {
        if (m_anlage)
            printAnlage();
        else
            emit printRequested();
    });
    mainLayout()->addWidget(buttons);
    QList<Identifikator> shown;
    if (node)
        collectPages(node, shown);
    for (int i = 0; pages && i < pages->count(); ++i)
        shown.append(*pages->at(i));
    getFormView()->preset(shown);
}

vnFormularPreview::vnFormularPreview(QWidget* parent, vnFviewTreeNode*, const PdfDokumentList& documents,
                                     ViewerType type, bool)
    : FormularApp(type, parent, false), m_documents(new PdfDocumentsView(this))
{
    setObjectName(QStringLiteral("vnFormularPreview"));
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    getFormView()->hide();
    mainLayout()->addWidget(m_documents, 1);
    m_documents->setDocuments(documents);
    resize(1000, 800);
}

vnFormularPreview::~vnFormularPreview() = default;

void vnFormularPreview::showAnlage(const Anlage& anlage)
{
    showAnlagen({anlage});
}

void vnFormularPreview::showAnlagen(const QList<Anlage>& anlagen)
{
    m_anlage = std::make_unique<AnlageInhalt>(anlagen);
    if (auto* print = findChild<QPushButton*>(QStringLiteral("printMarked")))
        print->setText(QStringLiteral("Drucken …"));
    declSlist<Identifikator> pages;
    for (const Identifikator& id : m_anlage->identifikatoren())
        pages.append(new Identifikator(id));
    updateFormularInhalt(m_anlage.get(), &pages, nullptr, QString());
}

vnFormularPreview* vnFormularPreview::showAnlagenWindow(QWidget* parent, const QString& title,
                                                       const QList<Anlage>& anlagen)
{
    auto* preview = new vnFormularPreview(parent, nullptr, nullptr, PrintListViewer, false);
    preview->setWindowFlag(Qt::Window);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(title);
    preview->setProperty("isPrintPreview", false);
    preview->showAnlagen(anlagen);
    if (!anlagen.isEmpty())
        preview->getFormView()->selection(preview->getLastPages().value(0));
    preview->resize(1000, 800);
    KvoServices::DarkenWidgetRAII darken;
    if (preview->isMinimized())
        preview->showNormal();
    else
        preview->show();
    return preview;
}

bool vnFormularPreview::printAnlage()
{
    if (!m_anlage)
        return false;
    using namespace KvoServices;
    UserRequest request;
    request.kind = AskKind::Choice;
    request.parent = this;
    request.title = QStringLiteral("Drucken");
    request.text = QStringLiteral("Auf welchem Drucker soll gedruckt werden?");
    const QStringList printers = vnPrinterList::printers();
    for (int i = 0; i < printers.size(); ++i)
        request.choices.append(UserChoice{i, printers.at(i), QString(), QIcon(), false});
    request.choices.append(UserChoice{-1, QStringLiteral("Abbrechen"), QString(), QIcon(), true});
    request.defaultValue = printers.indexOf(vnPrinterList::getCurrentPrinter());
    const UserAnswer answer = UserInteraction::current().ask(request);
    if (!answer.given || answer.value < 0 || answer.value >= printers.size())
        return false;
    FormularDruck::Target target;
    target.printer = printers.at(answer.value);
    if (vnPrinterList::isPdfPrinter(target.printer)) {
        // In the folder of the printouts' PDF files.
        const QDir folder = QFileInfo(FormularDruck::quickPrintFile(QString(), QDateTime::currentDateTime())).dir();
        const QStringList files = askFiles(AskKind::SaveFile, this, QStringLiteral("PDF speichern"),
                                           folder.filePath(m_anlage->title() + QStringLiteral(".pdf")),
                                           QStringLiteral("*.pdf"));
        if (files.isEmpty() || KvoServices::refuseOpenCaseFile(this, files.first()))
            return false;
        target.pdfPath = files.first();
    }
    if (FormularDruck::print(*m_anlage, m_anlage->allPages(), {QString()}, target))
        return true;
    kvoMessageError(this, QStringLiteral("Die Seite konnte nicht gedruckt werden."));
    return false;
}
