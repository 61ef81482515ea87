#include "gui/dialogs/falleigenschaftenmodel.h"

#include "core/case/casepassword.h"
#include "core/data/datentyp.h"

namespace {

struct KnownProperty
{
    const char* key;
    const char* label;
};

const KnownProperty knownProperties[] = {
    {"FallName", "Dateiname"},
    {"FallSpeicherort", "Speicherort"},
    {"FallPasswortschutz", "Passwortschutz"},
    {"FallUrspruenglicherName", "Ursprünglicher Name"},
    {"FallUrspruenglicherModi", "Ursprünglicher Programmteil"},
};

QString labelOf(const QString& key)
{
    for (const KnownProperty& known : knownProperties) {
        if (key == QLatin1String(known.key))
            return QString::fromUtf8(known.label);
    }
    return key;
}

} // namespace

FallEigenschaftenModel::FallEigenschaftenModel(const QMap<QString, DatenTyp>& properties, QObject* parent)
    : QAbstractTableModel(parent)
{
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        if (!isHidden(it.key()))
            m_rows.append({labelOf(it.key()), it.value().toQString()});
    }
}

bool FallEigenschaftenModel::isHidden(const QString& key)
{
    return key == CasePassword::kDigestProperty || key == QLatin1String("TempPasswort")
           || key == QLatin1String("PasswortAbgefragt");
}

int FallEigenschaftenModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int FallEigenschaftenModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant FallEigenschaftenModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    const QPair<QString, QString>& row = m_rows.at(index.row());
    return index.column() == 0 ? row.first : row.second;
}

QVariant FallEigenschaftenModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    return section == 0 ? QStringLiteral("Eigenschaft") : QStringLiteral("Wert");
}
