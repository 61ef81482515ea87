#include "widgets/dialog/selectionmessageboxbase.h"

#include "widgets/buttons/kvobutton.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace KVO {

SelectionMessageBoxBase::SelectionMessageBoxBase(QWidget* parent, const QString& title, const QString& text,
                                                 const QString& thirdText, DialogButton::ButtonType buttonType,
                                                 const QString& trailingText)
    : Dialog(parent), m_buttonsContainer(new QWidget(this)), m_checkBox(new QCheckBox(this))
{
    setObjectName(QStringLiteral("kvoSelectionMessageBox"));
    setWindowTitle(title);

    auto* content = new QWidget(this);
    content->setMinimumWidth(420);
    auto* layout = new QVBoxLayout(content);
    layout->setSpacing(12);
    m_text = addTextLabel(content, text, "kvoSelectionMessageText");
    layout->addWidget(m_text);
    layout->addWidget(addTextLabel(content, thirdText, "kvoSelectionMessageThirdText"));

    m_buttonsContainer->setParent(content);
    m_buttonsContainer->setObjectName(QStringLiteral("kvoSelectionMessageButtons"));
    auto* answers = new QVBoxLayout(m_buttonsContainer);
    answers->setContentsMargins(0, 0, 0, 0);
    answers->setSpacing(6);
    layout->addWidget(m_buttonsContainer);

    layout->addWidget(addTextLabel(content, trailingText, "kvoSelectionMessageTrailingText"));
    m_checkBox->setParent(content);
    m_checkBox->setObjectName(QStringLiteral("kvoSelectionMessageCheckBox"));
    m_checkBox->hide();
    layout->addWidget(m_checkBox);
    setContent(content);

    // The own button ends the box without an answer, whichever button it is.
    if (buttonType != DialogButton::NoButton) {
        auto* row = new QWidget(this);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addStretch(1);
        auto* own = new Button(DialogButton::label(buttonType), row);
        own->setObjectName(QStringLiteral("kvoSelectionMessageOwnButton"));
        own->setAutoDefault(false);
        connect(own, &QPushButton::clicked, this, &QDialog::reject);
        rowLayout->addWidget(own);
        setExtraWidget(row);
    }
}

QLabel* SelectionMessageBoxBase::addTextLabel(QWidget* content, const QString& text, const char* name)
{
    auto* label = new QLabel(text, content);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::AutoText);
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setVisible(!text.isEmpty());
    connect(label, &QLabel::linkActivated, this, &SelectionMessageBoxBase::linkActivated);
    return label;
}

QString SelectionMessageBoxBase::text() const
{
    return m_text->text();
}

void SelectionMessageBoxBase::setCheckBoxVisible(bool visible)
{
    m_checkBox->setVisible(visible);
}

void SelectionMessageBoxBase::setCheckBoxChecked(bool checked)
{
    m_checkBox->setChecked(checked);
}

void SelectionMessageBoxBase::setCheckBoxText(const QString& text)
{
    m_checkBox->setText(text);
}

bool SelectionMessageBoxBase::checkBoxIsChecked() const
{
    return m_checkBox->isChecked();
}

void SelectionMessageBoxBase::startRun()
{
    m_answerPosition = -1;
    setResult(QDialog::Rejected);
}

int SelectionMessageBoxBase::runModal()
{
    startRun();
    QDialog::exec();
    return m_answerPosition;
}

void SelectionMessageBoxBase::acceptAnswer(int position)
{
    m_answerPosition = position;
    accept();
}

} // namespace KVO
