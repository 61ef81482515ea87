#include "widgets/dialog/choicedialog.h"

#include <QCommandLinkButton>
#include <QLabel>
#include <QVBoxLayout>

namespace KVO {

ChoiceDialog::ChoiceDialog(QWidget* parent, const QString& title, const QString& text, const QList<Entry>& entries,
                           int focusValue)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("kvoChoiceDialog"));
    setWindowTitle(title);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    if (!text.isEmpty()) {
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::RichText);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    for (const Entry& entry : entries) {
        auto* button = new QCommandLinkButton(entry.title, entry.description, this);
        button->setIcon(entry.icon);
        button->setIconSize(QSize(32, 32));
        layout->addWidget(button);
        const int value = entry.value;
        connect(button, &QCommandLinkButton::clicked, this, [this, value] { choose(value); });
        if (value == focusValue)
            button->setFocus();
    }
}

void ChoiceDialog::choose(int value)
{
    m_value = value;
    m_answered = true;
    accept();
}

} // namespace KVO
