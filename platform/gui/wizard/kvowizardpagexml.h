#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>

class DatenBase;
class QDomElement;
class QLayout;

// The content of a wizard page read from our page XML:
//
//   <page caption="Seitentitel">
//     <controls>
//       <paragraph name="p1"><titel><![CDATA[Gruppe]]></titel></paragraph>
//       <control varname="due_Umfang" name="radio100" ctrltype="radio" value="0">
//         <text><![CDATA[Themen wählen]]></text></control>
//       <control varname="due_X" ctrltype="vnOnOffToggle" ctrlid="200" datatype="BOOL_TYPE"
//                enable="true" iconvar="due_icon">
//         <text><![CDATA[<b>Titel</b>]]></text>
//         <condition action="hide"><![CDATA[get(due_Y) == 0]]></condition></control>
//       <control name="dateiinfo" ctrltype="link"><text>Eigenschaften</text></control>
//       <control varname="due_Info" ctrltype="html" />
//       <control ctrltype="label"><text>...</text></control>
//     </controls>
//     <layout>
//       <para name="p1"><row><ctrl varname="due_X" col="max" /></row></para>
//       <row><ctrl name="radio100" /></row>
//     </layout>
//   </page>
//
// A control is known by its name, else by its variable name. Texts are
// macro texts expanded in the context of the data object (so "$GET(name)"
// shows a value as written) and shown as rich text; an "html" control shows
// its variable's text as it stands, never expanded. Radio buttons of one
// variable store their value, toggles true or false, into the data object
// by the variable's name. A hide condition is a script run on the data
// object; it is checked again after every change. In the layout a "para"
// starts with its paragraph's title, a "row" is one line and a ctrl with
// col="max" takes the line's width; a paragraph's title shows while one of
// its controls does. Controls the layout does not place are not shown.
class kvoWizardPageXml : public QWidget
{
    Q_OBJECT

public:
    explicit kvoWizardPageXml(QWidget* parent = nullptr);

    // Builds the content; false (logged, nothing shown) for a text that is
    // no page XML.
    bool read(const QString& text, DatenBase* data);
    QString caption() const { return m_caption; }
    // The control of a name (or variable name); null when none.
    QWidget* control(const QString& name) const { return m_controls.value(name); }
    // Shows the data object's values again and checks the hide conditions.
    void refresh();

signals:
    // The user changed a control (its name); the data object holds the value.
    void edited(const QString& name);
    void linkActivated(const QString& link);

private:
    struct Control
    {
        QString name;
        QString varname;
        QString type;
        QString value;  // a radio button's value
        QString hideIf;
        QWidget* widget = nullptr;
        QWidget* input = nullptr;  // the radio button or switch
    };

    QWidget* buildControl(Control& control, const QDomElement& element);
    QString expanded(const QString& macroText) const;
    // The controls placed.
    QList<QWidget*> addLayout(QLayout* target, const QDomElement& element);
    void store(const Control& control, bool on);
    bool hidden(const Control& control) const;

    DatenBase* m_data = nullptr;
    QString m_caption;
    QList<Control> m_list;
    QHash<QString, QWidget*> m_controls;
    QHash<QString, QString> m_titles;
    // A paragraph's title and the controls below it: the title shows while
    // one of them does.
    QList<QPair<QWidget*, QList<QWidget*>>> m_paragraphs;
    bool m_refreshing = false;
};
