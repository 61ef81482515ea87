#include "gui/dialogs/vnplainformpage.h"

#include <QLabel>
#include <QVBoxLayout>

vnPlainFormPage::vnPlainFormPage(const QString& dlgPath, const QString& title, QWidget* parent)
    : zWinDialog(dlgPath, 0, parent), m_title(title)
{
    setObjectName(QStringLiteral("vnPlainFormPage"));
    auto* heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("formTitle"));
    heading->setTextFormat(Qt::PlainText);
    heading->setText(title);
    auto* path = new QLabel(this);
    path->setObjectName(QStringLiteral("formPath"));
    path->setTextFormat(Qt::PlainText);
    path->setText(dlgPath);
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(heading);
    layout->addWidget(path);
    layout->addStretch();
}
