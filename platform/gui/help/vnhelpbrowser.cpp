/*
 * Shows help pages in a window whose view, help centre and buttons are tied together by signals.
 * Each page change goes through the view's showPage() or its history; the view's sourceChanged
 * then updates the window title and the centre, so both follow whatever caused the change. Page
 * names travel as help URLs with a leading slash, which is cut off again before HelpPages is
 * asked. The window also changes its parent to stay usable while a modal dialog is open.
 */
#include "gui/help/vnhelpbrowser.h"

#include "gui/application/vncommonapplication.h"
#include "gui/help/fenuhelp.h"
#include "gui/help/helppages.h"
#include "gui/links/vnlinkdispatcher.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QSplitter>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kHelpScheme = QStringLiteral("help");

QUrl pageUrl(const QString& page)
{
    QUrl url;
    url.setScheme(kHelpScheme);
    // "start/a.html" becomes the path "/start/a.html"; being absolute, it lets relative links in
    // the page resolve against the page's folder.
    url.setPath(QLatin1Char('/') + page);
    return url;
}

QToolButton* makeButton(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

QPointer<vnHelpBrowser>& browserPointer()
{
    // Becomes null by itself when the window is destroyed, so instance() then makes a new one.
    static QPointer<vnHelpBrowser> browser;
    return browser;
}

} // namespace

vnHelpPageView::vnHelpPageView(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("helpPage"));
    // The view must not follow links itself: a click only raises anchorClicked, and follow()
    // decides.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setSearchPaths({});
    connect(this, &QTextBrowser::anchorClicked, this, &vnHelpPageView::follow);
}

bool vnHelpPageView::showPage(const QString& page)
{
    // Checked before the source is set, so an unknown page leaves the present one and the history
    // untouched.
    if (!KVO::HelpPages::instance().exists(page))
        return false;
    setSource(pageUrl(page));
    return true;
}

QString vnHelpPageView::currentPage() const
{
    return source().scheme() == kHelpScheme ? source().path().mid(1) : QString();
}

QVariant vnHelpPageView::loadResource(int type, const QUrl& name)
{
    // The base class is not called as a fallback, since it would look for files; images and style
    // sheets thus get nothing.
    if (type != QTextDocument::HtmlResource || name.scheme() != kHelpScheme)
        return QVariant();
    return KVO::HelpPages::instance().html(name.path().mid(1));
}

void vnHelpPageView::follow(const QUrl& link)
{
    // On "/urteile/a.html" the link "../gesetze/estg.html" resolves to "/gesetze/estg.html". An
    // anchor on the page already shown only scrolls, without loading it again.
    const QUrl target = source().resolved(link);
    if (target.scheme() == kHelpScheme && target.path() == source().path() && target.hasFragment())
        scrollToAnchor(target.fragment());
    else if (target.scheme() == kHelpScheme)
        showPage(target.path().mid(1));
    else
        vnLinkDispatcher::dispatch(link, LinkOrigin::Program);
}

vnHelpBrowser* vnHelpBrowser::instance()
{
    QPointer<vnHelpBrowser>& browser = browserPointer();
    if (!browser)
        browser = new vnHelpBrowser(vnCommonApplication::appMainWidget(false));
    return browser;
}

vnHelpBrowser* vnHelpBrowser::existing()
{
    return browserPointer();
}

vnHelpBrowser::vnHelpBrowser(QWidget* parent)
    : QWidget(parent, Qt::Window), m_splitter(new QSplitter(this)), m_centre(new vnHelpCenter(m_splitter)),
      m_view(new vnHelpPageView(m_splitter))
{
    setObjectName(QStringLiteral("vnHelpBrowser"));
    // Closing destroys the window, so the history and the current help file start afresh next
    // time.
    setAttribute(Qt::WA_DeleteOnClose);

    QToolButton* back = makeButton(QStringLiteral("◀ Zurück"), this);
    QToolButton* forward = makeButton(QStringLiteral("Vor ▶"), this);
    QToolButton* home = makeButton(QStringLiteral("Startseite"), this);
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QToolButton::clicked, m_view, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, m_view, &QTextBrowser::forward);
    connect(m_view, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(m_view, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
    // The help file is read at the click, not now, so the button leads to the start page of the
    // file shown last.
    connect(home, &QToolButton::clicked, this, [this] { m_view->showPage(KVO::FenuHelp::startPage(m_helpFile)); });
    connect(m_centre, &vnHelpCenter::pageChosen, m_view, &vnHelpPageView::showPage);
    connect(m_view, &QTextBrowser::sourceChanged, this, &vnHelpBrowser::pageShown);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(home);
    buttons->addStretch();

    m_splitter->addWidget(m_centre);
    m_splitter->addWidget(m_view);
    // Only the page takes up extra width when the window grows; the centre keeps its own.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({260, 640});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttons);
    layout->addWidget(m_splitter);
    resize(960, 680);
}

void vnHelpBrowser::showPage(const QString& helpFile, const QString& page)
{
    m_helpFile = helpFile;
    m_view->showPage(page);
    QWidget* modal = QApplication::activeModalWidget();
    // A modal dialog blocks windows that are not its descendants, so the window becomes its child.
    // If it already is one, nothing needs moving.
    if (modal && modal != this && !modal->isAncestorOf(this)) {
        moveTo(modal);
        modal->installEventFilter(this);
    }
    show();
    raise();
    activateWindow();
}

// When the modal dialog it belongs to goes, the window stays (closed, it is
// gone), with the main window again.
bool vnHelpBrowser::eventFilter(QObject* watched, QEvent* event)
{
    // Only the present parent counts. Its child window is hidden with it and would be deleted with
    // it, hence the move back to the main widget.
    if (event->type() == QEvent::Hide && watched == parentWidget()) {
        watched->removeEventFilter(this);
        moveTo(vnCommonApplication::appMainWidget(false));
        show();
    }
    return QWidget::eventFilter(watched, event);
}

void vnHelpBrowser::moveTo(QWidget* parent)
{
    // setParent() hides the window and resets its position, so the geometry is restored here,
    // while showing it again is left to the caller.
    const QRect place = geometry();
    setParent(parent, Qt::Window);
    setGeometry(place);
}

// The view's source is the new page only after this signal.
void vnHelpBrowser::pageShown(const QUrl& source)
{
    const QString page = source.path().mid(1);
    setWindowTitle(QStringLiteral("Hilfe – %1").arg(KVO::HelpPages::instance().title(page)));
    m_centre->followPage(page);
}
