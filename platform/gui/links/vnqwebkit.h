#pragma once

#include <QString>
#include <QWebView>

class QUrl;
class QWebFrame;

// The web view of the program's own pages. Pages are named "vnfile:///"
// plus a file name and come from the program's resources (":/pages/"); a
// picture named by a program icon key ("vnfile:///ICON_DUE") is drawn from
// the icon table (gui/style/vnicons.h); nothing is ever loaded from the
// network or the disk. Every link the user
// clicks is delegated: doNotLoadUrl decides, and by default only our own
// pages load while every other link goes to the link dispatcher. The
// script window objects (setJavaScriptWindowObjects) go only into frames
// that show one of our own pages.
class VNQWebKit : public QWebView
{
    Q_OBJECT

public:
    explicit VNQWebKit(QWidget* parent = nullptr);
    // The page outlives this part of the view: what it still reports while
    // the view is destroyed reaches no slot of it.
    ~VNQWebKit() override;

    // The page of a resource context: "vnfile:///" + the context in lower
    // case + "index.html" ("FENUHTML_SELECTOR_" shows
    // "fenuhtml_selector_index.html").
    void setResourceContext(const QString& context);
    // Loads one of our pages ("vnfile:///<name>"); any other address shows
    // nothing.
    void loadUrl(const QUrl& url);

    // A page of our own: "vnfile:///" and a plain file name.
    static bool isOwnPage(const QUrl& url);
    // The resource of one of our pages, or of a picture of the program's
    // pictures a page names the same way; empty for any other address.
    static QString resourceOf(const QUrl& url);

protected:
    // True when the link is not loaded in the view. Here: our own pages
    // load; any other link goes to the link dispatcher and is not loaded.
    virtual bool doNotLoadUrl(const QUrl& url);
    // Puts the page's window objects into a frame of our own page; the
    // base has none.
    virtual void setJavaScriptWindowObjects(QWebFrame* frame);
    // Reports a link the view hands on (logged).
    void linkActivated(const QString& link);

private:
    void onLinkClicked(const QUrl& url);
    void watchFrame(QWebFrame* frame);
};
