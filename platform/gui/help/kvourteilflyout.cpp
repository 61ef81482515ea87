/*
 * Builds one rich-text label from a fixed list of topics, each page becoming a help link captioned
 * with its title from HelpPages. An activated link goes to the link dispatcher, after which the
 * fly-out closes and is deleted.
 */
#include "gui/help/kvourteilflyout.h"

#include "gui/help/helppages.h"
#include "gui/links/vnlinkdispatcher.h"

#include <QLabel>

const QVector<kvoUrteilFlyout::Topic>& kvoUrteilFlyout::topics()
{
    // The paths must match the page names in HelpPages exactly; they are not checked here. For an
    // unknown page title() is empty, and the link would have no text to click.
    static const QVector<Topic> list{
        {QStringLiteral("Gesetze"),
         {QStringLiteral("gesetze/estg.html"), QStringLiteral("gesetze/ao.html")}},
        {QStringLiteral("Häusliches Arbeitszimmer"),
         {QStringLiteral("urteile/bverfg_2_bvl_13_09.html"), QStringLiteral("bfh/grs_1_14.html"),
          QStringLiteral("verwaltungsanweisungen/bmf_arbeitszimmer.html")}},
        {QStringLiteral("Wege zur Arbeit und Reisekosten"),
         {QStringLiteral("urteile/bverfg_2_bvl_1_07.html"), QStringLiteral("bfh/grs_1_06.html"),
          QStringLiteral("verwaltungsanweisungen/bmf_entfernungspauschale.html"),
          QStringLiteral("verwaltungsanweisungen/bmf_reisekosten.html")}},
        {QStringLiteral("Versicherungen und Altersvorsorge"),
         {QStringLiteral("urteile/bverfg_2_bvl_1_06.html"), QStringLiteral("verwaltungsanweisungen/bmf_vorsorge.html")}},
        {QStringLiteral("Außergewöhnliche Belastungen"), {QStringLiteral("bfh/vi_r_75_14.html")}},
        {QStringLiteral("Haushaltsnahe Dienstleistungen und Handwerker"),
         {QStringLiteral("verwaltungsanweisungen/bmf_35a.html")}},
    };
    return list;
}

kvoUrteilFlyout::kvoUrteilFlyout(QWidget* parent) : KVO::Flyout(parent, ClosesOnOutsideClick, parent)
{
    setObjectName(QStringLiteral("kvoUrteilFlyout"));
    // The fly-out disposes of itself, so whoever creates it should not keep a plain pointer to it
    // beyond closing.
    setDeleteOnClose(true);
    const KVO::HelpPages& pages = KVO::HelpPages::instance();
    QString html = QStringLiteral("<p><b>Urteile und Gesetze</b></p>");
    for (const Topic& topic : topics()) {
        html += QStringLiteral("<p>%1:<br>").arg(topic.title.toHtmlEscaped());
        QStringList links;
        for (const QString& page : topic.pages)
            links.append(QStringLiteral("<a href=\"help:///%1\">%2</a>").arg(page, pages.title(page).toHtmlEscaped()));
        html += links.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
    }
    auto* list = new QLabel(html, this);
    list->setObjectName(QStringLiteral("legalSources"));
    list->setTextFormat(Qt::RichText);
    // With these flags links work by mouse and by keyboard, and the text cannot be selected.
    list->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Closing comes last because it also ends the life of the fly-out and of the label that sent
    // the signal.
    connect(list, &QLabel::linkActivated, this, [this](const QString& link) {
        vnLinkDispatcher::dispatch(link, LinkOrigin::Program);
        close();
    });
    // The content is set before showing, so the fly-out appears with its links in place.
    setContent(list);
    show();
}
