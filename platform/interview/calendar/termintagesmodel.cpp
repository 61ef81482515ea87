#include "interview/calendar/termintagesmodel.h"

#include "interview/calendar/vncalendarhelper.h"

TerminTagesModel::TerminTagesModel(vnCalendarHelper* helper, BesitzerType owner, QObject* parent)
    : QAbstractListModel(parent), m_helper(helper), m_owner(owner)
{
    connect(helper, &vnCalendarHelper::termineChanged, this, &TerminTagesModel::reload);
}

void TerminTagesModel::setDay(const QDate& day)
{
    m_day = day;
    reload();
}

void TerminTagesModel::reload()
{
    beginResetModel();
    m_places.clear();
    m_termine = m_helper->termineAm(m_day, m_owner, &m_places);
    endResetModel();
}

int TerminTagesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_termine.size();
}

QVariant TerminTagesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_termine.size())
        return QVariant();
    const vnTermin& termin = m_termine[index.row()];
    if (role == Qt::DisplayRole) {
        const QString when = termin.time.isValid() ? termin.time.toString(QStringLiteral("HH:mm"))
                                                   : QStringLiteral("ganztägig");
        return QStringLiteral("%1  %2").arg(when, termin.title);
    }
    if (role == Qt::ToolTipRole && !termin.note.isEmpty())
        return termin.note;
    return QVariant();
}
