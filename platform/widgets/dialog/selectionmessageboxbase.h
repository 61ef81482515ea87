#pragma once

#include "widgets/dialog/dialogbutton.h"
#include "widgets/dialog/kvodialog.h"

#include <QPixmap>

class QCheckBox;
class QLabel;

namespace KVO {

// The choice box of the widget kit: a question with large answer buttons.
// From top to bottom it shows the text, the third text, the answer buttons
// (which the subclass adds to buttonsContainer(), one below the other), the
// trailing text, a check box (hidden until asked for) and the action bar with
// the help button and the box's own button. The title is the window title.
//
// The own button is the button type given (KVO::DialogButton: 0 none, else
// the button of that flag, e.g. 1 OK, 2 Cancel); like closing the box it
// ends it without an answer. Links in the texts are not followed here: they
// are reported with linkActivated.
class SelectionMessageBoxBase : public Dialog
{
    Q_OBJECT

public:
    // One answer as shown: icon, title, description and note.
    struct ButtonBase
    {
        ButtonBase() = default;
        ButtonBase(const QPixmap& icon, const QString& title, const QString& description,
                   const QString& note = QString())
            : icon(icon), title(title), description(description), note(note)
        {
        }

        QPixmap icon;
        QString title;
        QString description;
        QString note;
    };

    SelectionMessageBoxBase(QWidget* parent, const QString& title, const QString& text, const QString& thirdText,
                            DialogButton::ButtonType buttonType, const QString& trailingText);

    QWidget* buttonsContainer() const { return m_buttonsContainer; }
    QString text() const;

    void setCheckBoxVisible(bool visible);
    void setCheckBoxChecked(bool checked);
    void setCheckBoxText(const QString& text);
    bool checkBoxIsChecked() const;

    // Runs the box modally and answers the position of the answer that was
    // clicked; -1 when the box was closed otherwise.
    int runModal();
    // The position of the answer clicked in the current run; -1 while none.
    int answerPosition() const { return m_answerPosition; }
    // Starts a run: no answer yet, result code Rejected.
    void startRun();

signals:
    void linkActivated(const QString& link);

protected:
    // The answer at the position was clicked: records it and accepts the box.
    void acceptAnswer(int position);

private:
    QLabel* addTextLabel(QWidget* content, const QString& text, const char* name);

    QLabel* m_text;
    QWidget* m_buttonsContainer;
    QCheckBox* m_checkBox;
    int m_answerPosition = -1;
};

} // namespace KVO
