#include "gui/viewer/pdfdocumentsview.h"

#include "gui/viewer/pdfrenderer.h"

#include <QLabel>
#include <QListView>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include <memory>

namespace {

constexpr double kDpi = 96.0;
constexpr int kListWidth = 160;

} // namespace

void PdfDokumentListModel::setDocuments(const PdfDokumentList& documents)
{
    beginResetModel();
    m_documents = documents;
    endResetModel();
}

int PdfDokumentListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_documents.size();
}

QVariant PdfDokumentListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_documents.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_documents.at(index.row()).title();
    return QVariant();
}

PdfDocumentsView::PdfDocumentsView(QWidget* parent)
    : QWidget(parent),
      m_model(new PdfDokumentListModel(this)),
      m_list(new QListView),
      m_scroll(new QScrollArea),
      m_pages(new QVBoxLayout)
{
    setObjectName(QStringLiteral("PdfDocumentsView"));
    m_list->setModel(m_model);
    m_list->setObjectName(QStringLiteral("documentList"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { selection(index.row()); });
    auto* pages = new QWidget;
    pages->setLayout(m_pages);
    m_pages->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(pages);
    // The titles narrow, the pages take the rest.
    m_list->setMinimumWidth(kListWidth / 2);
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_list);
    splitter->addWidget(m_scroll);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({kListWidth, 4 * kListWidth});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
}

void PdfDocumentsView::setDocuments(const PdfDokumentList& documents)
{
    m_model->setDocuments(documents);
    // One document needs no list to choose it from: its pages take the width.
    m_list->setVisible(documents.size() > 1);
    clearPages();
    m_shownRow = -1;
}

bool PdfDocumentsView::selection(int row)
{
    const PdfDokumentList& all = m_model->documents();
    if (row != AllDocuments && (row < 0 || row >= all.size()))
        return false;
    clearPages();
    m_shownRow = row;
    if (row == AllDocuments) {
        for (const PdfDokument& document : all)
            addPages(document);
    } else {
        addPages(all.at(row));
    }
    fitIfAsked();
    return true;
}

void PdfDocumentsView::setZoom(int percent)
{
    const int stepped = qBound(kMinZoom, (percent + kZoomStep / 2) / kZoomStep * kZoomStep, kMaxZoom);
    if (stepped == m_zoom)
        return;
    m_fitWidth = false;
    applyZoom(stepped);
}

void PdfDocumentsView::fitToWidth()
{
    m_fitWidth = true;
    fitIfAsked();
}

void PdfDocumentsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitIfAsked();
}

void PdfDocumentsView::applyZoom(int stepped)
{
    m_zoom = stepped;
    if (m_shownRow != -1)
        selection(m_shownRow);
    emit zoomChanged(m_zoom);
}

void PdfDocumentsView::fitIfAsked()
{
    if (!m_fitWidth || m_widestPage <= 0)
        return;
    const QMargins margins = m_pages->contentsMargins();
    const int room = m_scroll->viewport()->width() - margins.left() - margins.right() - 2;
    const double percent = room * 72.0 * 100.0 / (m_widestPage * kDpi);
    const int fitting = qBound(kMinZoom, int(percent) / kZoomStep * kZoomStep, kMaxZoom);
    if (fitting != m_zoom)
        applyZoom(fitting);
}

void PdfDocumentsView::clearPages()
{
    while (QLayoutItem* item = m_pages->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_shownPages = 0;
    m_widestPage = 0;
}

void PdfDocumentsView::addPages(const PdfDokument& document)
{
    auto* heading = new QLabel(document.title());
    heading->setTextFormat(Qt::PlainText);
    heading->setObjectName(QStringLiteral("documentTitle"));
    m_pages->addWidget(heading);
    const double dpi = kDpi * m_zoom / 100.0;
    PdfRenderer* renderer = vn_pdfRenderer();
    const bool shown = renderer && renderer->render(document.content(), dpi, [this](const QImage& image, double width) {
        m_widestPage = qMax(m_widestPage, width);
        auto* label = new QLabel;
        label->setPixmap(QPixmap::fromImage(image));
        label->setFrameShape(QFrame::Box);
        m_pages->addWidget(label);
        ++m_shownPages;
    });
    if (!shown)
        m_pages->addWidget(new QLabel(QStringLiteral("Das Dokument kann nicht angezeigt werden.")));
}
