#include "gui/navigation/vnnavidefinition.h"

#include "base/log/vnlog.h"
#include "interview/formcatalog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

struct vnNaviDefinition::Tree
{
    QString name;
    unsigned long modeMask = 0;
    QString defaultDialog;
    std::unique_ptr<vnNaviBaseNode> root;
    QSet<QString> paths;  // the dialog paths of its nodes, by pathKey
};

struct vnNaviDefinition::Tool
{
    std::unique_ptr<vnNaviBaseNode> taxpayer;
    std::unique_ptr<vnNaviBaseNode> spouse;  // null: the form is the same for both
};

namespace {

const QString definitionResource = QStringLiteral(":/navigation/navigation.json");

QString pathKey(const QString& dlgPath)
{
    return dlgPath.toUpper();
}

bool isSingleMode(unsigned long mode)
{
    return mode != 0 && (mode & (mode - 1)) == 0;
}

// A mode number: a JSON number or a text in decimal or "0x" hexadecimal.
bool readMode(const QJsonValue& value, unsigned long* mode)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        *mode = static_cast<unsigned long>(number);
        return number > 0 && double(*mode) == number;
    }
    bool ok = false;
    *mode = value.toString().toULong(&ok, 0);
    return ok && *mode != 0;
}

} // namespace

// Reads the JSON into trees, collecting every broken rule.
class vnNaviDefinition::Reader
{
public:
    Reader(const FormCatalog& forms, QStringList* errors) : m_forms(forms), m_errors(errors) {}

    void read(const QJsonObject& document, vnNaviDefinition* definition)
    {
        if (document.contains(QStringLiteral("forms")))
            fail(QStringLiteral("\"forms\" gehört in den Formularkatalog"));
        const QJsonValue trees = document.value(QStringLiteral("trees"));
        if (!trees.isArray() || trees.toArray().isEmpty())
            fail(QStringLiteral("\"trees\" fehlt oder ist leer"));
        for (const QJsonValue& tree : trees.toArray())
            definition->m_trees.push_back(readTree(tree.toObject()));
        definition->m_nodesByPath = m_nodesByPath;
        readTools(document.value(QStringLiteral("tools")).toArray(), definition);
    }

private:
    void fail(const QString& message) { m_errors->append(message); }

    void readTools(const QJsonArray& tools, vnNaviDefinition* definition)
    {
        QSet<unsigned long> ids;
        for (const QJsonValue& value : tools) {
            const QJsonObject object = value.toObject();
            const QString dlgPath = object.value(QStringLiteral("key")).toString();
            unsigned long id = 0;
            const FormDef* form = m_forms.form(dlgPath);
            if (!readMode(object.value(QStringLiteral("id")), &id) || id > 0x7fffffff || ids.contains(id)) {
                fail(QStringLiteral("Werkzeug \"%1\": Id fehlt, ist ungültig oder doppelt").arg(dlgPath));
                continue;
            }
            if (!form || form->dlgPath.contains(QLatin1String("{n}"))) {
                fail(QStringLiteral("Werkzeug %1: Formular \"%2\" fehlt im Formularkatalog").arg(id).arg(dlgPath));
                continue;
            }
            ids.insert(id);
            Tool tool;
            const vnPath record = vnPath::parse(form->recordPath);
            tool.taxpayer = std::make_unique<vnNaviBaseNode>(int(id), dlgPath, form->title, record, form->video);
            if (form->isPerPerson())
                tool.spouse = std::make_unique<vnNaviBaseNode>(
                    int(id), FormCatalog::dialogPathFor(*form, BesitzerFrau, 0), form->title, record, form->video);
            definition->m_tools.push_back(std::move(tool));
        }
    }

    Tree readTree(const QJsonObject& object)
    {
        Tree tree;
        tree.name = object.value(QStringLiteral("name")).toString();
        m_where = QStringLiteral("Baum \"%1\"").arg(tree.name);
        tree.root = std::make_unique<vnNaviBaseNode>(0, QString(), tree.name, vnPath(), 0);
        m_pathsInTree.clear();

        for (const QJsonValue& value : object.value(QStringLiteral("modes")).toArray()) {
            unsigned long mask = 0;
            if (!readMode(value, &mask))
                fail(QStringLiteral("%1: ungültiger Modus %2").arg(m_where, value.toVariant().toString()));
            else if (mask & m_modesSeen)
                fail(QStringLiteral("%1: ein Modus aus 0x%2 hat schon einen Baum").arg(m_where).arg(mask, 0, 16));
            m_modesSeen |= mask;
            tree.modeMask |= mask;
        }
        if (tree.modeMask == 0)
            fail(QStringLiteral("%1: keine Modi").arg(m_where));

        for (const QJsonValue& value : object.value(QStringLiteral("topics")).toArray()) {
            const QJsonObject topic = value.toObject();
            vnNaviBaseNode* node = tree.root->addChild(readNode(topic, topic.value(QStringLiteral("key")).toString()));
            for (const QJsonValue& form : topic.value(QStringLiteral("forms")).toArray()) {
                if (form.isObject())
                    node->addChild(readNode(form.toObject(), form.toObject().value(QStringLiteral("key")).toString()));
                else
                    addForm(node, form.toString());
            }
        }
        if (tree.root->childCount() == 0)
            fail(QStringLiteral("%1: keine Themen").arg(m_where));
        checkEntries(tree.root.get());

        readTakeoverFlags(object.value(QStringLiteral("takeover")).toObject(), tree.root.get());

        tree.defaultDialog = object.value(QStringLiteral("default")).toString();
        if (!m_pathsInTree.contains(pathKey(tree.defaultDialog)))
            fail(QStringLiteral("%1: Standarddialog \"%2\" fehlt im Baum").arg(m_where, tree.defaultDialog));
        tree.paths = m_pathsInTree;
        return tree;
    }

    // "takeover": {"nodelete": [<dialog path>, ...], "notrelevant": [...]}
    void readTakeoverFlags(const QJsonObject& object, vnNaviBaseNode* root)
    {
        for (const char* key : {"nodelete", "notrelevant"}) {
            for (const QJsonValue& value : object.value(QLatin1String(key)).toArray()) {
                vnNaviBaseNode* node = findNode(root, value.toString());
                if (!node)
                    fail(QStringLiteral("%1: \"%2\" aus \"takeover\" fehlt im Baum").arg(m_where, value.toString()));
                else if (qstrcmp(key, "nodelete") == 0)
                    node->setDUeNoDelete(true);
                else
                    node->setDUeNotRelevant(true);
            }
        }
    }

    // A node's "entries" name a form of the same tree.
    void checkEntries(const vnNaviBaseNode* node)
    {
        const QString entries = node->getEntriesDlgPath();
        if (!entries.isEmpty() && (!m_pathsInTree.contains(pathKey(entries)) || !m_forms.form(entries)))
            fail(QStringLiteral("%1, \"%2\": \"entries\" \"%3\" ist kein Formular des Baums")
                     .arg(m_where, node->getDlgPath(), entries));
        for (int i = 0; i < node->childCount(); ++i)
            checkEntries(node->childAt(i));
    }

    static vnNaviBaseNode* findNode(vnNaviBaseNode* node, const QString& dlgPath)
    {
        if (pathKey(node->getDlgPath()) == pathKey(dlgPath))
            return node;
        for (int i = 0; i < node->childCount(); ++i) {
            if (vnNaviBaseNode* found = findNode(node->childAt(i), dlgPath))
                return found;
        }
        return nullptr;
    }

    void addForm(vnNaviBaseNode* topic, const QString& dlgPath)
    {
        const FormDef* form = m_forms.form(dlgPath);
        if (!form || form->dlgPath.contains(QLatin1String("{n}"))) {
            fail(QStringLiteral("%1: Formular \"%2\" fehlt im Formularkatalog").arg(m_where, dlgPath));
            return;
        }
        topic->addChild(makeNode(form->id, dlgPath, form->title, form->recordPath, form->video));
    }

    std::unique_ptr<vnNaviBaseNode> readNode(const QJsonObject& object, const QString& dlgPath)
    {
        auto node = makeNode(object.value(QStringLiteral("id")).toInt(), dlgPath,
                             object.value(QStringLiteral("title")).toString(),
                             object.value(QStringLiteral("datapath")).toString(),
                             object.value(QStringLiteral("video")).toInt());
        node->setType(object.value(QStringLiteral("type")).toInt());
        node->setModusCondition(object.value(QStringLiteral("modecondition")).toString());
        const QJsonValue themeFilter = object.value(QStringLiteral("themefilter"));
        QMap<QString, QString> titles;
        if (themeFilter.isString()) {
            titles.insert(QString(), themeFilter.toString());
        } else if (themeFilter.isObject()) {
            const QJsonObject byMode = themeFilter.toObject();
            for (auto it = byMode.constBegin(); it != byMode.constEnd(); ++it)
                titles.insert(it.key(), it.value().toString());
        } else if (!themeFilter.isUndefined()) {
            fail(QStringLiteral("%1, \"%2\": \"themefilter\" ist weder Text noch Objekt").arg(m_where, dlgPath));
        }
        node->setThemeFilterTitles(titles);
        node->setEntriesDlgPath(object.value(QStringLiteral("entries")).toString());
        return node;
    }

    std::unique_ptr<vnNaviBaseNode> makeNode(int id, const QString& dlgPath, const QString& title, const QString& dataText,
                                             int video)
    {
        const QString node = QStringLiteral("%1, \"%2\"").arg(m_where, dlgPath);
        if (id <= 0)
            fail(QStringLiteral("%1: Id fehlt oder ist nicht positiv").arg(node));
        if (dlgPath.isEmpty())
            fail(QStringLiteral("%1: Dialogpfad fehlt").arg(node));
        if (title.isEmpty())
            fail(QStringLiteral("%1: Titel fehlt").arg(node));
        if (m_pathsInTree.contains(pathKey(dlgPath)))
            fail(QStringLiteral("%1: doppelt im Baum").arg(node));
        m_pathsInTree.insert(pathKey(dlgPath));

        vnPath dataPath;
        if (!dataText.isEmpty()) {
            QString error;
            dataPath = vnPath::parse(dataText, &error);
            if (!dataPath.isValid())
                fail(QStringLiteral("%1: %2").arg(node, error));
        }
        auto result = std::make_unique<vnNaviBaseNode>(id, dlgPath, title, dataPath, video);
        checkSameEverywhere(*result, node);
        return result;
    }

    // One dialog path is one node: the same id and title in every tree.
    void checkSameEverywhere(const vnNaviBaseNode& node, const QString& where)
    {
        const vnNaviBaseNode* earlier = m_nodesByPath.value(pathKey(node.getDlgPath()));
        if (earlier && (earlier->getId() != node.getId() || earlier->getTitle() != node.getTitle()))
            fail(QStringLiteral("%1: Id oder Titel weichen von einem anderen Baum ab").arg(where));
        const QString pathOfId = m_pathById.value(node.getId());
        if (!pathOfId.isEmpty() && pathOfId != pathKey(node.getDlgPath()))
            fail(QStringLiteral("%1: Id %2 gehört schon zu \"%3\"").arg(where).arg(node.getId()).arg(pathOfId));
        if (!earlier)
            m_nodesByPath.insert(pathKey(node.getDlgPath()), &node);
        m_pathById.insert(node.getId(), pathKey(node.getDlgPath()));
    }

    const FormCatalog& m_forms;
    QStringList* m_errors;
    QString m_where;
    unsigned long m_modesSeen = 0;
    QSet<QString> m_pathsInTree;
    QHash<QString, const vnNaviBaseNode*> m_nodesByPath;
    QHash<int, QString> m_pathById;
};

vnNaviDefinition::vnNaviDefinition() = default;
vnNaviDefinition::~vnNaviDefinition() = default;
vnNaviDefinition::vnNaviDefinition(vnNaviDefinition&&) noexcept = default;
vnNaviDefinition& vnNaviDefinition::operator=(vnNaviDefinition&&) noexcept = default;

const vnNaviDefinition& vnNaviDefinition::instance()
{
    static const vnNaviDefinition definition = [] {
        QFile file(definitionResource);
        if (!file.open(QIODevice::ReadOnly)) {
            vn_logError(QStringLiteral("Navigation: %1 fehlt").arg(definitionResource));
            return vnNaviDefinition();
        }
        QStringList errors;
        vnNaviDefinition read = fromJson(file.readAll(), &errors);
        for (const QString& error : errors)
            vn_logError(QStringLiteral("Navigation: %1").arg(error));
        return read;
    }();
    return definition;
}

vnNaviDefinition vnNaviDefinition::fromJson(const QByteArray& json, QStringList* errors)
{
    return fromJson(json, FormCatalog::instance(), errors);
}

vnNaviDefinition vnNaviDefinition::fromJson(const QByteArray& json, const FormCatalog& forms, QStringList* errors)
{
    errors->clear();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    vnNaviDefinition definition;
    if (!document.isObject()) {
        errors->append(QStringLiteral("kein JSON-Objekt: %1 bei Zeichen %2")
                           .arg(parseError.errorString())
                           .arg(parseError.offset));
        return definition;
    }
    Reader(forms, errors).read(document.object(), &definition);
    return errors->isEmpty() ? std::move(definition) : vnNaviDefinition();
}

const vnNaviDefinition::Tree* vnNaviDefinition::treeOf(unsigned long mode) const
{
    if (!isSingleMode(mode))
        return nullptr;
    for (const Tree& tree : m_trees) {
        if (tree.modeMask & mode)
            return &tree;
    }
    return nullptr;
}

const vnNaviBaseNode* vnNaviDefinition::treeForMode(unsigned long mode) const
{
    const Tree* tree = treeOf(mode);
    return tree ? tree->root.get() : nullptr;
}

QString vnNaviDefinition::defaultDialog(unsigned long mode) const
{
    const Tree* tree = treeOf(mode);
    return tree ? tree->defaultDialog : QString();
}

bool vnNaviDefinition::isOutsideMode(unsigned long mode, const QString& dlgPath) const
{
    const Tree* tree = treeOf(mode);
    return tree && findNode(dlgPath) && !tree->paths.contains(pathKey(dlgPath));
}

const vnNaviBaseNode* vnNaviDefinition::findNode(const QString& dlgPath) const
{
    return m_nodesByPath.value(pathKey(dlgPath));
}

const vnNaviBaseNode* vnNaviDefinition::toolNode(int id, int owner) const
{
    for (const Tool& tool : m_tools) {
        if (tool.taxpayer->getId() == id)
            return owner == 2 && tool.spouse ? tool.spouse.get() : tool.taxpayer.get();
    }
    return nullptr;
}

QList<int> vnNaviDefinition::toolIds() const
{
    QList<int> ids;
    for (const Tool& tool : m_tools)
        ids.append(tool.taxpayer->getId());
    return ids;
}

QList<unsigned long> vnNaviDefinition::modeMasks() const
{
    QList<unsigned long> masks;
    for (const Tree& tree : m_trees)
        masks.append(tree.modeMask);
    return masks;
}
