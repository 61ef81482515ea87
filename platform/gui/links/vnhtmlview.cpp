#include "gui/links/vnhtmlview.h"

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
