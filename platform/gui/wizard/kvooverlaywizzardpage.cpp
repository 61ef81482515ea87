#include "gui/wizard/kvooverlaywizzardpage.h"

#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"
#include "gui/wizard/kvooverlaywizzarddialog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The page layouts by resource id:
//   {"format": 1, "pages": {"21531": [row, ...], ...}}
// A row is {"text": "<HTML, macros expanded>"} or {"control": "<name>"}
// (a place the page fills) with an optional "stretch": n.
QJsonObject pageLayouts()
{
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
    if (!rows.isArray())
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
    const int stretch = layout->stretch(index);
    layout->removeWidget(place);
    delete place;
    widget->setParent(this);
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

void kvoOverlayWizzardPage::afterShow()
{
}
