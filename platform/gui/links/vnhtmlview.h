#pragma once

#include "gui/links/vnlinkdispatcher.h"
#include "widgets/text/ownresourcedocument.h"

// A read-only HTML page whose links go to the link dispatcher, marked with
// where the page's text came from; its pictures come only from the
// program's resources.
class vnHtmlView : public KVO::OwnResourceBrowser
{
    Q_OBJECT

public:
    explicit vnHtmlView(LinkOrigin origin, QWidget* parent = nullptr);

    LinkOrigin origin() const { return m_origin; }
    // Follows a link text as a click on it would, with the page's origin.
    bool followLink(const QString& link) const;
    // Lays the page out anew in the view's current font and width (after a
    // font change).
    void updateWidths();

private:
    LinkOrigin m_origin;
};
