#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// The file of a wizard's page: a line for its name (object name "datei")
// and a button ("durchsuchen", "Durchsuchen …" unless the page names it
// otherwise) that asks for it through the user-interaction seam and puts
// the answer into the line.
class FileChoiceRow : public QWidget
{
    Q_OBJECT

public:
    FileChoiceRow(const QString& caption, const QString& filter, QWidget* parent,
                  const QString& buttonText = QStringLiteral("Durchsuchen …"));

    QLineEdit* edit() const { return m_edit; }
    // The name in the line, trimmed.
    QString path() const;

signals:
    // The user chose a file with the button.
    void chosen(const QString& path);

private:
    QLineEdit* m_edit;
};
