#pragma once

#include "widgets/overview/overviewbutton.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

class QLabel;

namespace KVO {

class ExpandingOverviewBottomButton;

// An overview button for one target or for several instances of it. With
// one path (setPath) a click emits clicked(path). With several (setPaths) a
// click opens or closes a list of bottom buttons below the title, one per
// path; a click on one of them emits clicked(its path). The description line
// shows the single path's parts joined by " › " unless the text is hidden.
// A state picture (editing status) sits on the right of the title row.
class ExpandingOverviewButton : public OverviewButton
{
    Q_OBJECT

public:
    // A target: what the caller needs to reach it, and the parts of its place
    // as shown ("Einkünfte", "Anlage N").
    struct Path
    {
        QVariant data;
        QStringList parts;
    };

    explicit ExpandingOverviewButton(QWidget* parent = nullptr, int style = List);

    void setPath(const Path& path);
    // One bottom button per (title, path), in order; the list starts closed.
    QList<ExpandingOverviewBottomButton*> setPaths(const QList<QPair<QString, Path>>& paths);
    QList<ExpandingOverviewBottomButton*> bottomButtons() const { return m_bottomButtons; }

    void setStateIcon(const QPixmap& icon);
    void setTextHidden(bool hidden);
    bool isTextHidden() const { return m_textHidden; }

    bool isExpanded() const;
    void setExpanded(bool expanded);

signals:
    void clicked(const KVO::ExpandingOverviewButton::Path& path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void handleClick();
    void updateDescription();

    QLabel* m_state;
    QWidget* m_bottom;
    Path m_path;
    QList<ExpandingOverviewBottomButton*> m_bottomButtons;
    bool m_textHidden = false;
};

// One instance in the list of an ExpandingOverviewButton: its title, the
// parts of its place, an optional picture on the left (the person) and a
// state picture on the right.
class ExpandingOverviewBottomButton : public OverviewButton
{
    Q_OBJECT

public:
    ExpandingOverviewBottomButton(const QString& title, const ExpandingOverviewButton::Path& path,
                                  QWidget* parent = nullptr);

    const ExpandingOverviewButton::Path& path() const { return m_path; }
    void setLeftIcon(const QPixmap& icon);
    void setStateIcon(const QPixmap& icon);

private:
    ExpandingOverviewButton::Path m_path;
    QLabel* m_state;
};

} // namespace KVO

Q_DECLARE_METATYPE(KVO::ExpandingOverviewButton::Path)
