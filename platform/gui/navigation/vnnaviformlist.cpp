#include "gui/navigation/vnnaviformlist.h"

#include "gui/navigation/vnnavitree.h"

#include <QSignalBlocker>

namespace {

const int pathRole = Qt::UserRole;

} // namespace

vnNaviFormList::vnNaviFormList(const vnNaviNode* topic, QWidget* parent)
    : QListWidget(parent), m_topicPath(topic->getDlgPath())
{
    for (vnNaviNode* form = topic->getFirstChild(); form; form = topic->getNextChild(form)) {
        if (!form->isVisible())
            continue;
        auto* item = new QListWidgetItem(form->getTitle(), this);
        item->setData(pathRole, form->getDlgPath());
        item->setToolTip(form->getTitle());
    }
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit formChosen(item->data(pathRole).toString()); });
}

QString vnNaviFormList::selectedDlgPath() const
{
    const QListWidgetItem* item = currentItem();
    return item ? item->data(pathRole).toString() : m_topicPath;
}

bool vnNaviFormList::selectNode(const QString& dlgPath)
{
    int row = vn_isSameDlgPath(m_topicPath, dlgPath) ? -1 : count();
    for (int i = 0; i < count() && row == count(); ++i) {
        if (vn_isSameDlgPath(item(i)->data(pathRole).toString(), dlgPath))
            row = i;
    }
    if (row == count())
        return false;
    const QSignalBlocker blocker(this);
    setCurrentRow(row);
    return true;
}
