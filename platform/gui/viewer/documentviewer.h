#pragma once

#include "gui/viewer/pdfdokument.h"

#include <QWidget>

class PdfDocumentsView;
class QLabel;
class QToolButton;

namespace KVO {

// A titled viewer of PDF documents for a wizard's page: a title line with an
// optional maximize button over the documents (PdfDocumentsView). The
// maximize button only reports its state (maximizeToggled): the page decides
// what gives way.
class DocumentViewer : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentViewer(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    void hideMaximizeButton(bool hide);
    // Shows the documents, all of them one after another.
    void updateContent(const PdfDokumentList& documents);
    // The pages as wide as the view is, again whenever it is resized, until
    // a zoom is chosen.
    void fullWidthView();

    PdfDocumentsView* documentsView() const { return m_view; }
    QToolButton* maximizeButton() const { return m_maximize; }

signals:
    void maximizeToggled(bool maximized);

private:
    QLabel* m_title;
    QToolButton* m_maximize;
    PdfDocumentsView* m_view;
};

} // namespace KVO
