#pragma once

#include <QComboBox>
#include <QList>
#include <QPixmap>

namespace KVO {

// The combo box of the widget kit. Its size sets the height; the style
// sheet reads it from the property "comboBoxSize":
//   0 Small   24 pixels   "small"
//   1 Normal  30 pixels   "normal"
//   2 Large   40 pixels   "large"
// Any other value is Normal.
class ComboBox : public QComboBox
{
    Q_OBJECT

public:
    enum Size {
        Small = 0,
        Normal = 1,
        Large = 2,
    };

    explicit ComboBox(int size = Normal, QWidget* parent = nullptr);

    void setComboBoxSize(int value);
    int comboBoxSize() const { return m_size; }

private:
    int m_size = Normal;
};

// A combo box whose entries look like overview buttons: a picture and up to
// three lines of text (HTML: a bold title, a description, a note). An action
// entry (addActionItem) is no choice but a command ("Zertifikat hinzufügen"):
// choosing it emits actionTriggered() and puts the previous choice back
// without reporting it again (currentIndexChanged has reported the action
// entry's index; its data tells it apart).
class OverviewComboBox : public ComboBox
{
    Q_OBJECT

public:
    explicit OverviewComboBox(QWidget* parent = nullptr);

    void addItem(const QPixmap& icon, const QString& title, const QString& text, const QString& note,
                 const QVariant& data = QVariant());
    void addActionItem(const QString& text, const QVariant& data = QVariant());
    bool isActionItem(int index) const;
    // The entry's texts as added (title, text, note).
    QStringList itemTexts(int index) const;

    void showPopup() override;

signals:
    void actionTriggered();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void chosen(int index);

    // The choice before the user's present one, to go back to from an action.
    int m_lastChoice = -1;
};

// A plain combo box as wide as `length` characters and an icon, whatever
// its entries: a long choice does not widen what holds it, the open list
// shows it whole. Qt's size policy for this (AdjustToMinimumContentsLength-
// WithIcon) makes the box's popup list as soon as it is set, in every box of
// a page whether it is ever opened or not; this box gives the same size
// hints and leaves the list to its first use.
class MinimumLengthComboBox : public QComboBox
{
public:
    MinimumLengthComboBox(int length, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
};

} // namespace KVO
