#include "gui/menu/vncommanddefinition.h"

#include "base/log/vnlog.h"
#include "core/options/vnoptionsglobal.h"
#include "core/params/hortelparameter.h"
#include "core/params/testmode.h"
#include "core/project/project.h"
#include "interview/formcatalogreader.h"

#include <QFile>
#include <QRegularExpression>

namespace {

struct Statement
{
    QString keyword;
    QStringList words;               // positional tokens after the keyword
    QHash<QString, QString> attributes;
    int line = 0;
};

bool parseMask(const QString& text, unsigned long* mask)
{
    bool ok = false;
    *mask = text.toULong(&ok, 0);
    return ok && *mask != 0;
}

} // namespace

class vnCommandDefinition::Reader
{
public:
    Reader(vnCommandDefinition* definition, QStringList* errors) : m_def(definition), m_errors(errors) {}

    void read(const QByteArray& text)
    {
        const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            Statement statement;
            statement.line = i + 1;
            QStringList tokens;
            if (!FormCatalogReader::tokenize(lines.at(i), &tokens)) {
                error(statement.line, QStringLiteral("Anführungszeichen nicht geschlossen"));
                continue;
            }
            if (tokens.isEmpty())
                continue;
            statement.keyword = tokens.takeFirst();
            for (const QString& token : tokens) {
                const int equals = token.indexOf(QLatin1Char('='));
                // Titles and texts are the positional tokens; they come first.
                if (equals > 0 && statement.words.size() >= positionalCount(statement.keyword))
                    statement.attributes.insert(token.left(equals), token.mid(equals + 1));
                else
                    statement.words.append(token);
            }
            handle(statement);
        }
        if (!m_stack.isEmpty())
            error(lines.size(), QStringLiteral("Block ohne \"end\""));
        for (const Reference& reference : m_references) {
            const vnCommandDef* command = m_def->command(reference.key);
            if (!command)
                error(reference.line, QStringLiteral("Befehl \"%1\" ist nicht definiert").arg(reference.key));
            else if (command->internal)
                error(reference.line, QStringLiteral("Befehl \"%1\" ist intern").arg(reference.key));
        }
    }

private:
    enum Block { MenuBlock, SubmenuBlock, ToolbarBlock, TabBlock, GroupBlock };
    struct Reference
    {
        QString key;
        int line;
    };

    static int positionalCount(const QString& keyword)
    {
        if (keyword == QLatin1String("command"))
            return 2;
        if (keyword == QLatin1String("item") || keyword == QLatin1String("menu") || keyword == QLatin1String("submenu")
            || keyword == QLatin1String("toolbar") || keyword == QLatin1String("tab")
            || keyword == QLatin1String("group"))
            return 1;
        return 0;
    }

    void error(int line, const QString& text) { m_errors->append(QStringLiteral("%1: %2").arg(line).arg(text)); }

    bool readFilter(const Statement& statement, vnCommandFilter* filter, const QStringList& extraWords = {})
    {
        filter->developer = statement.words.contains(QStringLiteral("developer"));
        filter->clientManagement = statement.words.contains(QStringLiteral("clientmanagement"));
        for (int i = positionalCount(statement.keyword); i < statement.words.size(); ++i) {
            const QString& word = statement.words.at(i);
            if (word != QLatin1String("developer") && word != QLatin1String("clientmanagement")
                && !extraWords.contains(word)) {
                error(statement.line, QStringLiteral("unbekanntes Wort \"%1\"").arg(word));
                return false;
            }
        }
        for (auto it = statement.attributes.cbegin(); it != statement.attributes.cend(); ++it) {
            if (it.key() == QLatin1String("modes")) {
                if (!parseMask(it.value(), &filter->modes)) {
                    error(statement.line, QStringLiteral("Modusmaske \"%1\" ungültig").arg(it.value()));
                    return false;
                }
            } else if (it.key() == QLatin1String("editions")) {
                filter->editions = it.value().split(QLatin1Char(','), Qt::SkipEmptyParts);
            } else if (it.key() == QLatin1String("component")) {
                filter->component = it.value();
            }
        }
        return true;
    }

    bool onlyAttributes(const Statement& statement, const QStringList& known)
    {
        for (auto it = statement.attributes.cbegin(); it != statement.attributes.cend(); ++it) {
            if (!known.contains(it.key())) {
                error(statement.line, QStringLiteral("unbekanntes Attribut \"%1\"").arg(it.key()));
                return false;
            }
        }
        return true;
    }

    QList<vnMenuItemDef>* currentItems()
    {
        if (m_stack.isEmpty())
            return nullptr;
        switch (m_stack.last()) {
        case MenuBlock:
            return &m_def->m_menus.last().items;
        case SubmenuBlock:
            return &m_submenus.last()->items;
        case ToolbarBlock:
            return &m_def->m_toolbars.last().items;
        default:
            return nullptr;
        }
    }

    void handle(const Statement& s)
    {
        static const QStringList filterAttributes{QStringLiteral("modes"), QStringLiteral("editions"),
                                                  QStringLiteral("component")};
        const int expected = positionalCount(s.keyword);
        if (s.words.size() < expected) {
            error(s.line, QStringLiteral("\"%1\" braucht %2 Angabe(n)").arg(s.keyword).arg(expected));
            return;
        }
        if (s.keyword == QLatin1String("command")) {
            if (!m_stack.isEmpty()) {
                error(s.line, QStringLiteral("\"command\" nur außerhalb von Blöcken"));
                return;
            }
            readCommand(s);
        } else if (s.keyword == QLatin1String("menu") || s.keyword == QLatin1String("toolbar")
                   || s.keyword == QLatin1String("tab")) {
            if (!m_stack.isEmpty()) {
                error(s.line, QStringLiteral("\"%1\" nur außerhalb von Blöcken").arg(s.keyword));
                return;
            }
            vnCommandFilter filter;
            if (!onlyAttributes(s, filterAttributes) || !readFilter(s, &filter))
                return;
            if (s.keyword == QLatin1String("menu")) {
                m_def->m_menus.append({s.words.first(), filter, {}});
                m_stack.append(MenuBlock);
            } else if (s.keyword == QLatin1String("toolbar")) {
                m_def->m_toolbars.append({s.words.first(), filter, {}});
                m_stack.append(ToolbarBlock);
            } else {
                m_def->m_tabs.append({s.words.first(), filter, {}});
                m_stack.append(TabBlock);
            }
        } else if (s.keyword == QLatin1String("submenu")) {
            QList<vnMenuItemDef>* items = currentItems();
            if (!items || m_stack.last() == ToolbarBlock) {
                error(s.line, QStringLiteral("\"submenu\" nur in einem Menü"));
                return;
            }
            vnMenuItemDef submenu;
            submenu.kind = vnMenuItemDef::Submenu;
            submenu.title = s.words.first();
            if (!onlyAttributes(s, filterAttributes) || !readFilter(s, &submenu.filter))
                return;
            items->append(submenu);
            m_submenus.append(&items->last());
            m_stack.append(SubmenuBlock);
        } else if (s.keyword == QLatin1String("group")) {
            if (m_stack.isEmpty() || m_stack.last() != TabBlock) {
                error(s.line, QStringLiteral("\"group\" nur in einem Tab"));
                return;
            }
            vnRibbonGroupDef group;
            group.title = s.words.first();
            if (!onlyAttributes(s, filterAttributes) || !readFilter(s, &group.filter))
                return;
            m_def->m_tabs.last().groups.append(group);
            m_stack.append(GroupBlock);
        } else if (s.keyword == QLatin1String("item") || s.keyword == QLatin1String("separator")) {
            const bool item = s.keyword == QLatin1String("item");
            if (!onlyAttributes(s, {}) || s.words.size() != expected) {
                error(s.line, QStringLiteral("\"%1\" mit zu vielen Angaben").arg(s.keyword));
                return;
            }
            if (!m_stack.isEmpty() && m_stack.last() == GroupBlock && item) {
                m_def->m_tabs.last().groups.last().items.append(s.words.first());
            } else if (QList<vnMenuItemDef>* items = currentItems()) {
                vnMenuItemDef entry;
                entry.kind = item ? vnMenuItemDef::Item : vnMenuItemDef::Separator;
                if (item)
                    entry.key = s.words.first();
                items->append(entry);
            } else {
                error(s.line, QStringLiteral("\"%1\" außerhalb eines Menüs, einer Leiste oder Gruppe").arg(s.keyword));
                return;
            }
            if (item)
                m_references.append({s.words.first(), s.line});
        } else if (s.keyword == QLatin1String("end")) {
            if (m_stack.isEmpty()) {
                error(s.line, QStringLiteral("\"end\" ohne Block"));
                return;
            }
            if (m_stack.takeLast() == SubmenuBlock)
                m_submenus.removeLast();
        } else {
            error(s.line, QStringLiteral("unbekannte Anweisung \"%1\"").arg(s.keyword));
        }
    }

    void readCommand(const Statement& s)
    {
        static const QRegularExpression keyPattern(QStringLiteral("^[A-Za-z0-9_.-]+$"));
        static const QRegularExpression slotPattern(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)(?::(.*))?$"));
        vnCommandDef command;
        command.key = s.words.at(0);
        command.text = s.words.at(1);
        command.line = s.line;
        if (!keyPattern.match(command.key).hasMatch()) {
            error(s.line, QStringLiteral("Schlüssel \"%1\" ungültig").arg(command.key));
            return;
        }
        if (m_def->m_byKey.contains(command.key)) {
            error(s.line, QStringLiteral("Befehl \"%1\" doppelt").arg(command.key));
            return;
        }
        if (!onlyAttributes(s, {QStringLiteral("id"), QStringLiteral("slot"), QStringLiteral("list"), QStringLiteral("icon"),
                                QStringLiteral("shortcut"), QStringLiteral("tip"), QStringLiteral("modes"),
                                QStringLiteral("state"), QStringLiteral("off"),
                                QStringLiteral("editions"), QStringLiteral("component")}))
            return;
        vnCommandFilter filter;
        if (!readFilter(s, &filter, {QStringLiteral("checkable"), QStringLiteral("internal"), QStringLiteral("popup"),
                                     QStringLiteral("endscase"), QStringLiteral("discardscase")}))
            return;
        if (s.words.contains(QStringLiteral("endscase")) && s.words.contains(QStringLiteral("discardscase"))) {
            error(s.line, QStringLiteral("\"endscase\" und \"discardscase\" schließen einander aus"));
            return;
        }
        command.endsCase = s.words.contains(QStringLiteral("discardscase")) ? vnCommandDef::DiscardsCase
                           : s.words.contains(QStringLiteral("endscase")) ? vnCommandDef::EndsCase
                                                                           : vnCommandDef::KeepsCase;
        command.modes = filter.modes;
        command.editions = filter.editions;
        command.component = filter.component;
        command.developer = filter.developer;
        command.clientManagement = filter.clientManagement;
        command.checkable = s.words.contains(QStringLiteral("checkable"));
        command.internal = s.words.contains(QStringLiteral("internal"));
        const bool popup = s.words.contains(QStringLiteral("popup"));
        command.icon = s.attributes.value(QStringLiteral("icon"));
        command.shortcut = s.attributes.value(QStringLiteral("shortcut"));
        command.tip = s.attributes.value(QStringLiteral("tip"));
        command.stateOption = s.attributes.value(QStringLiteral("state"));
        if (s.attributes.contains(QStringLiteral("off"))) {
            bool ok = false;
            const uint off = s.attributes.value(QStringLiteral("off")).toUInt(&ok, 0);
            if (!ok || off == 0 || off > 0xFFFF || !command.checkable) {
                error(s.line, QStringLiteral("\"off\" braucht eine Befehlsnummer und \"checkable\""));
                return;
            }
            command.offId = static_cast<unsigned short>(off);
        }
        int kinds = 0;
        if (s.attributes.contains(QStringLiteral("id"))) {
            bool ok = false;
            const uint id = s.attributes.value(QStringLiteral("id")).toUInt(&ok, 0);
            if (!ok || id == 0 || id > 0xFFFF) {
                error(s.line, QStringLiteral("Befehlsnummer \"%1\" ungültig").arg(s.attributes.value(QStringLiteral("id"))));
                return;
            }
            command.id = static_cast<unsigned short>(id);
            command.kind = popup ? vnCommandDef::Popup : vnCommandDef::Command;
            ++kinds;
        }
        if (s.attributes.contains(QStringLiteral("slot"))) {
            const QRegularExpressionMatch match = slotPattern.match(s.attributes.value(QStringLiteral("slot")));
            if (!match.hasMatch()) {
                error(s.line, QStringLiteral("Slot \"%1\" ungültig").arg(s.attributes.value(QStringLiteral("slot"))));
                return;
            }
            command.kind = vnCommandDef::Slot;
            command.slot = match.captured(1);
            if (match.lastCapturedIndex() >= 2)
                command.argument = match.captured(2);
            ++kinds;
        }
        if (s.attributes.contains(QStringLiteral("list"))) {
            command.kind = vnCommandDef::List;
            command.list = s.attributes.value(QStringLiteral("list"));
            ++kinds;
        }
        if (kinds != 1 || (popup && command.kind != vnCommandDef::Popup)) {
            error(s.line, QStringLiteral("Befehl \"%1\" braucht genau eines von id, slot und list").arg(command.key));
            return;
        }
        m_def->m_byKey.insert(command.key, m_def->m_commands.size());
        m_def->m_commands.append(command);
    }

    vnCommandDefinition* m_def;
    QStringList* m_errors;
    QList<Block> m_stack;
    QList<vnMenuItemDef*> m_submenus;
    QList<Reference> m_references;
};

const vnCommandDefinition& vnCommandDefinition::instance()
{
    static const vnCommandDefinition definition = [] {
        QFile file(QStringLiteral(":/menus/commands.def"));
        QStringList errors;
        vnCommandDefinition read;
        if (file.open(QIODevice::ReadOnly))
            read = vnCommandDefinition::read(file.readAll(), &errors);
        else
            errors.append(QStringLiteral("0: Definition fehlt in den Ressourcen"));
        for (const QString& error : errors)
            vn_logError(QStringLiteral("commands.def:%1").arg(error));
        return read;
    }();
    return definition;
}

vnCommandDefinition vnCommandDefinition::read(const QByteArray& text, QStringList* errors)
{
    vnCommandDefinition definition;
    const int before = errors->size();
    Reader(&definition, errors).read(text);
    if (errors->size() != before)
        return vnCommandDefinition();
    return definition;
}

const vnCommandDef* vnCommandDefinition::command(const QString& key) const
{
    const auto it = m_byKey.constFind(key);
    return it == m_byKey.cend() ? nullptr : &m_commands.at(*it);
}

const vnCommandDef* vnCommandDefinition::commandOfId(unsigned short id) const
{
    for (const vnCommandDef& command : m_commands) {
        if (command.id == id && command.kind == vnCommandDef::Command)
            return &command;
    }
    return nullptr;
}

bool vnCommandDefinition::applies(const vnCommandFilter& filter)
{
    if (filter.developer && !vn_isAnyTest())
        return false;
    const bool clientManagement = filter.clientManagement && HortelParameter::inMVMode();
    if (filter.modes != vnCommandDef::AllModes && !KVO::Project::isModiActive(filter.modes) && !clientManagement)
        return false;
    if (!filter.component.isEmpty() && !vnOptionsGlobal::isComponent(filter.component))
        return false;
    return filter.editions.isEmpty()
           || std::any_of(filter.editions.cbegin(), filter.editions.cend(),
                          [](const QString& pattern) { return vnOptionsGlobal::isProg(pattern); });
}

bool vnCommandDefinition::applies(const vnCommandDef& command)
{
    return applies(vnCommandFilter{command.modes, command.editions, command.component, command.developer,
                                   command.clientManagement});
}
