#include "gui/links/vnhtmlview.h"

vnHtmlView::vnHtmlView(LinkOrigin origin, QWidget* parent)
    : QTextBrowser(parent), m_origin(origin)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { vnLinkDispatcher::dispatch(link, m_origin); });
}

bool vnHtmlView::followLink(const QString& link) const
{
    return vnLinkDispatcher::dispatch(link, m_origin);
}
