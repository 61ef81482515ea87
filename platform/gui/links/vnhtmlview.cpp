/*
 * Sends clicked links and links followed from code to the dispatcher with the origin fixed at
 * construction.
 */
#include "gui/links/vnhtmlview.h"

#include <QTextDocument>

vnHtmlView::vnHtmlView(LinkOrigin origin, QWidget* parent)
    : KVO::OwnResourceBrowser(parent), m_origin(origin)
{
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { vnLinkDispatcher::dispatch(link, m_origin); });
}

bool vnHtmlView::followLink(const QString& link) const
{
    return vnLinkDispatcher::dispatch(link, m_origin);
}

void vnHtmlView::updateWidths()
{
    document()->setDefaultFont(font());
    // The viewport's width excludes frame and scroll bar.
    document()->setTextWidth(viewport()->width());
}
