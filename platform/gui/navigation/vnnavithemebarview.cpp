#include "gui/navigation/vnnavithemebarview.h"

#include "gui/navigation/vnnavifiltermodel.h"
#include "gui/navigation/vnnaviformlist.h"

#include <QButtonGroup>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

vnNaviThemeBarView::vnNaviThemeBarView(QWidget* parent, vnNaviNodeFilter filter)
    : vnNaviView(parent, std::move(filter)),
      m_bar(new QWidget(this)),
      m_barLayout(new QVBoxLayout(m_bar)),
      m_buttons(new QButtonGroup(this)),
      m_forms(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("vnNaviThemeBarView"));
    m_bar->setObjectName(QStringLiteral("naviThemeBar"));
    m_barLayout->setContentsMargins(0, 0, 0, 0);
    m_barLayout->setSpacing(1);
    m_buttons->setExclusive(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    layout->addWidget(m_forms, 1);
    connect(m_buttons, &QButtonGroup::idClicked, this, [this](int index) {
        showTopic(index);
        openNode(formList(index)->topicDlgPath());
    });
    rebuild();
}

void vnNaviThemeBarView::topicsChanged()
{
    for (QAbstractButton* button : m_buttons->buttons()) {
        m_buttons->removeButton(button);
        delete button;
    }
    // From the last: taking the shown list away would show the next one,
    // which lays out all its entries only to be taken away in turn.
    while (m_forms->count() > 0) {
        QWidget* last = m_forms->widget(m_forms->count() - 1);
        m_forms->removeWidget(last);
        delete last;
    }
    vnNaviFilterModel* nodes = shownNodes();
    for (int row = 0; row < nodes->rowCount(); ++row) {
        const QModelIndex topic = nodes->index(row, 0);
        auto* button = new QToolButton(m_bar);
        button->setText(topic.data().toString());
        button->setCheckable(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        const int index = m_forms->count();
        m_buttons->addButton(button, index);
        m_barLayout->addWidget(button);
        // Made in its place: a list moved there would be styled anew.
        auto* list = new vnNaviFormList(nodes, topic, m_forms);
        connect(list, &vnNaviFormList::formChosen, this, &vnNaviThemeBarView::openNode);
        m_forms->addWidget(list);
    }
    if (m_forms->count() > 0)
        showTopic(0);
}

vnNaviFormList* vnNaviThemeBarView::formList(int index) const
{
    return static_cast<vnNaviFormList*>(m_forms->widget(index));
}

void vnNaviThemeBarView::showTopic(int index)
{
    m_buttons->button(index)->setChecked(true);
    m_forms->setCurrentIndex(index);
}

QString vnNaviThemeBarView::selectedDlgPath() const
{
    const int index = m_forms->currentIndex();
    return index < 0 ? QString() : formList(index)->selectedDlgPath();
}

bool vnNaviThemeBarView::selectNode(const QString& dlgPath)
{
    for (int index = 0; index < m_forms->count(); ++index) {
        if (formList(index)->selectNode(dlgPath)) {
            showTopic(index);
            return true;
        }
    }
    return false;
}
