#pragma once

// The choice boxes: questions with several answers, each a large button with
// an icon, a title, a description and a note. The asking function declares
// its answers as an enum of its own (or plain ints, or only the buttons'
// positions with void), builds a list of answer buttons, runs the box and
// reads which answer was clicked:
//
//   enum class Choices { Speichern, Spaeter };
//   const std::optional<Choices> answer = KvoServices::runSelectionMessage(
//       this, "Jetzt $TR(speichern)?", text,
//       {{Choices::Speichern, icon, "Jetzt speichern", description},
//        {Choices::Spaeter, icon, "Später", QString()}},
//       KVO::DialogButton::Cancel, QString());
//
// The answer: an optional enum (empty when no answer was clicked), or an int
// for int and void (-1 when none; for void the position, counted from 0).

#include "kvoservices/cursor/nowaitcursor.h"
#include "kvoservices/dialog/darkenwidgetraii.h"
#include "kvoservices/progress/kvoprogressbar.h"
#include "widgets/dialog/selectionmessageboxbase.h"
#include "widgets/overview/overviewbutton.h"
#include "ztools/kvoservices/gui/services/dialog/selectionmessage/selectionmessagedetails.h"

#include <QFrame>
#include <QVBoxLayout>
#include <QVector>
#include <QtGlobal>
#include <optional>
#include <type_traits>

namespace KVO {

// The result of a choice box by answer type.
template <class E>
struct SelectionAnswer
{
    using Value = E;
    using Result = std::optional<E>;
    static Result none() { return std::nullopt; }
};

template <>
struct SelectionAnswer<int>
{
    using Value = int;
    using Result = int;
    static Result none() { return -1; }
};

// void: the answer is the position of the button.
template <>
struct SelectionAnswer<void>
{
    using Value = int;
    using Result = int;
    static Result none() { return -1; }
};

// One answer: what is shown and the answer's value.
template <class E>
struct SelectionMessageButton : SelectionMessageBoxBase::ButtonBase
{
    SelectionMessageButton(E value, const QPixmap& icon, const QString& title, const QString& description,
                           const QString& note = QString())
        : ButtonBase(icon, title, description, note), value(value)
    {
    }

    E value;
};

template <>
struct SelectionMessageButton<void> : SelectionMessageBoxBase::ButtonBase
{
    SelectionMessageButton(const QPixmap& icon, const QString& title, const QString& description,
                           const QString& note = QString())
        : ButtonBase(icon, title, description, note)
    {
    }
};

// The choice box over the widget kit's base: one answer button per entry, in
// list order, the first with the keyboard focus.
template <class E>
class SelectionMessageBox : public SelectionMessageBoxBase
{
public:
    using Button = SelectionMessageButton<E>;
    using Value = typename SelectionAnswer<E>::Value;
    using Result = typename SelectionAnswer<E>::Result;

    SelectionMessageBox(QWidget* parent, const QString& title, const QString& text, const QString& thirdText,
                        const QVector<Button>& answers, DialogButton::ButtonType buttonType,
                        const QString& trailingText)
        : SelectionMessageBoxBase(parent, title, text, thirdText, buttonType, trailingText),
          m_result(SelectionAnswer<E>::none()), m_answers(answers)
    {
        OverviewButton* first = nullptr;
        for (int position = 0; position < m_answers.size(); ++position) {
            const Button& answer = m_answers.at(position);
            auto* frame = new QFrame(buttonsContainer());
            frame->setObjectName(QStringLiteral("buttonContainer"));
            auto* frameLayout = new QVBoxLayout(frame);
            frameLayout->setContentsMargins(0, 0, 0, 0);
            frameLayout->setSpacing(0);
            auto* button = new OverviewButton(frame);
            button->setIcon(answer.icon);
            button->setTitle(answer.title);
            button->setDescription(answer.description);
            button->setNote(answer.note);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            if (!first)
                first = button;
            const Value value = valueAt(position);
            QObject::connect(button, &QAbstractButton::clicked, this, [this, value, position] {
                m_result = value;
                acceptAnswer(position);
            });
            frameLayout->addWidget(button);
            buttonsContainer()->layout()->addWidget(frame);
            m_answerWidgets.append(button);
        }
        if (first)
            first->setFocus();
    }

    ~SelectionMessageBox() override = default;

    // Runs the box; the result starts again from no answer on every run.
    int exec() override
    {
        m_result = SelectionAnswer<E>::none();
        const QVector<ButtonBase> shown(m_answers.cbegin(), m_answers.cend());
        return KvoServices::SelectionMessageDetails::run(*this, shown, m_answerWidgets);
    }

    Result selectedValue() const { return m_result; }

    // Gives the keyboard focus to the first answer of that value.
    void focusChoice(Value value)
    {
        for (int position = 0; position < m_answers.size(); ++position) {
            if (valueAt(position) == value) {
                m_answerWidgets.at(position)->setFocus();
                return;
            }
        }
    }

private:
    Value valueAt(int position) const
    {
        if constexpr (std::is_void_v<E>)
            return position;
        else
            return m_answers.at(position).value;
    }

    Result m_result;
    QVector<Button> m_answers;
    // The buttons belong to their frames; these only point to them.
    QVector<OverviewButton*> m_answerWidgets;
};

} // namespace KVO

namespace KvoServices {

// The choice box as the program asks it: texts with their macros expanded
// (the trailing text is passed on as it is), parented to the dialog parent
// when no parent is given, window-modal, help and links handled. While it
// runs, the main window is darkened, the wait cursor and a running progress
// bar are suspended. In a developer test mode and in a terminal application
// it shows nothing and gives no answer; exec() then returns 1.
template <class E>
class SelectionMessage : public KVO::SelectionMessageBox<E>
{
public:
    using Button = typename KVO::SelectionMessageBox<E>::Button;

    SelectionMessage(QWidget* parent, const QString& title, const QString& text, const QString& thirdText,
                     const QVector<Button>& answers, KVO::DialogButton::ButtonType buttonType,
                     const QString& trailingText)
        : KVO::SelectionMessageBox<E>(SelectionMessageDetails::dialogParent(parent),
                                      SelectionMessageDetails::replaceMacro(title),
                                      SelectionMessageDetails::replaceMacro(text),
                                      SelectionMessageDetails::replaceMacro(thirdText), expanded(answers),
                                      buttonType, trailingText)
    {
        this->setWindowModality(Qt::WindowModal);
        QObject::connect(this, &KVO::Dialog::helpClicked, this, &SelectionMessage::openHelp);
        QObject::connect(this, &KVO::SelectionMessageBoxBase::linkActivated, this, &SelectionMessage::openLink);
    }

    SelectionMessage(QWidget* parent, const QString& title, const QString& text, const QVector<Button>& answers,
                     KVO::DialogButton::ButtonType buttonType, const QString& trailingText)
        : SelectionMessage(parent, title, text, QString(), answers, buttonType, trailingText)
    {
    }

    ~SelectionMessage() override = default;

    int exec() override
    {
        if (SelectionMessageDetails::showsNothing()) {
            if (SelectionMessageDetails::isTerminalApplication())
                qWarning("message box in terminal application");
            return QDialog::Accepted;
        }
        const DarkenWidgetRAII darken;
        const NoWaitCursor noWaitCursor;
        const bool progressPaused = KvoProgressBar::pauseProgressBar();
        const int code = KVO::SelectionMessageBox<E>::exec();
        if (progressPaused)
            KvoProgressBar::resumeProgressBar();
        return code;
    }

private:
    static QVector<Button> expanded(const QVector<Button>& answers)
    {
        QVector<Button> result;
        result.reserve(answers.size());
        for (Button answer : answers) {
            static_cast<KVO::SelectionMessageBoxBase::ButtonBase&>(answer) =
                SelectionMessageDetails::replaceMacros(answer);
            result.append(answer);
        }
        return result;
    }

    void openHelp(const QString& page) { SelectionMessageDetails::openHelp(page); }
    void openLink(const QString& link) { SelectionMessageDetails::openLink(link); }
};

// Builds the box, runs it and returns the answer (see selectedValue).
template <class E>
typename KVO::SelectionAnswer<E>::Result
runSelectionMessage(QWidget* parent, const QString& title, const QString& text, const QString& thirdText,
                    const QVector<KVO::SelectionMessageButton<E>>& answers, KVO::DialogButton::ButtonType buttonType,
                    const QString& trailingText)
{
    SelectionMessage<E> box(parent, title, text, thirdText, answers, buttonType, trailingText);
    box.exec();
    return box.selectedValue();
}

template <class E>
typename KVO::SelectionAnswer<E>::Result
runSelectionMessage(QWidget* parent, const QString& title, const QString& text,
                    const QVector<KVO::SelectionMessageButton<E>>& answers, KVO::DialogButton::ButtonType buttonType,
                    const QString& trailingText)
{
    return runSelectionMessage(parent, title, text, QString(), answers, buttonType, trailingText);
}

} // namespace KvoServices
