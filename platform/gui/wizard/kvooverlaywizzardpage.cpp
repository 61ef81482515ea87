/*
 * Builds a wizard page in two stages: the constructor lays out a heading, texts and named empty
 * places from a JSON resource, and a page XML, where the resource id has one, is read later into a
 * scroll area below them. Object names tie the places to the widgets that replace them. The data
 * object is asked of the wizard at each use, so the page has to join its wizard before its XML is
 * read for the controls to get that data.
 */
#include "gui/wizard/kvooverlaywizzardpage.h"

#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"
#include "gui/wizard/kvooverlaywizzarddialog.h"
#include "gui/wizard/kvowizardpagexml.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDomDocument>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

// The page layouts by resource id:
//   {"format": 1, "pages": {"21531": [row, ...], ...}}
// A row is {"text": "<HTML, macros expanded>"} or {"control": "<name>"}
// (a place the page fills) with an optional "stretch": n.
QJsonObject pageLayouts()
{
    // Parsed once and shared by the pages. A failed open is kept as well: the error is logged a
    // single time and later lookups find no rows.
    static const QJsonObject pages = [] {
        QFile file(QStringLiteral(":/wizards/pages.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            vn_logError(QStringLiteral("Seitenvorlagen der Assistenten fehlen"));
            return QJsonObject();
        }
        return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("pages")).toObject();
    }();
    return pages;
}

} // namespace

QString vn_getXmlResourceDll(int, const QString& type, int resId)
{
    if (type != QLatin1String("XMLRES"))
        return QString();
    QFile file(QStringLiteral(":/wizards/%1.xml").arg(resId));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

kvoOverlayWizzardPage::kvoOverlayWizzardPage(int resId, int, QWidget* parent)
    : QWidget(parent), m_resId(resId), m_heading(new QLabel(this))
{
    m_heading->setTextFormat(Qt::RichText);
    buildLayout();
}

void kvoOverlayWizzardPage::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    const QJsonValue rows = pageLayouts().value(QString::number(m_resId));
    // JSON rows or a page XML suffice on their own; only a page with neither is logged. It still
    // gets its heading, as toArray() of a missing value is empty.
    if (!rows.isArray() && vn_getXmlResourceDll(1, QStringLiteral("XMLRES"), m_resId).isEmpty())
        vn_logError(QStringLiteral("Keine Seitenvorlage %1").arg(m_resId));
    for (const QJsonValue& value : rows.toArray()) {
        const QJsonObject row = value.toObject();
        QWidget* widget = nullptr;
        if (row.contains(QStringLiteral("control"))) {
            widget = new QWidget(this);
            widget->setObjectName(row.value(QStringLiteral("control")).toString());
        } else {
            auto* label = new QLabel(vn_replaceMacroText(row.value(QStringLiteral("text")).toString()), this);
            label->setTextFormat(Qt::RichText);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
        }
        // A row without a stretch gets 0. The heading holds index 0, so the first row sits at
        // index 1.
        layout->addWidget(widget, row.value(QStringLiteral("stretch")).toInt());
    }
}

void kvoOverlayWizzardPage::setTitleText(const QString& title)
{
    m_title = title;
    m_heading->setText(QStringLiteral("<table border=0 cellspacing=0 cellpadding=0 width=95%><tr><td><h3>%1</h3></td></tr></table>")
                           .arg(title));
}

DatenBase* kvoOverlayWizzardPage::editDaten() const
{
    return m_wizard ? m_wizard->datenBase() : nullptr;
}

bool kvoOverlayWizzardPage::replaceControlInLayout(QWidget* widget, const QString& control, bool, int,
                                                   Qt::Alignment alignment)
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    QWidget* place = findChild<QWidget*>(control, Qt::FindDirectChildrenOnly);
    const int index = place ? layout->indexOf(place) : -1;
    if (index < 0) {
        vn_logError(QStringLiteral("Seitenvorlage %1 hat keinen Platz %2").arg(m_resId).arg(control));
        return false;
    }
    // The stretch goes with the layout item, so it is read before the removal. Example: heading,
    // text, place, text; the place has index 2, its removal moves the last text to 2, and the
    // insertion at 2 pushes that text back to 3.
    const int stretch = layout->stretch(index);
    layout->removeWidget(place);
    delete place;
    widget->setParent(this);
    // The widget inherits the name, so a second call for the same place finds this widget, deletes
    // it and puts the new one there.
    widget->setObjectName(control);
    layout->insertWidget(index, widget, stretch, alignment);
    return true;
}

bool kvoOverlayWizzardPage::eingabeOk()
{
    return true;
}

void kvoOverlayWizzardPage::initBeforeShow()
{
}

void kvoOverlayWizzardPage::doBeforeShow()
{
    if (m_firstFocus)
        m_firstFocus->setFocus();
}

void kvoOverlayWizzardPage::doAfterShow()
{
    afterShow();
}

void kvoOverlayWizzardPage::afterShow()
{
}

bool kvoOverlayWizzardPage::tryToReadXml()
{
    const QString text = vn_getXmlResourceDll(1, QStringLiteral("XMLRES"), m_resId);
    // Having no page XML counts as success and leaves m_xmlRead false.
    return text.isEmpty() || readXml(text, false);
}

bool kvoOverlayWizzardPage::readXml(const QString& text, bool)
{
    // Set before parsing, so it tells that a read was tried, even a failed one. A failure leaves
    // an earlier page XML and its caption in place.
    m_xmlRead = true;
    auto xml = std::make_unique<kvoWizardPageXml>();
    if (!xml->read(text, editDaten()))
        return false;
    m_xml = xml.get();
    m_xmlCaption = xml->caption();
    connect(m_xml, &kvoWizardPageXml::edited, this, &kvoOverlayWizzardPage::postEditGui);
    connect(m_xml, &kvoWizardPageXml::linkActivated, this, &kvoOverlayWizzardPage::slot_doLink);
    // A page of a few hundred controls scrolls.
    delete m_xmlArea;
    m_xmlArea = new QScrollArea(this);
    m_xmlArea->setFrameShape(QFrame::NoFrame);
    m_xmlArea->setWidgetResizable(true);
    // The scroll area takes ownership; m_xml only points into it and dies with the area, so both
    // are replaced together.
    m_xmlArea->setWidget(xml.release());
    static_cast<QVBoxLayout*>(layout())->addWidget(m_xmlArea, 1);
    return true;
}

QString kvoOverlayWizzardPage::getOrgCaption() const
{
    if (!m_xmlCaption.isEmpty())
        return m_xmlCaption;
    // The caption is wanted before the page is laid out (its heading).
    QDomDocument document;
    // Works before readXml by parsing the resource for its root attribute; without a resource the
    // root is null and the caption empty.
    document.setContent(vn_getXmlResourceDll(1, QStringLiteral("XMLRES"), m_resId));
    return document.documentElement().attribute(QStringLiteral("caption"));
}

QWidget* kvoOverlayWizzardPage::xmlControl(const QString& name) const
{
    return m_xml ? m_xml->control(name) : nullptr;
}

void kvoOverlayWizzardPage::refreshXml()
{
    if (m_xml)
        m_xml->refresh();
}

void kvoOverlayWizzardPage::postEditGui(const QString&)
{
}

void kvoOverlayWizzardPage::slot_doLink(const QString&)
{
}
