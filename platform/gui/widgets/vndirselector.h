#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// A file (or folder) chooser in a line: the chosen path and a button that opens the
// file dialog (through the user-interaction seam) with the selector's
// filter in its start folder. pathChanged reports a choice and a path the
// user typed.
class vnDirSelector : public QWidget
{
    Q_OBJECT

public:
    explicit vnDirSelector(const QString& caption, QWidget* parent = nullptr);

    QString path() const;
    void setPath(const QString& path);
    QString filter() const { return m_filter; }
    void setFilter(const QString& filter) { m_filter = filter; }
    QString defaultDir() const { return m_defaultDir; }
    void setDefaultDir(const QString& folder) { m_defaultDir = folder; }
    // The button chooses a folder instead of a file.
    void setChoosesFolder(bool folder) { m_choosesFolder = folder; }

public slots:
    // The file dialog; a cancelled dialog keeps the path.
    void browse();

signals:
    void pathChanged(const QString& path);

private:
    QString m_caption;
    QString m_filter;
    QString m_defaultDir;
    bool m_choosesFolder = false;
    QLineEdit* m_edit;
    QPushButton* m_button;
};
