#include "gui/dialogs/vnplainformpage.h"

#include "base/log/vnlog.h"
#include "core/case/steuer.h"
#include "core/commands/wmcommand.h"
#include "core/macro/macrotext.h"
#include "core/options/optionnames.h"
#include "core/options/vnoptionsglobal.h"
#include "core/project/project.h"
#include "gui/application/vncommonapplication.h"
#include "gui/factory/vnmainwidgetfactory.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/navigation/vnnavibasenode.h"
#include "gui/navigation/vnnavidefinition.h"
#include "gui/navigation/vnnavitree.h"
#include "gui/style/vnstyle.h"
#include "gui/viewer/casefollower.h"
#include "interview/formcatalog.h"
#include "ztools/zapp/zapph/vncommandid.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

// What each topic covers; read once.
const QJsonObject& topicTexts()
{
    static const QJsonObject texts = [] {
        QFile file(QStringLiteral(":/pages/themen.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            vn_logWarning(QStringLiteral("Themenseiten: %1 fehlt").arg(file.fileName()));
            return QJsonObject();
        }
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return texts;
}

QJsonObject topicOf(const QString& dlgPath)
{
    const QJsonObject& texts = topicTexts();
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (vn_isSameDlgPath(it.key(), dlgPath))
            return it.value().toObject();
    }
    return QJsonObject();
}

// The topic's paragraphs in the current mode: its own for the mode where it
// has them, else the common ones.
QJsonArray paragraphsOf(const QJsonObject& topic)
{
    const QJsonObject byMode = topic.value(QStringLiteral("textOfMode")).toObject();
    for (auto it = byMode.begin(); it != byMode.end(); ++it) {
        bool ok = false;
        const unsigned long mode = it.key().toULong(&ok, 0);
        if (ok && KVO::Project::isModiActive(mode))
            return it.value().toArray();
    }
    return topic.value(QStringLiteral("text")).toArray();
}

// The node as the case's tree shows it; true without a tree.
bool isShown(const vnNaviBaseNode& node)
{
    const vnNaviTreeBase_* tree = vn_getNaviTree();
    const vnNaviNode* shown = tree ? tree->getNode(node.getDlgPath()) : nullptr;
    return !tree || !shown || shown->isVisible();
}

// The record a node edits: its catalogue form's, else its own data path.
QString recordOf(const vnNaviBaseNode& node)
{
    const FormBinding binding = FormCatalog::instance().bind(node.getDlgPath());
    return binding.isValid() ? binding.recordPath : node.getDatapath().toString();
}

// The node or one below it passes the test.
bool anyInTree(const vnNaviBaseNode& node, const std::function<bool(const vnNaviBaseNode&)>& test)
{
    if (test(node))
        return true;
    for (int index = 0; index < node.childCount(); ++index) {
        if (anyInTree(*node.childAt(index), test))
            return true;
    }
    return false;
}

bool holdsEntries(const vnNaviBaseNode& node)
{
    Steuer* steuer = GetSteuerPtr(ProjektIndex::activeIndex());
    return anyInTree(node, [steuer](const vnNaviBaseNode& inTree) {
        const QString record = recordOf(inTree);
        const DatenBase* data = steuer && !record.isEmpty() ? steuer->GetDB(record) : nullptr;
        return data && !data->isAllEmpty();
    });
}

// A form with a record, or a node with such forms below it.
bool takesEntries(const vnNaviBaseNode& node)
{
    return anyInTree(node, [](const vnNaviBaseNode& inTree) { return !recordOf(inTree).isEmpty(); });
}

// A form's state in a list of links; empty for a page without entries.
QString stateOfForm(const vnNaviBaseNode& node)
{
    if (!takesEntries(node))
        return QString();
    return holdsEntries(node) ? QStringLiteral("ausgefüllt") : QStringLiteral("noch leer");
}

bool isEditableForm(const vnNaviBaseNode& node)
{
    const FormBinding binding = FormCatalog::instance().bind(node.getDlgPath());
    return binding.isValid() && !binding.recordPath.isEmpty() && !binding.form->isReadOnly();
}

// The shown nodes of the mode's navigation in the tree's order.
QList<const vnNaviBaseNode*> shownInOrder()
{
    QList<const vnNaviBaseNode*> nodes;
    const std::function<void(const vnNaviBaseNode&)> walk = [&](const vnNaviBaseNode& parent) {
        for (int index = 0; index < parent.childCount(); ++index) {
            const vnNaviBaseNode* child = parent.childAt(index);
            if (!isShown(*child))
                continue;
            nodes.append(child);
            walk(*child);
        }
    };
    if (const vnNaviBaseNode* root = vnNaviBaseNode::getTree())
        walk(*root);
    return nodes;
}

// The node of a dialog path in the current mode's tree, so that a topic lists
// the forms this mode offers (a topic of several modes lists other forms in
// each); the definition's node where the mode has no tree.
const vnNaviBaseNode* nodeInMode(const QString& dlgPath)
{
    const vnNaviBaseNode* root = vnNaviBaseNode::getTree();
    if (!root)
        return vnNaviDefinition::instance().findNode(dlgPath);
    const std::function<const vnNaviBaseNode*(const vnNaviBaseNode&)> find = [&](const vnNaviBaseNode& parent) {
        for (int index = 0; index < parent.childCount(); ++index) {
            const vnNaviBaseNode* child = parent.childAt(index);
            if (vn_isSameDlgPath(child->getDlgPath(), dlgPath))
                return child;
            if (const vnNaviBaseNode* below = find(*child))
                return below;
        }
        return static_cast<const vnNaviBaseNode*>(nullptr);
    };
    return find(*root);
}

// "Weiter": the next page of the navigation; from an overview the first
// form that takes entries.
QString nextPage(const QString& dlgPath, bool overview)
{
    const QList<const vnNaviBaseNode*> nodes = shownInOrder();
    int at = -1;
    for (int index = 0; index < nodes.size() && at < 0; ++index) {
        if (vn_isSameDlgPath(nodes.at(index)->getDlgPath(), dlgPath))
            at = index;
    }
    if (at < 0)
        return QString();
    for (int index = at + 1; index < nodes.size(); ++index) {
        if (!overview || isEditableForm(*nodes.at(index)))
            return nodes.at(index)->getDlgPath();
    }
    return QString();
}

QString stateOfTopic(const vnNaviBaseNode& topic)
{
    int forms = 0;
    int filled = 0;
    for (int index = 0; index < topic.childCount(); ++index) {
        const vnNaviBaseNode& child = *topic.childAt(index);
        if (!isShown(child) || !takesEntries(child))
            continue;
        ++forms;
        filled += holdsEntries(child) ? 1 : 0;
    }
    if (forms == 0)
        return QString();
    if (filled == 0)
        return QStringLiteral("noch keine Eingaben");
    return forms == 1 ? QStringLiteral("enthält Eingaben")
                      : QStringLiteral("%1 von %2 Formularen mit Eingaben").arg(filled).arg(forms);
}

void postToMainWindow(unsigned id)
{
    if (vnCommonMainWindow* window = vnCommonApplication::commonMainWidget())
        PostQtWmCommand(*window, id);
}

QLabel* paragraph(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setObjectName(QStringLiteral("topicText"));
    return label;
}

} // namespace

vnPlainFormPage::vnPlainFormPage(const QString& dlgPath, const QString& title, QWidget* parent)
    : zWinDialog(dlgPath, 0, parent), m_title(title)
{
    setObjectName(QStringLiteral("vnPlainFormPage"));
    setWindowTitle(title);
    // A long page (the overview of every topic) scrolls.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("formScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("formPage"));
    scroll->setWidget(page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto* layout = new QVBoxLayout(page);
    m_layout = layout;
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(10);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("formTitle"));
    heading->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);

    const QJsonObject topic = topicOf(dlgPath);
    for (const QJsonValue& text : paragraphsOf(topic)) {
        // The overview greets with the mode's own title.
        m_texts.append(paragraph(vn_replaceMacroText(text.toString()), this));
        layout->addWidget(m_texts.last());
    }

    const vnNaviBaseNode* node = nodeInMode(dlgPath);
    const bool overview = topic.value(QStringLiteral("overview")).toBool();
    if (overview) {
        QList<const vnNaviBaseNode*> topics;
        const vnNaviBaseNode* root = vnNaviBaseNode::getTree();
        for (int index = 0; root && index < root->childCount(); ++index) {
            const vnNaviBaseNode* child = root->childAt(index);
            if (isShown(*child) && !vn_isSameDlgPath(child->getDlgPath(), dlgPath)
                && !dlgPath.startsWith(child->getDlgPath(), Qt::CaseInsensitive))
                topics.append(child);
        }
        addLinks(QStringLiteral("Die Themen Ihres Steuerfalls"), topics, &stateOfTopic);
    } else if (node && node->childCount() > 0) {
        QList<const vnNaviBaseNode*> forms;
        for (int index = 0; index < node->childCount(); ++index) {
            if (isShown(*node->childAt(index)))
                forms.append(node->childAt(index));
        }
        addLinks(QStringLiteral("Formulare zu diesem Thema"), forms, &stateOfForm);
    } else if (const vnNaviBaseNode* entries =
                   node ? vnNaviDefinition::instance().findNode(node->getEntriesDlgPath()) : nullptr) {
        addLinks(QStringLiteral("Ihre Angaben zu diesem Thema machen Sie im Formular"), {entries}, &stateOfForm);
    } else if (topic.isEmpty()) {
        m_texts.append(paragraph(QStringLiteral("Diese Seite enthält keine Eingaben."), this));
        layout->addWidget(m_texts.last());
    }

    auto* actions = new QHBoxLayout();
    if (topic.value(QStringLiteral("check")).toBool()) {
        auto* check = new QPushButton(QStringLiteral("Prüfung der Eingaben starten"), this);
        check->setObjectName(QStringLiteral("topicCheck"));
        connect(check, &QPushButton::clicked, this, []() { postToMainWindow(CommandId::InputCheck); });
        actions->addWidget(check);
    }
    if (topic.value(QStringLiteral("guide")).toBool()) {
        const bool on = vnOptionsGlobal::getBoolOption(OptionKey::Lotse);
        auto* guide = new QPushButton(on ? QStringLiteral("Steuer-Lotse ausschalten") : QStringLiteral("Steuer-Lotse einschalten"), this);
        guide->setObjectName(QStringLiteral("topicGuide"));
        connect(guide, &QPushButton::clicked, this, []() { postToMainWindow(CommandId::ToggleGuide); });
        actions->addWidget(guide);
    }
    actions->addStretch();
    m_next = nextPage(dlgPath, overview);
    if (!m_next.isEmpty()) {
        auto* next = new QPushButton(QStringLiteral("Weiter"), this);
        next->setObjectName(QStringLiteral("topicNext"));
        next->setDefault(true);
        connect(next, &QPushButton::clicked, this, [this]() { openLink(m_next); });
        actions->addWidget(next);
    }
    layout->addLayout(actions);
    layout->addStretch();
    const auto renderAll = [this]() {
        for (const LinkTable& table : qAsConst(m_linkTables))
            renderLinks(table);
    };
    connect(vnStyleNotifier::instance(), &vnStyleNotifier::styleChanged, this, renderAll);
    // An import, a takeover, undo or redo while the page is shown: its
    // states say what the case holds now.
    (new CaseFollower(this, renderAll))->built();
}

void vnPlainFormPage::addLinks(const QString& heading, const QList<const vnNaviBaseNode*>& nodes, StateOf stateOf)
{
    if (nodes.isEmpty())
        return;
    auto* title = new QLabel(heading, this);
    title->setObjectName(QStringLiteral("topicHeading"));
    title->setTextFormat(Qt::PlainText);
    m_layout->addWidget(title);
    LinkTable table{new QLabel(this), {}, stateOf};
    for (const vnNaviBaseNode* node : nodes) {
        const QString dlgPath = node->getDlgPath();
        const vnNaviBaseNode* defined = vnNaviDefinition::instance().findNode(dlgPath);
        const FormBinding binding = FormCatalog::instance().bind(dlgPath);
        const QString name = defined ? defined->getTitle() : binding.isValid() ? binding.form->title : dlgPath;
        table.rows.append({static_cast<int>(m_links.size()), name, node});
        m_links.append(dlgPath);
    }
    QLabel* list = table.label;
    renderLinks(table);
    m_linkTables.append(table);
    list->setObjectName(QStringLiteral("topicLinks"));
    list->setTextFormat(Qt::RichText);
    list->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // A link is the number of a path of the page, never a path itself.
    connect(list, &QLabel::linkActivated, this, [this](const QString& link) {
        bool ok = false;
        const int index = link.toInt(&ok);
        if (ok && index >= 0 && index < m_links.size())
            openLink(m_links.at(index));
    });
    m_texts.append(list);
    m_layout->addWidget(list);
}

void vnPlainFormPage::renderLinks(const LinkTable& table) const
{
    const QString noteColour = vn_getColor(QStringLiteral("COLOR_NOTE_TEXT")).name();
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\">");
    for (const LinkRow& row : table.rows) {
        html += QStringLiteral("<tr><td><a href=\"%1\">%2</a></td><td style=\"color:%3; padding-left:16px\">%4</td></tr>")
                    .arg(row.link)
                    .arg(row.name.toHtmlEscaped(), noteColour, table.stateOf(*row.node).toHtmlEscaped());
    }
    table.label->setText(html + QStringLiteral("</table>"));
}

void vnPlainFormPage::openLink(const QString& dlgPath)
{
    vnMainWidgetFactory* factory = vnMainWidgetFactory::getMainWidgetFactory();
    if (!factory)
        return;
    // Later: the page that holds the link is replaced.
    QTimer::singleShot(0, factory, [factory, dlgPath]() { factory->openDialogByDlgPath(dlgPath); });
}

QString vnPlainFormPage::shownText() const
{
    QStringList lines{m_title};
    for (const QLabel* label : m_texts) {
        QString text = label->text();
        if (label->textFormat() == Qt::RichText)
            text.replace(QStringLiteral("</td>"), QStringLiteral(" "))
                .replace(QStringLiteral("</tr>"), QStringLiteral("\n"))
                .remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        lines.append(text.trimmed());
    }
    return lines.join(QLatin1Char('\n'));
}
