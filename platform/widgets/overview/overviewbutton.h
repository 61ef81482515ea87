#pragma once

#include <QAbstractButton>

class QLabel;

namespace KVO {

// A large button of an overview or a choice box: an icon on the left, a
// title in bold and a description (may hold HTML, e.g. a list) under it, and
// an optional small note. Clicking anywhere on it clicks the button.
class OverviewButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit OverviewButton(QWidget* parent = nullptr);

    void setIcon(const QPixmap& icon);
    void setTitle(const QString& title);
    void setDescription(const QString& description);
    void setNote(const QString& note);

    QString title() const;
    QString description() const;
    QString note() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* addLabel(const char* name);

    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_description;
    QLabel* m_note;
};

} // namespace KVO
