#include "gui/wizard/filechoicerow.h"

#include "kvoservices/interaction/userinteraction.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

FileChoiceRow::FileChoiceRow(const QString& caption, const QString& filter, QWidget* parent, const QString& buttonText)
    : QWidget(parent), m_edit(new QLineEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_edit->setObjectName(QStringLiteral("datei"));
    auto* choose = new QPushButton(buttonText, this);
    choose->setObjectName(QStringLiteral("durchsuchen"));
    layout->addWidget(m_edit, 1);
    layout->addWidget(choose);
    connect(choose, &QPushButton::clicked, this, [this, caption, filter] {
        const QString file = KvoServices::askFiles(KvoServices::AskKind::OpenFile, this, caption, m_edit->text(), filter).value(0);
        if (file.isEmpty())
            return;
        m_edit->setText(file);
        emit chosen(file);
    });
}

QString FileChoiceRow::path() const
{
    return m_edit->text().trimmed();
}
