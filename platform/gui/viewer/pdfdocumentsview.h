#pragma once

#include "gui/viewer/pdfdokument.h"

#include <QAbstractListModel>
#include <QWidget>

class QListView;
class QScrollArea;
class QVBoxLayout;

// The titles of a list of PDF documents.
class PdfDokumentListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit PdfDokumentListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void setDocuments(const PdfDokumentList& documents);
    const PdfDokumentList& documents() const { return m_documents; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    PdfDokumentList m_documents;
};

// PDF documents read-only: their titles on the left, the pages of the chosen
// one (or of all) on the right, drawn by Poppler.
class PdfDocumentsView : public QWidget
{
    Q_OBJECT

public:
    // selection(AllDocuments) shows every document one after another.
    static constexpr int AllDocuments = -3;

    explicit PdfDocumentsView(QWidget* parent = nullptr);

    void setDocuments(const PdfDokumentList& documents);
    const PdfDokumentList& documents() const { return m_model->documents(); }
    // Shows the document of the row, or all of them; false for a row that
    // is not there.
    bool selection(int row);
    // The number of pages drawn now.
    int shownPages() const { return m_shownPages; }

    // The pages' size in per cent, in steps of kZoomStep between kMinZoom
    // and kMaxZoom (other values are rounded into them); the shown pages
    // are drawn anew.
    static constexpr int kMinZoom = 50;
    static constexpr int kMaxZoom = 200;
    static constexpr int kZoomStep = 25;
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    // Sizes the pages to the width shown, now and whenever the view is
    // resized, until a zoom is set.
    void fitToWidth();

signals:
    void zoomChanged(int percent);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void clearPages();
    void addPages(const PdfDokument& document);
    void applyZoom(int stepped);
    void fitIfAsked();

    PdfDokumentListModel* m_model;
    QListView* m_list;
    QScrollArea* m_scroll;
    QVBoxLayout* m_pages;
    int m_shownPages = 0;
    int m_shownRow = -1;
    int m_zoom = 100;
    bool m_fitWidth = false;
    // The widest page shown, in points.
    qreal m_widestPage = 0;
};
