#include "services/tacho/core/tachodata.h"

#include "base/log/vnlog.h"
#include "core/params/testmode.h"
#include "core/xml/xmldocument.h"

#include <QDomDocument>

namespace KVO {

namespace {

const char* const kSource = "services/tacho/core/tachodata";

QHash<int, QString> resetTexts()
{
    QHash<int, QString> texts;
    for (int key = TachoElement::Caption; key <= TachoElement::Categories; ++key)
        texts.insert(key, QString());
    return texts;
}

// Key 5 is not pre-set: only lines and sum lines carry it.
QHash<int, bool> resetFlags()
{
    QHash<int, bool> flags;
    for (int key = TachoElement::ForceShow; key <= TachoElement::TableValue; ++key) {
        if (key != TachoElement::SpouseValue)
            flags.insert(key, false);
    }
    return flags;
}

QString childText(const QDomElement& parent, const QString& name)
{
    return parent.firstChildElement(name).text();
}

// What the last line with child nodes said; a line without any keeps it.
struct LineAttributes
{
    QString type;
    bool forceShow = false;
    bool twoDecimals = false;
    bool showNegative = false;
    bool spouseValue = false;
    bool addSeparate = false;
    bool percentValue = false;
    bool tableValue = false;
    bool creditPositive = false;
    bool inProfit = true;
    bool showCategoryTitle = true;

    void read(const QDomElement& line)
    {
        const auto onlyTrue = [&](const char* name) { return line.attribute(QLatin1String(name)) == QLatin1String("true"); };
        const auto unlessFalse = [&](const char* name) { return line.attribute(QLatin1String(name)) != QLatin1String("false"); };
        type = line.attribute(QStringLiteral("type"));
        forceShow = onlyTrue("forceShow");
        twoDecimals = onlyTrue("zweiNachkommastellen");
        showNegative = onlyTrue("showNegativ");
        spouseValue = onlyTrue("isGatteValue");
        addSeparate = onlyTrue("addiereEinzelveranlagung");
        percentValue = onlyTrue("percentValue");
        tableValue = onlyTrue("tableValue");
        creditPositive = onlyTrue("habenPositiv");
        inProfit = unlessFalse("imGewinn");
        showCategoryTitle = unlessFalse("showKategorieTitel");
    }
};

TachoElement lineElement(const QDomElement& line, LineAttributes& attributes)
{
    QString caption;
    QString valueName;
    QString categories;
    if (line.hasChildNodes()) {
        attributes.read(line);
        caption = childText(line, QStringLiteral("text"));
        valueName = childText(line, QStringLiteral("variable"));
        categories = childText(line, QStringLiteral("kategorien"));
    }
    TachoElement element(TachoElement::Line);
    element.texts[TachoElement::Caption] = caption;
    if (attributes.type == QLatin1String("headline")) {
        element.kind = TachoElement::Headline;
        return element;
    }
    if (attributes.type == QLatin1String("kontblock")) {
        element.kind = TachoElement::AccountBlock;
        element.texts[TachoElement::Categories] = categories;
        element.flags[TachoElement::CreditPositive] = attributes.creditPositive;
        element.flags[TachoElement::InProfit] = attributes.inProfit;
        element.flags[TachoElement::ShowCategoryTitle] = attributes.showCategoryTitle;
        return element;
    }
    element.kind = attributes.type == QLatin1String("sumline") ? TachoElement::SumLine : TachoElement::Line;
    element.texts[TachoElement::ValueName] = valueName;
    element.flags[TachoElement::AddSeparateAssessments] = attributes.addSeparate;
    element.flags[TachoElement::TwoDecimals] = attributes.twoDecimals;
    element.flags[TachoElement::ForceShow] = attributes.forceShow;
    element.flags[TachoElement::ShowNegative] = attributes.showNegative;
    element.flags[TachoElement::SpouseValue] = attributes.spouseValue;
    element.flags[TachoElement::PercentValue] = attributes.percentValue;
    element.flags[TachoElement::TableValue] = attributes.tableValue;
    return element;
}

void readBlock(const QDomElement& block, QVector<TachoElement>& elements, LineAttributes& attributes)
{
    const bool hairline = block.attribute(QStringLiteral("hairline")) != QLatin1String("false");
    if (!block.hasChildNodes())
        return;
    QString varCondition;
    const QDomElement varConditionElement = block.firstChildElement(QStringLiteral("varcondition"));
    if (!varConditionElement.isNull())
        varCondition = varConditionElement.attribute(QStringLiteral("type")) + QStringLiteral("#T#") + varConditionElement.text();
    TachoElement start(TachoElement::BlockStart);
    start.texts[TachoElement::VarCondition] = varCondition;
    start.texts[TachoElement::Condition] = childText(block, QStringLiteral("condition"));
    elements.append(start);
    const QDomElement lines = block.firstChildElement(QStringLiteral("tacholines"));
    if (lines.isNull() || !lines.hasChildNodes()) {
        kvo_logAssert(kSource, __LINE__, QStringLiteral("Tachoblock-Element ohne tacholines!"));
    } else {
        const QDomNodeList children = lines.childNodes();
        for (int i = 0; i < children.count(); ++i) {
            const QDomElement line = children.at(i).toElement();
            if (!line.isNull() && line.tagName() == QLatin1String("tacholine"))
                elements.append(lineElement(line, attributes));
        }
    }
    TachoElement end(TachoElement::BlockEnd);
    end.flags[TachoElement::DrawHairline] = hairline;
    elements.append(end);
}

} // namespace

TachoElement::TachoElement() : TachoElement(Line) {}

TachoElement::TachoElement(int kind) : kind(kind), texts(resetTexts()), flags(resetFlags()) {}

TachoElement::TachoElement(int kind, const QHash<int, QString>& texts, const QHash<int, bool>& flags)
    : kind(kind), texts(texts), flags(flags)
{
}

TachoData::~TachoData() = default;

TachoData::TachoData(const char* definition, const QVector<int>& before, const QVector<int>& after)
    : m_definition(definition), m_before(before), m_after(after)
{
    loadElements();
}

QString TachoData::toXML()
{
    return QString();
}

void TachoData::loadElements()
{
    elements.clear();
    for (int kind : m_before)
        elements.append(TachoElement(kind));
    readDefinition(QLatin1String(m_definition), elements);
    for (int kind : m_after)
        elements.append(TachoElement(kind));
}

void TachoData::rereadWhenAsked()
{
    constexpr quint32 kRereadDefinitions = 0x400000;
    if (m_definition && (vn_getTestFlags() & kRereadDefinitions))
        loadElements();
}

void TachoData::readDefinition(const QString& name, QVector<TachoElement>& elements)
{
    QDomDocument document;
    readXmlDocument(name, document);
    const QDomElement root = document.firstChildElement(QStringLiteral("tachodata"));
    LineAttributes attributes;
    const QDomNodeList children = root.childNodes();
    for (int i = 0; i < children.count(); ++i) {
        const QDomElement child = children.at(i).toElement();
        if (child.isNull())
            continue;
        if (child.tagName() == QLatin1String("tachoblock"))
            readBlock(child, elements, attributes);
        else
            kvo_logAssert(kSource, __LINE__, QStringLiteral("Tachodata-Element ohne tachoblock!"));
    }
}

} // namespace KVO
