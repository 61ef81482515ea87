#include "gui/ribbon/vnsearchline.h"

#include "gui/application/vncommonapplication.h"
#include "gui/mainwindow/vncommonmainwindow.h"
#include "gui/navigation/vnnavinodelistmodel.h"
#include "gui/style/vnicons.h"

#include <QCompleter>
#include <QHBoxLayout>

vnSearchLine::vnSearchLine(QWidget* parent, const QString& placeholder, int)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_model(new vnNaviNodeListModel(false, this)), m_completer(new QCompleter(m_model, this))
{
    setObjectName(QStringLiteral("vnSearchLine"));
    m_edit->setObjectName(QStringLiteral("searchEdit"));
    m_edit->setPlaceholderText(placeholder);
    m_edit->setClearButtonEnabled(true);
    m_edit->addAction(vn_iconForKey(QStringLiteral("ICON_SUCHEN")), QLineEdit::LeadingPosition);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setFilterMode(Qt::MatchContains);
    m_edit->setCompleter(m_completer);
    connect(m_completer, QOverload<const QString&>::of(&QCompleter::activated), this, &vnSearchLine::openMatch);
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { openMatch(m_edit->text()); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
}

void vnSearchLine::showEvent(QShowEvent* event)
{
    // The mode may have changed since the line was last shown.
    m_model->reload();
    QWidget::showEvent(event);
}

QStringList vnSearchLine::find(const QString& text) const
{
    QStringList paths;
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return paths;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row);
        if (index.data().toString().contains(wanted, Qt::CaseInsensitive))
            paths.append(index.data(vnNaviNodeListModel::DlgPathRole).toString());
    }
    return paths;
}

bool vnSearchLine::openMatch(const QString& text)
{
    m_model->reload();
    QString path;
    for (int row = 0; row < m_model->rowCount() && path.isEmpty(); ++row) {
        const QModelIndex index = m_model->index(row);
        if (index.data().toString().compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            path = index.data(vnNaviNodeListModel::DlgPathRole).toString();
    }
    if (path.isEmpty())
        path = find(text).value(0);
    vnCommonMainWindow* window = vnCommonApplication::commonMainWidget();
    if (path.isEmpty() || !window)
        return false;
    window->openDialog(path);
    return true;
}
