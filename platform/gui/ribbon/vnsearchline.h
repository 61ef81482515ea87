#pragma once

#include <QLineEdit>
#include <QWidget>

class QCompleter;
class vnNaviNodeListModel;

// The search line: finds navigation nodes by title (any part of it, without
// regard to case) and opens the dialog of the one chosen.
class vnSearchLine : public QWidget
{
    Q_OBJECT

public:
    vnSearchLine(QWidget* parent, const QString& placeholder, int flags);

    QLineEdit* getEditLine() const { return m_edit; }
    QCompleter* completer() const { return m_completer; }
    // The dialog paths of the nodes whose title contains the text.
    QStringList find(const QString& text) const;
    // Opens the node whose title is the text, else the first that contains
    // it; false when none does.
    bool openMatch(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edit;
    vnNaviNodeListModel* m_model;
    QCompleter* m_completer;
};
