#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>

namespace KVO {

// A question with large answer buttons, each with an icon, a title and a
// description. Closing the dialog gives no answer.
class ChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    struct Entry
    {
        int value = -1;
        QString title;
        QString description;
        QIcon icon;
    };

    ChoiceDialog(QWidget* parent, const QString& title, const QString& text, const QList<Entry>& entries,
                 int focusValue = -1);

    bool hasAnswer() const { return m_answered; }
    // The value of the chosen entry; -1 without an answer.
    int chosenValue() const { return m_answered ? m_value : -1; }

private:
    void choose(int value);

    int m_value = -1;
    bool m_answered = false;
};

} // namespace KVO
