#pragma once

#include <QDialog>

class QPushButton;

namespace KVO {

// The dialog base of the widget kit. It offers a help button that stays
// hidden until it has a text; clicking it asks for the help page named by
// the dialog's window file path (setWindowFilePath).
class Dialog : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog(QWidget* parent = nullptr);

    void setHelpButtonText(const QString& text);

signals:
    void helpClicked(const QString& page);

protected:
    // For the subclass to place in its button row.
    QPushButton* helpButton() const { return m_helpButton; }

private:
    QPushButton* m_helpButton;
};

} // namespace KVO
