#pragma once

#include "gui/dialogs/zwindialog.h"

// The page of a navigation node whose input dialog has no builder: it shows
// the node's title and dialog path.
class vnPlainFormPage : public zWinDialog
{
    Q_OBJECT

public:
    vnPlainFormPage(const QString& dlgPath, const QString& title, QWidget* parent = nullptr);

    QString title() const { return m_title; }

private:
    QString m_title;
};
