#pragma once

#include "kvoservices/interaction/userinteraction.h"

#include <QList>
#include <functional>

namespace KvoServices {

// What was asked and what came back, in order.
struct TranscriptEntry
{
    AskKind kind = AskKind::Message;
    QString title;
    QString text;
    QStringList buttons;
    // File dialogs: the name filter offered.
    QString filter;
    UserAnswer answer;
    // False when the script had run out and the question went unanswered.
    bool scripted = false;
};

// Answers from a script instead of showing dialogs, and records every
// question. While it lives it is the interaction in use. When the script has
// run out a question is recorded and answered with "no answer", so a test
// never blocks. A dialog is never shown: its scripted step may fill it in and
// gives its result code.
class ScriptedUserInteraction : public UserInteraction
{
public:
    using DialogStep = std::function<int(QDialog&)>;

    ScriptedUserInteraction();
    ~ScriptedUserInteraction() override;
    ScriptedUserInteraction(const ScriptedUserInteraction&) = delete;
    ScriptedUserInteraction& operator=(const ScriptedUserInteraction&) = delete;

    ScriptedUserInteraction& answer(const UserAnswer& answer);
    ScriptedUserInteraction& answerChoice(int value) { return answer(UserAnswer::choice(value)); }
    ScriptedUserInteraction& answerText(const QString& text) { return answer(UserAnswer::withText(text)); }
    ScriptedUserInteraction& answerFiles(const QStringList& files) { return answer(UserAnswer::withFiles(files)); }
    ScriptedUserInteraction& answerNothing() { return answer(UserAnswer::none()); }
    ScriptedUserInteraction& answerDialog(const DialogStep& step);

    UserAnswer ask(const UserRequest& request) override;

    const QList<TranscriptEntry>& transcript() const { return m_transcript; }
    TranscriptEntry last() const { return m_transcript.value(m_transcript.size() - 1); }
    int pendingAnswers() const { return m_script.size(); }
    void clearTranscript() { m_transcript.clear(); }

private:
    struct Step
    {
        UserAnswer answer;
        DialogStep dialogStep;
    };

    QList<Step> m_script;
    QList<TranscriptEntry> m_transcript;
    UserInteraction* m_previous;
};

} // namespace KvoServices
