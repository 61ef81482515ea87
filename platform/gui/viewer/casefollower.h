#pragma once

#include "core/case/caserevision.h"

#include <QObject>

#include <functional>

class QWidget;

// Keeps a view of the active case's figures up to date: rebuild runs when the
// view is shown while what it shows is behind the case, and when the case
// moves while it is shown (CaseRevision). The view calls built() when it has
// shown the case as it is now (also when it built by itself).
class CaseFollower : public QObject
{
    Q_OBJECT

public:
    CaseFollower(QWidget* view, std::function<void()> rebuild);

    void built() { m_built.mark(); }
    bool isBehind() const { return m_built.isBehind(); }
    // Rebuilds the view when it is shown and behind.
    void follow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_view;
    std::function<void()> m_rebuild;
    BuiltRevision m_built;
};
