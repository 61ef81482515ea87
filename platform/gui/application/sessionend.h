#pragma once

#include "kvoservices/interaction/userinteraction.h"

#include <QObject>

#include <functional>

class QSocketNotifier;

// The end of the session without a session manager: SIGTERM (a logout, a
// shutdown). While a watch lives the signal is caught; its handler only
// writes a byte into a pipe, and the watch runs its end in the event loop
// that reads it. Once the watch is gone SIGTERM does again what it did
// before (by default, end the process).
class SessionEndWatch : public QObject
{
public:
    explicit SessionEndWatch(std::function<void()> end, QObject* parent = nullptr);
    ~SessionEndWatch() override;

private:
    std::function<void()> m_end;
    QSocketNotifier* m_notifier = nullptr;
};

// Answers what the program asks while the session ends, as no one there
// can: a question that offers to give something up ("Nicht speichern",
// "Eingabe verwerfen") is answered so, anything else is left unanswered, as
// a box closed; each answer is logged. Nothing is saved or written for it.
class UnattendedUser : public KvoServices::UserInteraction
{
public:
    KvoServices::UserAnswer ask(const KvoServices::UserRequest& request) override;
};
