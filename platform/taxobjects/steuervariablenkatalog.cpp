#include "taxobjects/steuervariablenkatalog.h"

#include "base/log/vnlog.h"
#include "taxobjects/steuervariable.h"

#include <QFile>

namespace {

bool knownType(int typ)
{
    return typ == SteuerVariable::Betrag || typ == SteuerVariable::Zahl || typ == SteuerVariable::Datum
           || typ == SteuerVariable::Text || typ == SteuerVariable::LangText;
}

QString forPerson(QString text, int person)
{
    return text.replace(QLatin1String("{p}"), QString::number(person))
        .replace(QLatin1String("{P}"), person == 1 ? QStringLiteral("F") : QStringLiteral("M"));
}

} // namespace

const SteuerVariablenKatalog& SteuerVariablenKatalog::instance()
{
    static const SteuerVariablenKatalog catalogue = [] {
        QFile file(QStringLiteral(":/taxvars/steuervariablen.tsv"));
        if (!file.open(QIODevice::ReadOnly)) {
            vn_logError(QStringLiteral("Steuervariablen: Katalog %1 nicht lesbar").arg(file.fileName()));
            return SteuerVariablenKatalog();
        }
        QStringList errors;
        SteuerVariablenKatalog read = SteuerVariablenKatalog::read(file.readAll(), &errors);
        for (const QString& error : errors)
            vn_logError(QStringLiteral("Steuervariablen: %1").arg(error));
        return read;
    }();
    return catalogue;
}

SteuerVariablenKatalog SteuerVariablenKatalog::read(const QByteArray& text, QStringList* errors)
{
    SteuerVariablenKatalog catalogue;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto error = [&](const QString& what) { errors->append(QStringLiteral("%1: %2").arg(i + 1).arg(what)); };
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 5) {
            error(QStringLiteral("fünf Felder erwartet, %1 gefunden").arg(fields.size()));
            continue;
        }
        bool ok = false;
        const int typ = fields.at(1).toInt(&ok);
        if (!ok || !knownType(typ)) {
            error(QStringLiteral("unbekannter Typ %1").arg(fields.at(1)));
            continue;
        }
        const bool perPerson = fields.at(0).contains(QLatin1String("{p}"));
        for (int person : perPerson ? QVector<int>{0, 1} : QVector<int>{-1}) {
            SteuerVariablenDef def;
            def.name = forPerson(fields.at(0), person);
            def.typ = typ;
            def.source = forPerson(fields.at(2), person);
            def.meaning = fields.at(3);
            if (fields.at(4) != QLatin1String("-"))
                def.inputs = forPerson(fields.at(4), person).split(QLatin1Char(','), Qt::SkipEmptyParts);
            def.person = person;
            if (def.name.isEmpty() || def.source.isEmpty()) {
                error(QStringLiteral("Name oder Quelle fehlt"));
                break;
            }
            if (catalogue.m_index.contains(def.name)) {
                error(QStringLiteral("%1 doppelt").arg(def.name));
                break;
            }
            catalogue.m_index.insert(def.name, catalogue.m_rows.size());
            catalogue.m_rows.append(def);
        }
    }
    return catalogue;
}

const SteuerVariablenDef* SteuerVariablenKatalog::find(const QString& name) const
{
    const auto it = m_index.constFind(normalized(name));
    return it == m_index.constEnd() ? nullptr : &m_rows.at(*it);
}

QString SteuerVariablenKatalog::normalized(const QString& name)
{
    return QString(name).replace(QLatin1Char('\\'), QLatin1Char('.'));
}
