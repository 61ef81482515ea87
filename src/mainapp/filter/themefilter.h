#pragma once

#include "kvoservices/dialog/darkenwidgetraii.h"
#include "mainapp/filter/themefilterentry.h"
#include "widgets/dialog/kvodialog.h"

#include <QFrame>
#include <QList>

class QKeyEvent;

namespace KVO {

class Button;
class GroupBox;
class Label;
class PixmapToggle;

// One topic of the theme filter: info button, caption (a star marks a topic
// with input or on screen) and its switch, which such a topic keeps on.
class ThemeFilterEntryView : public QFrame
{
    Q_OBJECT

public:
    ThemeFilterEntryView(const ThemeFilterEntry& entry, QWidget* parent);

    // The entry with the switch's state.
    ThemeFilterEntry entry() const;
    bool isFixed() const { return m_entry.filled || m_entry.current; }
    void setChecked(bool on);
    PixmapToggle* toggle() const { return m_toggle; }
    void setFocus();

signals:
    void checkedChanged(bool on);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ThemeFilterEntry m_entry;
    PixmapToggle* m_toggle;
};

// The legend of a group box of the theme filter.
class FilterGroupLegend : public QFrame
{
    Q_OBJECT

public:
    explicit FilterGroupLegend(GroupBox* parent);
};

// "Themen auswählen": which topics belong to the active case's return.
// Accepting stores the choice as the case's main filter.
class ThemeFilter : public Dialog
{
    Q_OBJECT

public:
    ThemeFilter(QWidget* parent, bool logOnCancel);
    ~ThemeFilter() override;

    const QList<ThemeFilterEntryView*>& incomeViews() const { return m_incomeViews; }
    const QList<ThemeFilterEntryView*>& otherViews() const { return m_otherViews; }

public slots:
    void filterChanged();
    void callHelp();
    void selectAll();
    void deselectAll();
    void accept() override;
    void reject() override;
    void linkWasActivated(const QString& link);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QList<ThemeFilterEntry> entries() const;
    void setAll(bool on);
    // The focus moves to the row of the other column nearest to the row.
    bool moveFocus(const ThemeFilterEntryView* from, const QList<ThemeFilterEntryView*>& to);
    void applyStyleSheet();

    bool m_logOnCancel;
    Button* m_anButton = nullptr;
    Button* m_ausButton = nullptr;
    Label* m_counterLabel = nullptr;
    QList<ThemeFilterEntryView*> m_incomeViews;
    QList<ThemeFilterEntryView*> m_otherViews;
    KvoServices::DarkenWidgetRAII m_darken;
};

} // namespace KVO
