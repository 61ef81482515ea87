#pragma once

#include <QWidget>

class DatenBase;
class kvoOverlayWizzardDialog;
class QLabel;

// A page of an overlay wizard. Its layout comes from the page layouts by
// its resource id (resources/wizards/pages.json): texts and named places
// that the page fills with its own widgets (replaceControlInLayout). The
// wizard asks eingabeOk before it goes on and calls initBeforeShow and
// doBeforeShow before it shows the page, afterShow once it shows.
class kvoOverlayWizzardPage : public QWidget
{
    Q_OBJECT

public:
    kvoOverlayWizzardPage(int resId, int wizardSize, QWidget* parent = nullptr);

    int resId() const { return m_resId; }
    QString titleText() const { return m_title; }
    // The title and the heading above the layout.
    void setTitleText(const QString& title);

    // The wizard's data object, which the page edits (null before the page
    // joined a wizard that has one).
    DatenBase* editDaten() const;
    kvoOverlayWizzardDialog* wizard() const { return m_wizard; }
    void setWizard(kvoOverlayWizzardDialog* wizard) { m_wizard = wizard; }

    // Puts the widget where the layout has the named place; the flag and the
    // number are not read. False (widget not placed) when the layout has no
    // such place.
    bool replaceControlInLayout(QWidget* widget, const QString& control, bool flag, int number,
                                Qt::Alignment alignment = Qt::Alignment());
    // The widget that takes the focus when the page shows.
    void setFirstFocusWidget(QWidget* widget) { m_firstFocus = widget; }

    // May the wizard go on? The base always lets it.
    virtual bool eingabeOk();
    virtual void initBeforeShow();
    // The base gives the focus to the first focus widget.
    virtual void doBeforeShow();
    virtual void afterShow();

private:
    void buildLayout();

    int m_resId;
    QString m_title;
    QLabel* m_heading;
    QWidget* m_firstFocus = nullptr;
    kvoOverlayWizzardDialog* m_wizard = nullptr;
};
