#pragma once

#include <QFrame>

namespace KVO {
class Label;
}

namespace KvoServices {

// The panel beside a page that explains it: a title (the label
// "titleLabel") over an HTML text (the label "textLabel"). Links in the
// text are reported with linkActivated, not followed.
//
// The title style chooses the title's look; the style sheet reads it from
// the property "titleStyle": 0 none (the title hidden), 1 small, 2 normal,
// 3 large (the default). Any other value is large.
class InfoWidget : public QFrame
{
    Q_OBJECT

public:
    enum TitleStyle { NoTitle = 0, Small = 1, Normal = 2, Large = 3 };

    explicit InfoWidget(QWidget* parent = nullptr, int titleStyle = Large);

    void setTitle(const QString& title);
    QString title() const;
    void setText(const QString& html);
    QString text() const;
    void setTitleStyle(int value);
    int titleStyle() const { return m_titleStyle; }

    KVO::Label* titleLabel() const { return m_title; }
    KVO::Label* textLabel() const { return m_text; }

signals:
    void linkActivated(const QString& link);

private:
    KVO::Label* m_title;
    KVO::Label* m_text;
    int m_titleStyle = Large;
};

} // namespace KvoServices
