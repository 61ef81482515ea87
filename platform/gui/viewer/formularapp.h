#pragma once

#include "core/containers/declslist.h"
#include "core/model/identifikator.h"
#include "gui/viewer/pdfdokument.h"
#include "gui/viewer/viewertype.h"

#include <QList>
#include <QWidget>

#include <memory>

class Anlage;
class AnlageInhalt;
class FormDocumentView;
class PdfDocumentsView;
class FormularTypeBase;
class QLabel;
class QTreeView;
class QVBoxLayout;
class vnFviewTreeModel;
class vnFviewTreeNode;
class vnToolBar;

// The page view of a form viewer: the page tree (its "tree box") and the
// chosen pages as they print, with a note for pages the case lacks.
class vnFormPagesView : public QWidget
{
    Q_OBJECT

public:
    vnFormPagesView(bool checkable, QWidget* parent = nullptr);
    ~vnFormPagesView() override;

    // Shows the contents' page tree and the pages (all of them for an empty
    // list); null contents: a note that there is nothing to show. The view
    // keeps the contents only while they live (FormularTypeBase::lifetime).
    void show(const FormularTypeBase* content, const QList<Identifikator>& pages);
    // The contents shown; null when none were given or they are gone.
    const FormularTypeBase* content() const;
    // Selects the page in the tree and shows it; false when the contents
    // lack it (the note says so).
    bool selection(const Identifikator& page);
    // Shows only the note (no pages).
    void showNote(const QString& text);
    // The pages to show when the contents come.
    void preset(const QList<Identifikator>& pages) { m_shown = pages; }
    // Moves to the page before or after the one shown; false at the ends.
    bool step(int delta);
    // Zooms the pages by steps of 25 % (from 50 % to 200 %); false at the
    // limit.
    bool zoom(int steps);

    QTreeView* getFtvBox2() const { return m_tree; }
    vnFviewTreeNode* tree() const { return m_root.get(); }
    vnFviewTreeModel* treeModel() const { return m_model; }
    QList<Identifikator> shownPages() const { return m_shown; }
    // The text of the note above the pages; empty when none shows.
    QString note() const;
    FormDocumentView* documentView() const { return m_document; }

private:
    void showPages(const QList<Identifikator>& pages);
    void treeClicked();

signals:
    // A page of the tree was chosen after the contents had gone: the view's
    // owner shows them anew.
    void contentsGone();

private:
    const FormularTypeBase* m_content = nullptr;
    std::weak_ptr<const void> m_contentAlive;
    std::unique_ptr<vnFviewTreeNode> m_root;
    vnFviewTreeModel* m_model;
    QTreeView* m_tree;
    QLabel* m_note;
    QVBoxLayout* m_pagesLayout;
    FormDocumentView* m_document = nullptr;
    QList<Identifikator> m_shown;
    qreal m_zoom = 1.0;
};

// The form viewer of the view controller: the form contents' pages in a
// page view. A refresh mark tells the controller that the pages must be
// made anew before they are shown again.
class FormularApp : public QWidget
{
    Q_OBJECT

public:
    explicit FormularApp(ViewerType type, QWidget* parent = nullptr, bool checkable = false);
    ~FormularApp() override;

    ViewerType viewerType() const { return m_type; }
    // Shown in the work area.
    bool isActive() const { return isVisible(); }
    bool needsRefresh() const { return m_refresh; }
    void setNeedsRefresh(bool refresh) { m_refresh = refresh; }

    // Shows the pages of the list (the caller keeps it) from the contents; a
    // null list shows the last pages again. The tree node and title are not
    // read.
    void updateFormularInhalt(FormularTypeBase* content, declSlist<Identifikator>* pages, vnFviewTreeNode* node,
                              const QString& title);
    // The pages last shown.
    QList<Identifikator> getLastPages() const;
    // The contents shown, while they live.
    bool hasFormData() const { return formData() != nullptr; }
    FormularTypeBase* formData() const { return m_view->content() ? m_content : nullptr; }
    vnFormPagesView* getFormView() const { return m_view; }

    // Fills toolbar 1 (or the one given) with the form viewer's buttons
    // after removing the buttons it had when clear is set.
    static void createToolbarActions(bool clear, vnToolBar* toolbar);

protected:
    QVBoxLayout* mainLayout() const { return m_layout; }

private:
    ViewerType m_type;
    bool m_refresh = false;
    FormularTypeBase* m_content = nullptr;
    QVBoxLayout* m_layout;
    vnFormPagesView* m_view;
};

// The print list: a form viewer whose page tree carries the print marks,
// with a button that prints the marked pages. Object name "vnFormularPreview".
class vnFormularPreview : public FormularApp
{
    Q_OBJECT

    PdfDocumentsView* m_documents = nullptr;
    std::unique_ptr<AnlageInhalt> m_anlage;

public:
    // The pages of the node and of the list (both the caller's) show once the
    // contents are given (updateFormularInhalt); the flag is not read.
    vnFormularPreview(QWidget* parent, vnFviewTreeNode* node, declSlist<Identifikator>* pages,
                      ViewerType type = PrintListViewer, bool flag = false);
    // A preview of PDF documents (the files of a filing), read-only, in a
    // window of its own that deletes itself when closed; the node is not read.
    // The documents' bytes are the preview's own.
    vnFormularPreview(QWidget* parent, vnFviewTreeNode* node, const PdfDokumentList& documents,
                      ViewerType type = PrintListViewer, bool flag = false);
    ~vnFormularPreview() override;

    // The documents' view; null for a preview of form pages.
    PdfDocumentsView* documentsView() const { return m_documents; }

    // Shows the attachment (a copy) as the preview's one page; its button
    // then prints it (printAnlage).
    void showAnlage(const Anlage& anlage);
    // Shows the attachments (copies) as the preview's pages, in order; none:
    // the preview is empty.
    void showAnlagen(const QList<Anlage>& anlagen);
    // A preview of the attachments in a window of its own, titled, deleted
    // when closed, with the first page chosen; shown (or restored) at
    // 1000 x 800 while the main window is darkened. It does not wait.
    static vnFormularPreview* showAnlagenWindow(QWidget* parent, const QString& title, const QList<Anlage>& anlagen);
    // Prints the attachment shown: the user chooses the printer (the PDF
    // printer asks for the file). False when nothing was printed.
    bool printAnlage();

signals:
    void printRequested();
};
