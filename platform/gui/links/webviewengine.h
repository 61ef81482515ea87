#pragma once

#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVector>
#include <QtPlugin>

#include <functional>

class QNetworkAccessManager;
class QObject;
class QWidget;

// The web engine behind VNQWebKit lives in a module of its own
// ("fenuwebview" beside the program), loaded when the first web view is
// made: a program or test that shows no web page never loads the engine
// and the hundred libraries it brings. Only Qt lies between the two sides
// (plain virtual calls and std::function), so the module serves the shared
// and the static build alike and knows nothing of the program.

// One web view of the engine; it is its widget, owned by the widget's
// parent.
class WebViewPort
{
public:
    // What the view reports to its owner.
    struct Hooks
    {
        // A link the user followed: every link is handed on, none loads by
        // itself.
        std::function<void(const QUrl&)> linkClicked;
        std::function<void(bool ok)> loadFinished;
        // The objects (name, object) a frame's script sees once its window
        // was cleared, given the address asked for and the one shown.
        std::function<QVector<QPair<QString, QObject*>>(const QUrl& requested, const QUrl& shown)> windowObjects;
    };

    virtual ~WebViewPort() = default;
    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    // The result of a script run in the main frame.
    virtual QVariant evaluateJavaScript(const QString& script) = 0;
    virtual void setScrollBarPolicy(Qt::Orientation orientation, Qt::ScrollBarPolicy policy) = 0;
    // Nothing reaches the hooks any more (the owner is going).
    virtual void dropHooks() = 0;
};

// The module's entry: makes the views.
class WebViewEngine
{
public:
    virtual ~WebViewEngine() = default;
    // A view in parent whose every request goes through access (the view
    // takes it over); plug-ins, context menu and new windows are off.
    virtual WebViewPort* createView(QWidget* parent, QNetworkAccessManager* access, WebViewPort::Hooks hooks) = 0;
};

#define FENU_WEBVIEW_ENGINE_IID "fenu.WebViewEngine/1"
Q_DECLARE_INTERFACE(WebViewEngine, FENU_WEBVIEW_ENGINE_IID)
