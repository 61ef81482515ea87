#pragma once

#include <QAbstractButton>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace KVO {

// A large button of an overview or a choice box: an icon on the left, a
// title in bold and a description (may hold HTML, e.g. a list) under it, an
// optional small note, and on the right an optional accessory picture (an
// arrow that says "leads on"). Clicking anywhere on it clicks the button.
//
// The overview-button style chooses the frame; the style sheet reads it from
// the property "overviewButtonStyle":
//   0 Flat  no frame, a light background under the mouse   "flat"
//   1 Card  a framed card (the default)                    "card"
//   2 List  a row of a list: a line below                   "list"
// Any other value is Card.
class OverviewButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum OverviewButtonStyle {
        Flat = 0,
        Card = 1,
        List = 2,
    };

    explicit OverviewButton(QWidget* parent = nullptr, int style = Card);

    void setIcon(const QPixmap& icon);
    void setTitle(const QString& title);
    void setDescription(const QString& description);
    void setNote(const QString& note);
    void setAccessory(const QPixmap& accessory);
    void setOverviewButtonStyle(int value);
    // Shows title, description and note as plain text: for values from
    // outside (file and folder names), which must never be read as HTML.
    void setPlainTexts();
    int overviewButtonStyle() const { return m_style; }

    QString title() const;
    QString description() const;
    QString note() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // The row of icon, texts and accessory, for a subclass to add to.
    QHBoxLayout* rowLayout() const { return m_row; }
    // The column that holds the row, for a subclass to add below it.
    QVBoxLayout* columnLayout() const { return m_column; }
    QLabel* addLabel(const char* name);

private:
    QVBoxLayout* m_column;
    QHBoxLayout* m_row;
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_description;
    QLabel* m_note;
    QLabel* m_accessory;
    int m_style = Card;
};

} // namespace KVO
