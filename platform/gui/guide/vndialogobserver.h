#pragma once

#include <QString>

// Where the interview goes back to and which sub-dialog it opens first; the
// guide empties both when it starts somewhere new. One for the program.
class vnDialogObserver
{
public:
    static vnDialogObserver* getDialogObserver();

    QString backToDialogPath() const { return m_backTo; }
    void setBackToDialogPath(const QString& path) { m_backTo = path; }
    QString firstSubDialogPath() const { return m_firstSub; }
    void setFirstSubDialogPath(const QString& path) { m_firstSub = path; }

private:
    QString m_backTo;
    QString m_firstSub;
};
