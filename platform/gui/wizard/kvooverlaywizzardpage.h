#pragma once

#include <QWidget>

class DatenBase;
class kvoOverlayWizzardDialog;
class kvoWizardPageXml;
class QLabel;
class QScrollArea;

// The page XML of a resource id (resources/wizards/<id>.xml, format in
// kvowizardpagexml.h); empty when there is none. The first argument is not
// read; the type is "XMLRES".
QString vn_getXmlResourceDll(int, const QString& type, int resId);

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
    // The base calls afterShow.
    virtual void doAfterShow();
    virtual void afterShow();

    // Reads the page XML of the resource id, when there is one (true
    // without). Called once, before the page first shows.
    virtual bool tryToReadXml();
    // Lays the page out from the page XML (replacing an earlier one); false
    // (logged) for a text that is no page XML. The flag is not read.
    bool readXml(const QString& text, bool);
    bool isXmlRead() const { return m_xmlRead; }
    // The caption the page XML gives; empty before it was read.
    QString getOrgCaption() const;
    // The control of the page XML by name; null when none.
    QWidget* xmlControl(const QString& name) const;
    // Shows the data object's values again after the program changed them.
    void refreshXml();
    // The user changed the control of the page XML (its name); the data
    // object holds the new value.
    virtual void postEditGui(const QString& control);

public slots:
    // A link of the page XML; the base does nothing.
    virtual void slot_doLink(const QString& link);

private:
    void buildLayout();

    int m_resId;
    QString m_title;
    QLabel* m_heading;
    QWidget* m_firstFocus = nullptr;
    kvoOverlayWizzardDialog* m_wizard = nullptr;
    QScrollArea* m_xmlArea = nullptr;
    kvoWizardPageXml* m_xml = nullptr;
    QString m_xmlCaption;
    bool m_xmlRead = false;
};
