#include "services/bescheidpruefung/steps/bescheidpruefungdefinition.h"

#include "base/log/vnlog.h"
#include "core/data/datentyp.h"
#include "core/macro/macrotext.h"
#include "core/script/parsestruct.h"
#include "core/script/vnexecute.h"
#include "core/xml/xmldocument.h"
#include "elster/notices/bds003.h"
#include "services/bescheidpruefung/wizards/bescheidpruefungwizarddata.h"
#include "widgets/style/pictures.h"

#include <QDomDocument>

namespace KVO {

namespace {

void diagnose(const QString& text)
{
    kvo_logAssert(__FILE__, __LINE__, text);
}

QString amountText(const DatenTyp& value)
{
    return BescheidVariable::betrag(value).getText(2, EuroType::Grouped | EuroType::CurrencySign);
}

// The evaluation's picture: 1 and 3 in the taxpayer's favour, 2 and 4 to
// the disadvantage; fallback for any other.
// Sets the evaluation's picture: its name and its HTML.
void setEvaluationIcon(BescheidpruefungLineValues& values, int evaluation, const QString& fallback = QString())
{
    if (evaluation == 1 || evaluation == 3)
        values.iconName = QStringLiteral("SMILEY_LAECHELN");
    else if (evaluation == 2 || evaluation == 4)
        values.iconName = QStringLiteral("SMILEY_TRAURIG");
    else
        values.iconName = fallback;
    values.icon = values.iconName.isEmpty() ? QString() : kvo_getImageHtmlUrl(values.iconName, 16, 0);
}

bool isTrue(const QString& attribute)
{
    return attribute.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

const QString BescheidpruefungDefinition::kName = QStringLiteral("STEUERBESCHEIDPRUEFUNG");

BescheidpruefungDefinition::BescheidpruefungDefinition(const BescheidpruefungWizardData* data)
    : m_data(data),
      m_context(std::make_unique<parseStruct>(QString(), record(), nullptr, parseStruct::DecoPlain, QString()))
{
    m_context->setSteuerKontext(m_data ? m_data->getSteuerKontext() : 0);
    m_context->initVarStack();
    const bool spouse = m_data && m_data->getBesitzer() == 2;
    m_context->setVar(QStringLiteral("Mann0_Frau1"), spouse ? QStringLiteral("1") : QStringLiteral("0"), false);
}

BescheidpruefungDefinition::~BescheidpruefungDefinition()
{
    m_context->killVarStack();
}

QDomElement BescheidpruefungDefinition::readRoot(QDomDocument& document, const QString& name)
{
    document = QDomDocument(QStringLiteral("steuerbescheidpruefung"));
    if (!readXmlDocument(name, document))
        return QDomElement();
    return document.elementsByTagName(QStringLiteral("steuerbescheidpruefung")).item(0).toElement();
}

Bds003_* BescheidpruefungDefinition::record() const
{
    return m_data ? m_data->getBescheidDatenBase() : nullptr;
}

void BescheidpruefungDefinition::readConditionGroups(const QDomElement& element)
{
    if (element.tagName() != QLatin1String("conditiongroup"))
        return;
    const QString name = element.attribute(QStringLiteral("name"));
    if (name.isEmpty()) {
        diagnose(QStringLiteral("BescheidpruefungPruefwidget::readConditionGroups: keine name-Angabe enthalten"));
        return;
    }
    if (m_groups.contains(name)) {
        diagnose(QStringLiteral("BescheidpruefungPruefwidget::readConditionGroups: Es existiert bereits eine Gruppe mit "
                                "dem Namen %1")
                     .arg(name));
        return;
    }
    bool group = true;
    if (!readAndCheckConditionGroup(element, group))
        return;
    bool condition = false;
    readAndCheckCondition(element, condition);
    m_groups.insert(name, group && condition);
}

bool BescheidpruefungDefinition::readAndCheckConditionGroup(const QDomElement& element, bool& result)
{
    result = true;
    const QString name = element.attribute(QStringLiteral("group"));
    if (name.isEmpty())
        return true;
    const auto found = m_groups.constFind(name);
    if (found == m_groups.constEnd()) {
        diagnose(QStringLiteral("BescheidpruefungPruefwidget::readAndCheckConditionGroup: Gruppe %1 nicht definiert").arg(name));
        return false;
    }
    result = found.value();
    return true;
}

bool BescheidpruefungDefinition::readAndCheckCondition(const QDomElement& element, bool& result)
{
    result = false;
    bool ok = true;
    bool seen = false;
    for (QDomElement condition = element.firstChildElement(QStringLiteral("condition")); !condition.isNull();
         condition = condition.nextSiblingElement(QStringLiteral("condition"))) {
        seen = true;
        const QString text = condition.text();
        if (text.simplified().isEmpty()) {
            result = true;
            continue;
        }
        bool number = false;
        const int answer = vn_executeStr(text, m_context.get()).toInt(&number, 10);
        if (number && answer == 1) {
            result = true;
        } else if (!number || answer != 0) {
            diagnose(QStringLiteral("BescheidpruefungPruefwidget::readAndCheckCondition: Falsche Parser-condition '%1'.")
                         .arg(text));
            ok = false;
        }
    }
    if (!seen)
        result = true;
    return ok;
}

bool BescheidpruefungDefinition::readTextElem(const QDomElement& element, const QString& tag, QString& text, bool expand)
{
    text = QString();
    const QDomElement first = element.firstChildElement(tag);
    if (first.isNull())
        return false;
    text = expand ? vn_replaceMacroText(first.text(), m_context.get(), nullptr) : first.text();
    if (!first.nextSiblingElement(tag).isNull())
        diagnose(QStringLiteral("BescheidpruefungPruefwidget::readTextElem: mehr als ein %1-Element enthalten").arg(tag));
    return true;
}

bool BescheidpruefungDefinition::getLineValues(const QDomElement& element, BescheidpruefungLineValues& values)
{
    values = BescheidpruefungLineValues();
    const QString var = element.attribute(QStringLiteral("var"));
    bool counts = false;
    if (!readAndCheckConditionGroup(element, counts) || !counts)
        return false;
    readAndCheckCondition(element, counts);
    if (!counts)
        return false;
    if (var.isEmpty()) {
        QDomDocument alone;
        alone.appendChild(alone.importNode(element, true));
        diagnose(QStringLiteral("BescheidpruefungPruefwidget::getLineValues: keine var-Angabe enthalten:\n%1")
                     .arg(alone.toString(2)));
        return false;
    }
    const Bds003_* notice = record();
    if (!notice) {
        diagnose(QStringLiteral("BescheidpruefungPruefwidget::getLineValues: kein Bds003 vorhanden"));
        return false;
    }
    const BescheidVariable* taken = nullptr;
    for (const QString& part : var.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const BescheidVariable* entry = notice->entry(part);
        if (!entry) {
            diagnose(QStringLiteral("BescheidpruefungPruefwidget::getLineValues: var %1 nicht vorhanden").arg(var));
            return false;
        }
        if (entry->isVorhanden()) {
            taken = entry;
            values.variable = part;
            break;
        }
    }
    if (!taken)
        return false;
    const QString type = taken->getTypName();
    // The program's value is the one at filing: the difference was computed from it.
    values.finanzamt = valueText(*taken, taken->getFinanzamtWert());
    values.programm = valueText(*taken, taken->getProgrammwertAbgabe());
    if (!type.contains(QLatin1String("_TXT"))) {
        if (!type.contains(QLatin1String("_INT"))) {
            values.differenz = taken->getDifferenz().getText(2, EuroType::Grouped | EuroType::CurrencySign);
            values.gelesen = taken->isGelesen();
        }
        values.finanzamtFehlt = taken->isFinanzamtFehlt();
        setEvaluationIcon(values, taken->getBewertung());
        values.abweichend = !values.icon.isEmpty();
    }
    readTextElem(element, QStringLiteral("text"), values.text, true);
    return true;
}

QString BescheidpruefungDefinition::valueText(const BescheidVariable& entry, const DatenTyp& value)
{
    const QString type = entry.getTypName();
    if (type.contains(QLatin1String("_TXT")))
        return value.toQString();
    if (type.contains(QLatin1String("_INT")))
        return QString::number(value.toInt(), 10);
    return amountText(value);
}

QHash<QString, QString> BescheidpruefungDefinition::labels(const QDomElement& root)
{
    QHash<QString, QString> labels;
    // A title group's variable is shown by its sum line.
    const bool group = root.tagName() == QLatin1String("titlegroup");
    const QString text = root.firstChildElement(group ? QStringLiteral("sumtext") : QStringLiteral("text")).text().simplified();
    for (const QString& name : root.attribute(QStringLiteral("var")).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        if (!text.isEmpty())
            labels.insert(name, text);
    }
    // Document order: the first line naming a variable gives its label.
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QHash<QString, QString> below = BescheidpruefungDefinition::labels(child);
        for (auto it = below.constBegin(); it != below.constEnd(); ++it) {
            if (!labels.contains(it.key()))
                labels.insert(it.key(), it.value());
        }
    }
    return labels;
}

bool BescheidpruefungDefinition::getTitleValues(const QDomElement& element, BescheidpruefungLineValues& values)
{
    values = BescheidpruefungLineValues();
    bool counts = false;
    readAndCheckCondition(element, counts);
    if (!counts)
        return false;
    readTextElem(element, QStringLiteral("text"), values.text, true);
    const QString var = element.attribute(QStringLiteral("var"));
    const bool withoutProgram = isTrue(element.attribute(QStringLiteral("withoutProgram")));
    const bool withoutIcon = withoutProgram || isTrue(element.attribute(QStringLiteral("withoutIcon")));
    const Bds003_* notice = record();
    const BescheidVariable* entry = notice && !var.isEmpty() ? notice->entry(var) : nullptr;
    if (var.isEmpty())
        diagnose(QStringLiteral("BescheidpruefungPruefwidget::createTitle: keine var-Angabe enthalten"));
    else if (!notice)
        diagnose(QStringLiteral("BescheidpruefungPruefwidget::createTitle: kein Bds003 vorhanden"));
    else if (!entry)
        diagnose(QStringLiteral("BescheidpruefungPruefwidget::createTitle: var %1 nicht vorhanden").arg(var));
    if (!entry)
        return true;
    if (!entry->isVorhanden())
        return false;
    values.variable = var;
    values.finanzamt = amountText(entry->getFinanzamtWert());
    values.programm = withoutProgram ? QStringLiteral("-") : amountText(entry->getProgrammwertAbgabe());
    values.differenz = withoutProgram ? values.finanzamt
                                      : entry->getDifferenz().getText(2, EuroType::Grouped | EuroType::CurrencySign);
    if (!withoutIcon)
        setEvaluationIcon(values, entry->getBewertung(), QStringLiteral("ICON_OK"));
    return true;
}

} // namespace KVO
