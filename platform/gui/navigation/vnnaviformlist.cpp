#include "gui/navigation/vnnaviformlist.h"

#include "gui/navigation/vnnavifiltermodel.h"
#include "gui/navigation/vnnavimodel.h"
#include "gui/navigation/vnnavitree.h"

#include <QSignalBlocker>

namespace {

QString dlgPathOf(const QModelIndex& index)
{
    return index.data(vnNaviModel::DlgPathRole).toString();
}

} // namespace

vnNaviFormList::vnNaviFormList(vnNaviFilterModel* nodes, const QModelIndex& topic, QWidget* parent)
    : QListView(parent), m_topicPath(dlgPathOf(topic))
{
    setModel(nodes);
    setRootIndex(topic);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) { emit formChosen(dlgPathOf(index)); });
}

QString vnNaviFormList::selectedDlgPath() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? dlgPathOf(current) : m_topicPath;
}

bool vnNaviFormList::selectNode(const QString& dlgPath)
{
    QModelIndex form;
    if (!vn_isSameDlgPath(m_topicPath, dlgPath)) {
        for (int row = 0; row < model()->rowCount(rootIndex()) && !form.isValid(); ++row) {
            const QModelIndex candidate = model()->index(row, 0, rootIndex());
            if (vn_isSameDlgPath(dlgPathOf(candidate), dlgPath))
                form = candidate;
        }
        if (!form.isValid())
            return false;
    }
    const QSignalBlocker blocker(this);
    setCurrentIndex(form);
    return true;
}
