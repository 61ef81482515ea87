#pragma once

#include <QString>

class CasePassage;
class vnFhoMainWindow;

// The case password after a load: asked unless a question before the load
// passed for this very case; a refused password discards the case (and, with
// the ribbon or the start page, leaves it). Keeps no state.
class CasePasswordCheck
{
public:
    explicit CasePasswordCheck(vnFhoMainWindow& window) : m_window(window) {}

    // 1: the case stays open; 0: the password was refused. The question
    // names the file.
    int check(const CasePassage& passage, const QString& fileName);

private:
    vnFhoMainWindow& m_window;
};
