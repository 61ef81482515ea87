#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace KVO {

// The pages of the help, each named by a relative path ("tech/musterfall.html"):
//   - the written pages shipped as resources below ":/help/" (resources/help/);
//   - a page for every form of the form catalogue, "formulare/<name>.html":
//     what to enter (the form's fields and hints from the catalogue), where
//     it stands on the official 2017 form and the legal rule (both from our
//     table, HelpPageTexts), and the topic it belongs to;
//   - a page for every navigation node that is no form (topics and their own
//     nodes), "themen/<name>.html": what the topic covers and its forms.
// The made pages are built from the catalogue, the navigation and the table
// when they are asked for; no page is ever read from outside the program.
class HelpPages
{
public:
    // The program's pages, listed on first use.
    static const HelpPages& instance();

    bool exists(const QString& page) const { return m_titles.contains(page); }
    // The page's HTML; empty for a page that does not exist.
    QString html(const QString& page) const;
    // The page's title (its <title>); empty for a page that does not exist.
    QString title(const QString& page) const { return m_titles.value(page); }
    // Every page, sorted by path.
    QStringList pages() const;

    // The help page of a form or navigation node by its dialog path
    // ("N[F]\N0001" -> "formulare/n_n0001.html", "AA[B]" ->
    // "themen/aa.html"); empty when neither the catalogue nor the
    // navigation knows the path.
    static QString pageOfDialogPath(const QString& dlgPath);

private:
    HelpPages();

    QString formPage(const QString& dlgPath) const;
    QString topicPage(const QString& dlgPath) const;

    // Title by page; made pages also keep their dialog path.
    QHash<QString, QString> m_titles;
    QHash<QString, QString> m_madeFrom;
};

} // namespace KVO
