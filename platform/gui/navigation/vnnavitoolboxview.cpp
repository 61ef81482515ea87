#include "gui/navigation/vnnavitoolboxview.h"

#include "gui/navigation/vnnavifiltermodel.h"
#include "gui/navigation/vnnaviformlist.h"

#include <QSignalBlocker>
#include <QToolBox>
#include <QVBoxLayout>

vnNaviToolBoxView::vnNaviToolBoxView(QWidget* parent, vnNaviNodeFilter filter)
    : vnNaviView(parent, std::move(filter)), m_toolBox(new QToolBox(this))
{
    setObjectName(QStringLiteral("vnNaviToolBoxView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_toolBox);
    connect(m_toolBox, &QToolBox::currentChanged, this, [this](int index) {
        if (!m_filling && index >= 0)
            openNode(page(index)->topicDlgPath());
    });
    rebuild();
}

void vnNaviToolBoxView::topicsChanged()
{
    m_filling = true;
    // From the last: taking the shown list away would show the next one.
    while (m_toolBox->count() > 0) {
        QWidget* last = m_toolBox->widget(m_toolBox->count() - 1);
        m_toolBox->removeItem(m_toolBox->count() - 1);
        delete last;
    }
    vnNaviFilterModel* nodes = shownNodes();
    for (int row = 0; row < nodes->rowCount(); ++row) {
        const QModelIndex topic = nodes->index(row, 0);
        auto* list = new vnNaviFormList(nodes, topic);
        connect(list, &vnNaviFormList::formChosen, this, &vnNaviToolBoxView::openNode);
        m_toolBox->addItem(list, topic.data().toString());
    }
    m_filling = false;
}

vnNaviFormList* vnNaviToolBoxView::page(int index) const
{
    return static_cast<vnNaviFormList*>(m_toolBox->widget(index));
}

QString vnNaviToolBoxView::selectedDlgPath() const
{
    const int index = m_toolBox->currentIndex();
    return index < 0 ? QString() : page(index)->selectedDlgPath();
}

bool vnNaviToolBoxView::selectNode(const QString& dlgPath)
{
    for (int index = 0; index < m_toolBox->count(); ++index) {
        if (page(index)->selectNode(dlgPath)) {
            const QSignalBlocker blocker(m_toolBox);
            m_toolBox->setCurrentIndex(index);
            return true;
        }
    }
    return false;
}
