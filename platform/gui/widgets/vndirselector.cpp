#include "gui/widgets/vndirselector.h"

#include "gui/dialogs/vnfiledialog.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

vnDirSelector::vnDirSelector(const QString& caption, QWidget* parent)
    : QWidget(parent), m_caption(caption), m_edit(new QLineEdit(this)), m_button(new QPushButton(caption, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    m_edit->setObjectName(QStringLiteral("vnDirSelectorPath"));
    connect(m_button, &QPushButton::clicked, this, &vnDirSelector::browse);
    connect(m_edit, &QLineEdit::textEdited, this, &vnDirSelector::pathChanged);
}

QString vnDirSelector::path() const
{
    return m_edit->text();
}

void vnDirSelector::setPath(const QString& path)
{
    if (path == m_edit->text())
        return;
    m_edit->setText(path);
    emit pathChanged(path);
}

void vnDirSelector::browse()
{
    const QString start = path().isEmpty() ? m_defaultDir : path();
    const QString chosen = m_choosesFolder ? vnFileDialog::getExistingDirectory(this, m_caption, start)
                                           : vnFileDialog::getOpenFileName(this, m_caption, start, m_filter);
    if (!chosen.isEmpty())
        setPath(QDir::toNativeSeparators(chosen));
}
