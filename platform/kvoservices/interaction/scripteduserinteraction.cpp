#include "kvoservices/interaction/scripteduserinteraction.h"

#include <QDialog>

namespace KvoServices {

ScriptedUserInteraction::ScriptedUserInteraction()
    : m_previous(UserInteraction::install(this))
{
}

ScriptedUserInteraction::~ScriptedUserInteraction()
{
    UserInteraction::install(m_previous);
}

ScriptedUserInteraction& ScriptedUserInteraction::answer(const UserAnswer& answer)
{
    m_script.append({answer, DialogStep()});
    return *this;
}

ScriptedUserInteraction& ScriptedUserInteraction::answerDialog(const DialogStep& step)
{
    m_script.append({UserAnswer(), step});
    return *this;
}

UserAnswer ScriptedUserInteraction::ask(const UserRequest& request)
{
    TranscriptEntry entry;
    entry.kind = request.kind;
    entry.title = request.title;
    entry.text = request.text;
    entry.buttons = request.choiceLabels();
    entry.filter = request.filter;
    if (!m_script.isEmpty()) {
        const Step step = m_script.takeFirst();
        entry.scripted = true;
        entry.answer = step.answer;
        if (step.dialogStep && request.dialog)
            entry.answer = UserAnswer::choice(step.dialogStep(*request.dialog));
    }
    m_transcript.append(entry);
    return entry.answer;
}

} // namespace KvoServices
