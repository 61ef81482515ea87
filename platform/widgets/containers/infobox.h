#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;
class QVBoxLayout;

namespace KVO {

// A box that tells the user something: a picture on the left, an HTML text
// beside it and, below the text, an optional additional widget (a button
// row). Links in the text are reported with linkActivated, not followed.
// The info-box style chooses the background; the style sheet reads it from
// the property "infoBoxStyle":
//   0 Plain    white, framed            "plain"
//   1 Info     a light blue tint        "info"
//   2 Warning  a light yellow tint      "warning"
//   3 Success  a light green tint       "success"
// Any other value is Plain.
class InfoBox : public QFrame
{
    Q_OBJECT

public:
    enum InfoBoxStyle {
        Plain = 0,
        Info = 1,
        Warning = 2,
        Success = 3,
    };

    explicit InfoBox(QWidget* parent = nullptr, int style = Plain);

    void setText(const QString& html);
    QString text() const;
    void setPixmap(const QPixmap& pixmap);
    // The box takes the widget; an earlier one is deleted.
    void setAdditionalWidget(QWidget* widget);
    QWidget* additionalWidget() const { return m_additional; }
    void setInfoBoxStyle(int value);
    int infoBoxStyle() const { return m_style; }

signals:
    void linkActivated(const QString& link);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_picture;
    QLabel* m_text;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_additional;
    int m_style = Plain;
};

} // namespace KVO
