/*
 * Turns a page description in XML into widgets bound to a data object. read parses the text,
 * builds the controls into m_list and m_controls, lets addLayout arrange them and ends in refresh,
 * which loads the values and decides what shows. A user's change goes from the widget's signal to
 * store, which writes the data object, emits edited and calls refresh, so that other controls and
 * the hide conditions follow. The data object is kept as a plain pointer and must outlive its use
 * here.
 */
#include "gui/wizard/kvowizardpagexml.h"

#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/macro/macrotext.h"
#include "core/model/datenbase.h"
#include "core/script/parsestruct.h"
#include "core/script/vnexecute.h"
#include "gui/style/vnicons.h"
#include "gui/widgets/vntoggle.h"

#include <QDomDocument>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString childText(const QDomElement& element, const QString& tag)
{
    return element.firstChildElement(tag).text();
}

QLabel* richLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    return label;
}

} // namespace

kvoWizardPageXml::kvoWizardPageXml(QWidget* parent) : QWidget(parent)
{
}

bool kvoWizardPageXml::read(const QString& text, DatenBase* data)
{
    QDomDocument document;
    QString error;
    int line = 0;
    if (!document.setContent(text, &error, &line) || document.documentElement().tagName() != QLatin1String("page")) {
        vn_logError(QStringLiteral("Seitenbeschreibung nicht lesbar (Zeile %1): %2").arg(line).arg(error));
        return false;
    }
    m_data = data;
    const QDomElement page = document.documentElement();
    m_caption = page.attribute(QStringLiteral("caption"));
    const QDomElement controls = page.firstChildElement(QStringLiteral("controls"));
    for (QDomElement element = controls.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        if (element.tagName() == QLatin1String("paragraph")) {
            m_titles.insert(element.attribute(QStringLiteral("name")), childText(element, QStringLiteral("titel")));
        } else if (element.tagName() == QLatin1String("control")) {
            Control control;
            control.varname = element.attribute(QStringLiteral("varname"));
            // Radio buttons of one variable need names of their own: without them each falls back
            // to the variable name, and m_controls keeps only the last widget under one key.
            control.name = element.attribute(QStringLiteral("name"), control.varname);
            control.type = element.attribute(QStringLiteral("ctrltype"));
            control.value = element.attribute(QStringLiteral("value"));
            const QDomElement condition = element.firstChildElement(QStringLiteral("condition"));
            if (condition.attribute(QStringLiteral("action")) == QLatin1String("hide"))
                control.hideIf = condition.text();
            control.widget = buildControl(control, element);
            // Qt shows a child together with its parent unless it was hidden explicitly, so a
            // control the layout does not place would otherwise appear on the page.
            control.widget->hide();
            m_controls.insert(control.name, control.widget);
            m_list.append(control);
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Comes after the loop, since addLayout looks up both controls and titles by name.
    addLayout(layout, page.firstChildElement(QStringLiteral("layout")));
    layout->addStretch(1);
    refresh();
    return true;
}

QString kvoWizardPageXml::expanded(const QString& macroText) const
{
    parseStruct context(QString(), m_data, nullptr, parseStruct::DecoHtml);
    return vn_replaceMacroText(macroText, &context);
}

// Sets control.input for radio buttons and toggles, whose returned widget is a box around the
// input; other types leave it null.
QWidget* kvoWizardPageXml::buildControl(Control& control, const QDomElement& element)
{
    const QString text = expanded(childText(element, QStringLiteral("text")));
    if (control.type == QLatin1String("html"))
        return richLabel(QString(), this);
    if (control.type == QLatin1String("link")) {
        // The name becomes the link target, so linkActivated tells which control was clicked. Both
        // values go in through one arg call, which keeps a %2 inside the name from being replaced.
        QLabel* label = richLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(control.name.toHtmlEscaped(), text), this);
        label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        connect(label, &QLabel::linkActivated, this, &kvoWizardPageXml::linkActivated);
        return label;
    }
    if (control.type == QLatin1String("radio")) {
        auto* radio = new QRadioButton(this);
        radio->setObjectName(control.name);
        // A radio button's text is plain: the rich text goes to a label beside it.
        auto* box = new QWidget(this);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(radio);
        row->addWidget(richLabel(text, box), 1);
        control.input = radio;
        // The lambda needs a copy: control is a local of read's loop and not in m_list yet, so the
        // entry is looked up when the signal comes.
        const QString name = control.name;
        connect(radio, &QRadioButton::toggled, this, [this, name](bool on) {
            for (const Control& each : qAsConst(m_list)) {
                // Only the button switched on stores. With values 0 and 1 on one variable, a click
                // on the second stores 1, and refresh then unchecks the first because 1 is not 0.
                // Each button sits alone in its box, so Qt does not group them by itself.
                if (each.name == name && on && !m_refreshing)
                    store(each, true);
            }
        });
        return box;
    }
    if (control.type == QLatin1String("vnOnOffToggle")) {
        auto* toggle = new vnToggleSwitch(1, QString(), this);
        toggle->setObjectName(control.name);
        toggle->setEnabled(element.attribute(QStringLiteral("enable"), QStringLiteral("true")) != QLatin1String("false"));
        // A fixed width, measured from Aus with a margin, keeps the text beside the switch from
        // shifting when it changes between An and Aus.
        toggle->setFixedWidth(toggle->fontMetrics().horizontalAdvance(QStringLiteral("MAusM")) + 12);
        const QString iconVar = element.attribute(QStringLiteral("iconvar"));
        auto* box = new QWidget(this);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(toggle);
        if (!iconVar.isEmpty() && m_data) {
            auto* icon = new QLabel(box);
            icon->setPixmap(vn_iconForKey(m_data->getValue(iconVar).toQString()).pixmap(32, 32));
            row->addWidget(icon);
        }
        row->addWidget(richLabel(text, box), 1);
        control.input = toggle;
        const QString name = control.name;
        connect(toggle, &vnToggleSwitch::toggled, this, [this, name](bool on) {
            for (const Control& each : qAsConst(m_list)) {
                if (each.name == name && !m_refreshing)
                    store(each, on);
            }
        });
        return box;
    }
    return richLabel(text, this);
}

// Walks the layout recursively and returns the controls placed at this level and below, which
// tells a para what its title depends on. target must be a box layout, as the casts assume.
QList<QWidget*> kvoWizardPageXml::addLayout(QLayout* target, const QDomElement& element)
{
    QList<QWidget*> placed;
    for (QDomElement item = element.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        const QString tag = item.tagName();
        if (tag == QLatin1String("para")) {
            auto* para = new QVBoxLayout;
            const QString title = m_titles.value(item.attribute(QStringLiteral("name")));
            QLabel* label = nullptr;
            if (!title.isEmpty()) {
                // A group title is text, never markup.
                label = new QLabel(QStringLiteral("<h4>%1</h4>").arg(title.toHtmlEscaped()), this);
                label->setTextFormat(Qt::RichText);
                para->addWidget(label);
            }
            const QList<QWidget*> below = addLayout(para, item);
            if (label)
                m_paragraphs.append({label, below});
            placed += below;
            static_cast<QBoxLayout*>(target)->addLayout(para);
        } else if (tag == QLatin1String("row")) {
            auto* row = new QHBoxLayout;
            bool wide = false;
            placed += addLayout(row, item);
            for (QDomElement ctrl = item.firstChildElement(QStringLiteral("ctrl")); !ctrl.isNull();
                 ctrl = ctrl.nextSiblingElement(QStringLiteral("ctrl")))
                wide = wide || ctrl.attribute(QStringLiteral("col")) == QLatin1String("max");
            // Without a wide ctrl the stretch takes the spare width and keeps the controls to the
            // left; beside a wide one it would claim a share of the line.
            if (!wide)
                row->addStretch(1);
            static_cast<QBoxLayout*>(target)->addLayout(row);
        } else if (tag == QLatin1String("ctrl")) {
            const QString name = item.attribute(QStringLiteral("name"), item.attribute(QStringLiteral("varname")));
            QWidget* widget = m_controls.value(name);
            if (!widget) {
                vn_logWarning(QStringLiteral("Seitenbeschreibung: kein Element %1").arg(name));
                continue;
            }
            // refresh shows only widgets that carry this property.
            widget->setProperty("placed", true);
            placed.append(widget);
            const int stretch = item.attribute(QStringLiteral("col")) == QLatin1String("max") ? 1 : 0;
            static_cast<QBoxLayout*>(target)->addWidget(widget, stretch);
        }
    }
    return placed;
}

// The order matters: listeners of edited find the new value in the data object, and refresh checks
// the hide conditions against it. Without a data object or variable name, edited is not emitted
// either.
void kvoWizardPageXml::store(const Control& control, bool on)
{
    if (!m_data || control.varname.isEmpty())
        return;
    // A radio button stores its own number whatever on says; a value that is no number becomes 0.
    if (control.type == QLatin1String("radio"))
        m_data->setValue(control.varname, DatenTyp(control.value.toInt()));
    else
        m_data->setValue(control.varname, DatenTyp(on));
    m_data->postEditDB(control.varname, 0);
    emit edited(control.name);
    refresh();
}

bool kvoWizardPageXml::hidden(const Control& control) const
{
    if (control.hideIf.trimmed().isEmpty())
        return false;
    parseStruct context(QString(), m_data, nullptr, parseStruct::DecoPlain);
    return vn_execute(control.hideIf, &context) != 0;
}

void kvoWizardPageXml::refresh()
{
    // setChecked below emits toggled when the state changes. The flag keeps that from reaching
    // store, which would call refresh again and report a change the user did not make.
    m_refreshing = true;
    for (const Control& control : qAsConst(m_list)) {
        if (m_data && !control.varname.isEmpty()) {
            const DatenTyp value = m_data->getValue(control.varname);
            if (control.type == QLatin1String("html"))
                static_cast<QLabel*>(control.widget)->setText(value.toQString());
            else if (auto* radio = qobject_cast<QRadioButton*>(control.input))
                radio->setChecked(value.toInt() == control.value.toInt());
            else if (auto* toggle = qobject_cast<vnToggleSwitch*>(control.input)) {
                toggle->setChecked(value.toBool());
                toggle->setText(value.toBool() ? QStringLiteral("An") : QStringLiteral("Aus"));
            }
        }
        // Done outside the value check, so that controls without a variable, such as links and
        // labels, are shown as well.
        control.widget->setVisible(control.widget->property("placed").toBool() && !hidden(control));
    }
    for (const auto& paragraph : qAsConst(m_paragraphs)) {
        // isHidden tells whether the control itself was hidden, not whether it is on screen, so
        // this works before the page is shown. It relies on the loop above having run; a paragraph
        // without controls hides its title.
        paragraph.first->setVisible(std::any_of(paragraph.second.cbegin(), paragraph.second.cend(),
                                                [](const QWidget* control) { return !control->isHidden(); }));
    }
    m_refreshing = false;
}
