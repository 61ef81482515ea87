#include "gui/viewer/documentviewer.h"

#include "gui/viewer/pdfdocumentsview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace KVO {

DocumentViewer::DocumentViewer(QWidget* parent)
    : QWidget(parent), m_title(new QLabel(this)), m_maximize(new QToolButton(this)), m_view(new PdfDocumentsView(this))
{
    m_title->setObjectName(QStringLiteral("documentviewer-title"));
    m_maximize->setObjectName(QStringLiteral("documentviewer-maximize"));
    m_maximize->setCheckable(true);
    m_maximize->setAutoRaise(true);
    m_maximize->setIcon(style()->standardIcon(QStyle::SP_TitleBarMaxButton));
    m_maximize->setToolTip(QStringLiteral("Maximieren"));
    m_maximize->hide();
    connect(m_maximize, &QToolButton::toggled, this, [this](bool maximized) {
        m_maximize->setIcon(style()->standardIcon(maximized ? QStyle::SP_TitleBarNormalButton
                                                            : QStyle::SP_TitleBarMaxButton));
        m_maximize->setToolTip(maximized ? QStringLiteral("Wiederherstellen") : QStringLiteral("Maximieren"));
        emit maximizeToggled(maximized);
    });
    auto* header = new QHBoxLayout;
    header->setContentsMargins(10, 6, 10, 6);
    header->addWidget(m_title, 1);
    header->addWidget(m_maximize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(m_view, 1);
}

void DocumentViewer::setTitle(const QString& title)
{
    m_title->setText(title);
}

QString DocumentViewer::title() const
{
    return m_title->text();
}

void DocumentViewer::hideMaximizeButton(bool hide)
{
    m_maximize->setVisible(!hide);
}

void DocumentViewer::updateContent(const PdfDokumentList& documents)
{
    m_view->setDocuments(documents);
    m_view->selection(PdfDocumentsView::AllDocuments);
}

void DocumentViewer::fullWidthView()
{
    m_view->fitToWidth();
}

} // namespace KVO
