/*
 * Keeps a directory of help pages, path to title, and produces the HTML of a page when it is asked
 * for. The constructor fills the directory once from the HTML resources, the form catalogue and
 * the navigation trees, in that order. For made pages it also records the dialog path, which
 * html() needs to get from a page name back to its form or node. html() then picks the builder by
 * the folder the name begins with. Directory entries and links both get their names from
 * pageOfDialogPath(), which keeps them in agreement.
 */
#include "gui/help/helppages.h"

#include "gui/help/helppagetexts.h"
#include "gui/navigation/vnnavibasenode.h"
#include "gui/navigation/vnnavidefinition.h"
#include "interview/formcatalog.h"
#include "interview/recorddef.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace KVO {

namespace {

const QString kResourceRoot = QStringLiteral(":/help/");
const QString kFormFolder = QStringLiteral("formulare/");
const QString kTopicFolder = QStringLiteral("themen/");

// Every node of every navigation tree, the roots left out.
void forEachNavigationNode(const std::function<void(const vnNaviBaseNode&)>& visit)
{
    // A node that stands in several trees is visited once for each of them, so visitors must cope
    // with repeats.
    const vnNaviDefinition& navigation = vnNaviDefinition::instance();
    const std::function<void(const vnNaviBaseNode&)> walk = [&](const vnNaviBaseNode& node) {
        for (int i = 0; i < node.childCount(); ++i) {
            visit(*node.childAt(i));
            walk(*node.childAt(i));
        }
    };
    // mask & (~mask + 1) keeps the lowest set bit: 12 (binary 1100) gives 4 (0100). A mask that
    // covers several modes is thus walked through the tree of one mode; a mode without a tree is
    // skipped.
    for (const unsigned long mask : navigation.modeMasks()) {
        if (const vnNaviBaseNode* root = navigation.treeForMode(mask & (~mask + 1)))
            walk(*root);
    }
}

// "AA[M]\KI0000\KI0001{n}" -> "aa_ki0000_ki0001", "NB[M]\STLBDIALOG[0](1)"
// -> "nb_stlbdialog_0_1": the person and the entry number left out.
QString fileNameOf(const QString& dlgPath)
{
    // Matches only the letters M, F and B in brackets, so an index such as "[0]" survives as part
    // of the name.
    static const QRegularExpression person(QStringLiteral("\\[[MFB]\\]"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression entry(QStringLiteral("\\{(n|\\d+)\\}"));
    static const QRegularExpression other(QStringLiteral("[^a-z0-9]+"));
    // "NB[M]\STLBDIALOG[0](1)" loses "[M]" and becomes "nb\stlbdialog[0](1)"; each run of other
    // characters then turns into one underscore, giving "nb_stlbdialog_0_1_", and the loops below
    // trim the ends.
    QString name = QString(dlgPath).remove(person).remove(entry).toLower();
    name.replace(other, QStringLiteral("_"));
    while (name.endsWith(QLatin1Char('_')))
        name.chop(1);
    while (name.startsWith(QLatin1Char('_')))
        name.remove(0, 1);
    return name;
}

// A list form's page stands for every entry: "Vermietetes Objekt Nr. {n}"
// -> "Vermietetes Objekt", "Angaben zum {n}. Kind" -> "Angaben zum Kind".
QString titleOfForm(const FormDef& form)
{
    // The first alternative takes the blanks before "Nr." along. The second leaves two blanks in
    // "Angaben zum  Kind", which simplified() reduces to one.
    static const QRegularExpression entry(QStringLiteral("(\\s*Nr\\.\\s*\\{n\\})|(\\{n\\}\\.?)"));
    return QString(form.title).remove(entry).simplified();
}

QString titleOfHtml(const QString& html)
{
    // Without a title element the capture is empty, and so is the result.
    static const QRegularExpression title(QStringLiteral("<title>([^<]*)</title>"), QRegularExpression::CaseInsensitiveOption);
    return title.match(html).captured(1).trimmed();
}

// The title is escaped here, but the body goes in as it is: callers must pass finished HTML.
QString pageFrame(const QString& title, const QString& body)
{
    // Both values go in through one arg() call, so a "%1" inside the title or the body is not
    // taken for a place marker.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                          "</head>\n<body>\n<h1>%1</h1>\n%2</body>\n</html>\n")
        .arg(title.toHtmlEscaped(), body);
}

QString helpLink(const QString& page, const QString& text)
{
    // Three slashes leave the host empty and put the page into the URL's path. Only the text is
    // escaped, the page name is not; names made by fileNameOf() hold just a-z, 0-9 and
    // underscores.
    return QStringLiteral("<a href=\"help:///%1\">%2</a>").arg(page, text.toHtmlEscaped());
}

// What the user enters in a field, in a few words.
QString fieldNote(const FieldDef& field)
{
    // Comes before the choices and the type: a computed field is not for the user to fill in,
    // whatever else it declares.
    if (field.derived)
        return QStringLiteral("Das Programm berechnet diesen Wert.");
    if (!field.choices.isEmpty()) {
        QStringList texts;
        for (const auto& choice : field.choices)
            texts.append(choice.second);
        // Up to six choices are written out; from seven on the note only points to the list.
        return texts.size() <= 6 ? QStringLiteral("Zur Auswahl: %1.").arg(texts.join(QStringLiteral("; ")))
                                 : QStringLiteral("Wählen Sie aus der Liste.");
    }
    switch (field.typ) {
    case DatenTyp::Bool:
        return QStringLiteral("Setzen Sie das Häkchen, wenn es zutrifft.");
    case DatenTyp::Date:
        return QStringLiteral("Ein Datum, zum Beispiel 31.12.2017.");
    case DatenTyp::Int:
    case DatenTyp::Unsigned:
        return QStringLiteral("Eine ganze Zahl.");
    case DatenTyp::Amount:
        return QStringLiteral("Ein Betrag in Euro.");
    default:
        return QString();
    }
}

QString entriesOf(const FormDef& form, const RecordDef* record)
{
    // The list is opened by its first item and closed before a heading or paragraph, so a section
    // without items leaves no empty list behind.
    QString html;
    bool open = false;
    const auto closeList = [&] {
        if (open)
            html += QStringLiteral("</ul>\n");
        open = false;
    };
    const auto item = [&](const QString& text) {
        if (!open)
            html += QStringLiteral("<ul>\n");
        open = true;
        html += QStringLiteral("<li>%1</li>\n").arg(text);
    };
    for (const FormItem& entry : form.items) {
        switch (entry.kind) {
        case FormItem::Section:
            closeList();
            html += QStringLiteral("<h3>%1</h3>\n").arg(entry.text.toHtmlEscaped());
            break;
        case FormItem::Input:
            // Without a record, or when the record has no field of that name, the input is left
            // out of the page.
            if (const FieldDef* field = record ? record->field(entry.name) : nullptr) {
                const QString label = entry.label.isEmpty() ? field->caption : entry.label;
                QString text = QStringLiteral("<b>%1</b>").arg(label.toHtmlEscaped());
                // The computed note comes before the catalogue's hint; an empty one adds no line
                // break.
                for (const QString& note : {fieldNote(*field), field->hint}) {
                    if (!note.isEmpty())
                        text += QStringLiteral("<br>") + note.toHtmlEscaped();
                }
                item(text);
            }
            break;
        case FormItem::List:
            // A list whose target form is not in the catalogue gets no item, as there would be no
            // page to link to.
            if (const FormDef* target = FormCatalog::instance().form(entry.target))
                item(QStringLiteral("<b>%1</b><br>Eine Liste: jeder Eintrag hat sein eigenes Formular, %2.")
                         .arg(entry.label.toHtmlEscaped(),
                              helpLink(HelpPages::pageOfDialogPath(target->dlgPath), titleOfForm(*target))));
            break;
        case FormItem::Text:
            closeList();
            html += QStringLiteral("<p>%1</p>\n").arg(entry.text.toHtmlEscaped());
            break;
        default:
            break;
        }
    }
    // A form that ends with inputs still has its list open here.
    closeList();
    return html;
}

QString officialFormText(const HelpPageText* text)
{
    // Three cases: no text gives no section at all, "-" gives a fixed sentence without a heading,
    // and anything else goes in unescaped, as the table holds HTML.
    if (!text || text->officialForm.isEmpty())
        return QString();
    if (text->officialForm == QLatin1String("-"))
        return QStringLiteral("<p>Diese Seite des Programms gehört zu keinem amtlichen Vordruck.</p>\n");
    return QStringLiteral("<h2>Im amtlichen Vordruck 2017</h2>\n<p>%1</p>\n").arg(text->officialForm);
}

QString lawText(const HelpPageText* text)
{
    return text && !text->law.isEmpty() ? QStringLiteral("<h2>Rechtsgrundlage</h2>\n<p>%1</p>\n").arg(text->law)
                                        : QString();
}

QString introductionText(const HelpPageText* text)
{
    return text && !text->introduction.isEmpty() ? QStringLiteral("<p>%1</p>\n").arg(text->introduction) : QString();
}

} // namespace

const HelpPages& HelpPages::instance()
{
    static const HelpPages pages;
    return pages;
}

HelpPages::HelpPages()
{
    // Later sources overwrite earlier ones: insert() replaces the title when a made page has the
    // name of a resource.
    QDirIterator files(kResourceRoot, {QStringLiteral("*.html")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        // Cutting the root turns ":/help/tech/musterfall.html" into "tech/musterfall.html". A file
        // that cannot be opened is not listed, so exists() denies it.
        if (file.open(QIODevice::ReadOnly))
            m_titles.insert(path.mid(kResourceRoot.size()), titleOfHtml(QString::fromUtf8(file.readAll())));
    }
    for (const auto& form : FormCatalog::instance().forms()) {
        const QString page = pageOfDialogPath(form->dlgPath);
        m_titles.insert(page, titleOfForm(*form));
        m_madeFrom.insert(page, form->dlgPath);
    }
    forEachNavigationNode([this](const vnNaviBaseNode& node) {
        const QString page = pageOfDialogPath(node.getDlgPath());
        // A node that is also a form yields a name in the form folder and is passed over here,
        // which keeps the title from the catalogue. For a topic in several trees the last title
        // visited stays.
        if (page.startsWith(kTopicFolder)) {
            m_titles.insert(page, node.getTitle());
            m_madeFrom.insert(page, node.getDlgPath());
        }
    });
}

QStringList HelpPages::pages() const
{
    // The hash has no defined order, so the keys are sorted to give a stable list.
    QStringList all = m_titles.keys();
    all.sort();
    return all;
}

QString HelpPages::html(const QString& page) const
{
    if (!exists(page))
        return QString();
    // Empty for a written page, which is read from its resource further down.
    const QString dlgPath = m_madeFrom.value(page);
    if (page.startsWith(kFormFolder))
        return formPage(dlgPath);
    if (page.startsWith(kTopicFolder))
        return topicPage(dlgPath);
    QFile file(kResourceRoot + page);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString HelpPages::pageOfDialogPath(const QString& dlgPath)
{
    // The catalogue is asked first, so a path known as both form and node leads to the form's
    // page. The name is built from the path the catalogue or the tree stores, not from the
    // argument's spelling.
    if (const FormDef* form = FormCatalog::instance().form(dlgPath))
        return kFormFolder + fileNameOf(form->dlgPath) + QStringLiteral(".html");
    if (const vnNaviBaseNode* node = vnNaviDefinition::instance().findNode(dlgPath))
        return kTopicFolder + fileNameOf(node->getDlgPath()) + QStringLiteral(".html");
    return QString();
}

QString HelpPages::formPage(const QString& dlgPath) const
{
    // The path must belong to a form of the catalogue, since the form is used without a null
    // check; html() passes the path that was recorded with the page. The texts may be null, which
    // the section helpers turn into empty strings.
    const FormCatalog& catalog = FormCatalog::instance();
    const FormDef* form = catalog.form(dlgPath);
    const HelpPageText* text = HelpPageTexts::instance().find(dlgPath);
    QString body = introductionText(text);
    const QString entries = entriesOf(*form, catalog.record(form->recordPath));
    if (!entries.isEmpty())
        body += QStringLiteral("<h2>Was Sie eintragen</h2>\n") + entries;
    body += officialFormText(text) + lawText(text);
    const vnNaviBaseNode* node = vnNaviDefinition::instance().findNode(dlgPath);
    // The link to the topic is left out when the form is in no tree, has no parent node, or its
    // parent has a negative level.
    if (const vnNaviBaseNode* topic = node ? node->getParent() : nullptr; topic && topic->getLevel() >= 0)
        body += QStringLiteral("<p>Thema: %1</p>\n")
                    .arg(helpLink(pageOfDialogPath(topic->getDlgPath()), topic->getTitle()));
    return pageFrame(titleOfForm(*form), body);
}

QString HelpPages::topicPage(const QString& dlgPath) const
{
    const HelpPageText* text = HelpPageTexts::instance().find(dlgPath);
    QString title;
    QStringList links;
    // A topic may stand in several trees with other forms: all of them, once.
    forEachNavigationNode([&](const vnNaviBaseNode& node) {
        // No early end after a match: the walk goes on to collect the children from the other
        // trees too. The title is that of the last match.
        if (node.getDlgPath().compare(dlgPath, Qt::CaseInsensitive) != 0)
            return;
        title = node.getTitle();
        for (int i = 0; i < node.childCount(); ++i) {
            const vnNaviBaseNode* child = node.childAt(i);
            const QString link = QStringLiteral("<li>%1</li>\n")
                                     .arg(helpLink(pageOfDialogPath(child->getDlgPath()), child->getTitle()));
            // Compares the whole line, so the same page under two different titles is listed
            // twice.
            if (!links.contains(link))
                links.append(link);
        }
    });
    QString body = introductionText(text);
    if (!links.isEmpty())
        body += QStringLiteral("<h2>Formulare und Seiten</h2>\n<ul>\n%1</ul>\n").arg(links.join(QString()));
    body += officialFormText(text) + lawText(text);
    return pageFrame(title, body);
}

} // namespace KVO
