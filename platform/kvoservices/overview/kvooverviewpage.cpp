#include "kvoservices/overview/kvooverviewpage.h"

#include "base/log/vnlog.h"
#include "core/macro/macrotext.h"
#include "widgets/label/kvolabel.h"
#include "widgets/lines/hairline.h"
#include "widgets/style/pictures.h"

#include <QDomDocument>
#include <QGridLayout>
#include <QVBoxLayout>

namespace KvoServices {

namespace {

struct Cell
{
    int row = -1;
    int column = -1;
    int columnSpan = 1;
};

bool readCell(const QDomElement& element, Cell* cell)
{
    bool rowOk = false;
    bool columnOk = false;
    cell->row = element.attribute(QStringLiteral("row")).toInt(&rowOk);
    cell->column = element.attribute(QStringLiteral("column")).toInt(&columnOk);
    bool spanOk = true;
    if (element.hasAttribute(QStringLiteral("columnspan")))
        cell->columnSpan = element.attribute(QStringLiteral("columnspan")).toInt(&spanOk);
    return rowOk && columnOk && spanOk && cell->row >= 0 && cell->column >= 0 && cell->columnSpan > 0;
}

int expandedNumber(const QDomElement& element, const QString& attribute, int fallback)
{
    bool ok = false;
    const int value = vn_replaceMacroText(element.attribute(attribute)).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

Qt::Orientation orientationOf(const QDomElement& element)
{
    return element.attribute(QStringLiteral("orientation")) == QLatin1String("vertical") ? Qt::Vertical : Qt::Horizontal;
}

void applyLayout(const QDomElement& layoutElement, QGridLayout* grid)
{
    QMargins margins;
    for (QDomElement item = layoutElement.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
        const QString type = item.attribute(QStringLiteral("type"));
        const int size = expandedNumber(item, QStringLiteral("size"), 0);
        if (item.tagName() == QLatin1String("spacing")) {
            if (type == QLatin1String("horizontal"))
                grid->setHorizontalSpacing(size);
            else if (type == QLatin1String("vertical"))
                grid->setVerticalSpacing(size);
        } else if (item.tagName() == QLatin1String("margin")) {
            if (type == QLatin1String("top"))
                margins.setTop(size);
            else if (type == QLatin1String("left"))
                margins.setLeft(size);
            else if (type == QLatin1String("bottom"))
                margins.setBottom(size);
            else if (type == QLatin1String("right"))
                margins.setRight(size);
        } else if (item.tagName() == QLatin1String("colstretch")) {
            grid->setColumnStretch(item.attribute(QStringLiteral("column")).toInt(),
                                   item.attribute(QStringLiteral("stretch")).toInt());
        }
    }
    grid->setContentsMargins(margins);
}

// Qt's rich text knows the CSS property "white-space".
QString labelHtml(const QString& text, bool* noWrap)
{
    static const QLatin1String nowrapStyle("style=\"whitespace-nowrap\"");
    *noWrap = text.contains(nowrapStyle);
    QString html = KVO::resolveImageLinks(vn_replaceMacroText(text));
    return html.replace(nowrapStyle, QLatin1String("style=\"white-space:nowrap\""));
}

QWidget* makeLabel(const QDomElement& element, QWidget* parent)
{
    bool noWrap = false;
    auto* label = new KVO::Label(parent);
    label->setTextFormat(Qt::RichText);
    label->setText(labelHtml(element.firstChildElement(QStringLiteral("text")).text(), &noWrap));
    label->setWordWrap(!noWrap);
    const Qt::Alignment horizontal = element.attribute(QStringLiteral("align")) == QLatin1String("right") ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(horizontal | Qt::AlignVCenter);
    return label;
}

QWidget* makeHairline(const QDomElement& element, QWidget* parent)
{
    const QColor color(vn_replaceMacroText(element.attribute(QStringLiteral("color"))).trimmed());
    return new KVO::HairLine(orientationOf(element), color, expandedNumber(element, QStringLiteral("weight"), 1), parent);
}

QWidget* makeSeparator(const QDomElement& element, QWidget* parent)
{
    auto* space = new QWidget(parent);
    const int size = qMax(0, expandedNumber(element, QStringLiteral("size"), 0));
    if (orientationOf(element) == Qt::Horizontal)
        space->setFixedHeight(size);
    else
        space->setFixedWidth(size);
    return space;
}

} // namespace

KvoOverviewPage::KvoOverviewPage(QWidget* parent) : QWidget(parent)
{
    // A page lies on the background of text fields, whatever holds it.
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Base));
    setPalette(background);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
}

void KvoOverviewPage::clear()
{
    delete m_rows;
    m_rows = nullptr;
    m_title.clear();
    QLayout* outer = layout();
    while (QLayoutItem* item = outer->takeAt(0))
        delete item;
}

bool KvoOverviewPage::setPageXml(const QString& xml)
{
    clear();
    QDomDocument document;
    QString error;
    int line = 0;
    if (!document.setContent(xml, &error, &line) || document.documentElement().tagName() != QLatin1String("page")) {
        vn_logWarning(QStringLiteral("Übersichtsseite: kein Seiten-XML (Zeile %1: %2)").arg(line).arg(error));
        return false;
    }
    const QDomElement page = document.documentElement();
    m_title = page.firstChildElement(QStringLiteral("title")).text();
    m_rows = new QWidget(this);
    auto* grid = new QGridLayout(m_rows);
    applyLayout(page.firstChildElement(QStringLiteral("layout")), grid);
    const QDomElement elements = page.firstChildElement(QStringLiteral("elements"));
    for (QDomElement element = elements.firstChildElement(); !element.isNull(); element = element.nextSiblingElement()) {
        Cell cell;
        QWidget* made = nullptr;
        if (!readCell(element, &cell)) {
            vn_logWarning(QStringLiteral("Übersichtsseite: %1 ohne gültige Zeile und Spalte").arg(element.tagName()));
            continue;
        }
        if (element.tagName() == QLatin1String("label"))
            made = makeLabel(element, m_rows);
        else if (element.tagName() == QLatin1String("hairline"))
            made = makeHairline(element, m_rows);
        else if (element.tagName() == QLatin1String("separator"))
            made = makeSeparator(element, m_rows);
        if (!made) {
            vn_logWarning(QStringLiteral("Übersichtsseite: unbekanntes Element %1").arg(element.tagName()));
            continue;
        }
        made->setObjectName(element.attribute(QStringLiteral("name")));
        grid->addWidget(made, cell.row, cell.column, 1, cell.columnSpan);
    }
    layout()->addWidget(m_rows);
    if (page.attribute(QStringLiteral("spacer")) == QLatin1String("true"))
        static_cast<QVBoxLayout*>(layout())->addStretch(1);
    return true;
}

} // namespace KvoServices
