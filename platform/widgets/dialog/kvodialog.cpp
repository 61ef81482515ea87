#include "widgets/dialog/kvodialog.h"

#include <QPushButton>

namespace KVO {

Dialog::Dialog(QWidget* parent)
    : QDialog(parent), m_helpButton(new QPushButton(this))
{
    m_helpButton->setObjectName(QStringLiteral("kvoDialogHelpButton"));
    m_helpButton->setAutoDefault(false);
    m_helpButton->hide();
    connect(m_helpButton, &QPushButton::clicked, this, [this] { emit helpClicked(windowFilePath()); });
}

void Dialog::setHelpButtonText(const QString& text)
{
    m_helpButton->setText(text);
    m_helpButton->setVisible(!text.isEmpty());
}

} // namespace KVO
