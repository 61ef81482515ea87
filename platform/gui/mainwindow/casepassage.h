#pragma once

#include <optional>

// The leave of one command to end or replace the open case. Only a case
// gate hands one out, and every function that ends or replaces the case
// takes one, so that no way out of a case goes around the gate. The user's
// answer lives in the passage: it holds for the command that asked and for
// nothing after it.
class CasePassage
{
public:
    enum class Answer {
        NothingToSave, // nothing unsaved, nothing asked
        Saved,         // the user chose "Speichern" and the case was saved (leaving
                       // the planning mode: the tried data stay in the case)
        NotSaved       // the user gave the unsaved changes up
    };

    Answer answer() const { return m_answer; }
    // The user answered the save question (or the confirmation) for it.
    bool answered() const { return m_answer != Answer::NothingToSave; }

private:
    friend class CaseGate;
    explicit CasePassage(Answer answer) : m_answer(answer) {}

    Answer m_answer;
};

// Where passages come from: none when the user stays with the case.
class CaseGate
{
public:
    virtual ~CaseGate() = default;

protected:
    static CasePassage passage(CasePassage::Answer answer) { return CasePassage(answer); }
};

// The gate of a window without a save question: a case is let go only when
// no case is open or nothing of it is unsaved.
class UnchangedCaseGate : public CaseGate
{
public:
    std::optional<CasePassage> pass(bool caseOpen) const;
};
