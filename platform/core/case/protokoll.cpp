#include "core/case/protokoll.h"

#include "base/log/vnlog.h"
#include "core/case/casefileformat.h"
#include "core/case/steuer.h"
#include "core/text/checkedreader.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>

namespace {

const QString kKeeper = QStringLiteral("Protokoll");

} // namespace

Protokoll_::Protokoll_(Steuer* steuer) : m_steuer(steuer)
{
    const CaseRecordRows rows = steuer->recordTables().take(CaseRecordTables::kProtocol, [](const CaseRecordRow& row) {
        QJsonParseError error;
        const QJsonDocument document = KvoPlatformApi::CheckedReader::readJson(row.content, CaseFileFormat::kMaxTextBytes, &error);
        if (error.error == QJsonParseError::NoError && document.isObject())
            return true;
        vn_logWarning(QStringLiteral("Protokolleintrag %1 der Falldatei nicht lesbar, bleibt unverändert").arg(row.id));
        return false;
    });
    for (const CaseRecordRow& row : rows) {
        const QJsonObject object = KvoPlatformApi::CheckedReader::readJson(row.content, CaseFileFormat::kMaxTextBytes).object();
        ProtokollNode node;
        node.action = row.kind;
        node.data = quint32(object.value(QStringLiteral("data")).toDouble());
        node.text = object.value(QStringLiteral("text")).toString();
        node.time = QDateTime::fromString(row.created, Qt::ISODate);
        node.id = row.id;
        node.session = object.value(QStringLiteral("session")).toInt();
        node.number = object.value(QStringLiteral("number")).toInt();
        node.idWo = object.value(QStringLiteral("idWo")).toInt();
        m_session = std::max(m_session, node.session + 1);
        m_entries.prepend(node);
    }
}

QString ProtokollNode::ActionStr(int action)
{
    switch (action) {
    case Protokoll_::NeuerFall: return QStringLiteral("NeuerFall");
    case Protokoll_::DatenGeaendert: return QStringLiteral("DatenGeaendert");
    case Protokoll_::Themenfilter: return QStringLiteral("Themenfilter");
    default: return QString::number(action);
    }
}

void Protokoll_::Add(int action, quint32 data, const QString& text, int idWo)
{
    ProtokollNode node;
    node.action = action;
    node.data = data;
    node.text = text;
    node.time = QDateTime::currentDateTime();
    node.id = m_steuer->newRecordId(CaseRecordTables::kProtocol);
    node.session = m_session;
    node.number = ++m_sessionEntries;
    node.idWo = idWo;
    m_entries.prepend(node);
    while (m_entries.size() > kMaxEntries)
        m_entries.removeLast();
    m_steuer->SetSichernNoetig();
}

void Protokoll_::exportProto(QTextStream& stream) const
{
    const auto counter = [](int value) { return value > 0 ? QString::number(value) : QString(); };
    for (const ProtokollNode& node : m_entries) {
        QString text = node.text;
        text.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
        stream << node.time.toString(Qt::ISODate) << ';' << counter(node.session) << ';' << counter(node.number) << ';'
               << ProtokollNode::ActionStr(node.action) << ';' << node.data << ';' << node.idWo << ';' << text << '\n';
    }
}

void Protokoll_::ClearAll()
{
    if (m_entries.isEmpty())
        return;
    m_entries.clear();
    m_steuer->SetSichernNoetig();
}

QString Protokoll_::lastChangedDialog() const
{
    const auto found = std::find_if(m_entries.cbegin(), m_entries.cend(), [](const ProtokollNode& node) {
        return node.action == DatenGeaendert && !node.text.isEmpty();
    });
    return found == m_entries.cend() ? QString() : found->text;
}

bool Protokoll_::isThemefilterCalled(quint32 data, ProtokollNode* found) const
{
    for (const ProtokollNode& node : m_entries) {
        if (node.action == Themenfilter && node.data == data) {
            if (found)
                *found = node;
            return true;
        }
    }
    return false;
}

bool Protokoll_::isAfterDue() const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [](const ProtokollNode& node) { return node.action == DatenuebernahmeFertig; });
}

bool Protokoll_::writeRecords(CaseRecordTables* tables) const
{
    // Oldest first, so that the ids follow the order the entries were made.
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        const ProtokollNode& node = *it;
        QJsonObject content{{QStringLiteral("data"), double(node.data)}, {QStringLiteral("text"), node.text}};
        // Entries of older files stay without them.
        if (node.session > 0) {
            content.insert(QStringLiteral("session"), node.session);
            content.insert(QStringLiteral("number"), node.number);
            content.insert(QStringLiteral("idWo"), node.idWo);
        }
        tables->append(CaseRecordTables::kProtocol,
                       {node.id, 0, node.action, node.time.toString(Qt::ISODate),
                        QJsonDocument(content).toJson(QJsonDocument::Compact)});
    }
    return true;
}

Protokoll_* Steuer::Protokoll()
{
    if (auto* keeper = static_cast<Protokoll_*>(recordKeeper(kKeeper)))
        return keeper;
    return static_cast<Protokoll_*>(addRecordKeeper(kKeeper, std::make_unique<Protokoll_>(this)));
}

Protokoll_* ProjektIndex::GetProtokoll() const
{
    Steuer* steuer = GetSteuerPtr(*this);
    return steuer ? steuer->Protokoll() : nullptr;
}
