#include "core/params/hortelparameter.h"

#include "base/log/vnlog.h"
#include "core/ini/fenuini.h"
#include "core/params/testmode.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>

namespace {

std::unique_ptr<HortelParameter>& instance()
{
    static std::unique_ptr<HortelParameter> parameters;
    return parameters;
}

// Decimal, or hexadecimal after "0x".
bool parseNumber(const QString& text, qint64 low, qint64 high, qint64* value)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 v = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toLongLong(&ok, 16)
                                                                             : t.toLongLong(&ok, 10);
    if (!ok || v < low || v > high)
        return false;
    *value = v;
    return true;
}

bool isCode(const QString& text, int maxLength)
{
    static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9_]*$"));
    return text.size() <= maxLength && code.match(text).hasMatch();
}

// "-name" and "-name=1" switch on, "-name=0" switches off.
bool parseSwitch(const QString& text, bool* on)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("1"))
        *on = true;
    else if (t == QLatin1String("0"))
        *on = false;
    else
        return false;
    return true;
}

} // namespace

HortelParameter::HortelParameter(const QStringList& arguments)
{
    parse(arguments);
    readSettings();
}

HortelParameter::~HortelParameter() = default;

HortelParameter* HortelParameter::init(const QStringList& arguments)
{
    instance() = std::make_unique<HortelParameter>(arguments);
    KvoPlatformApi::resetTestFlags();
    return instance().get();
}

HortelParameter* HortelParameter::getInstanz()
{
    return instance().get();
}

bool HortelParameter::inMVMode()
{
    return getInstanz() && getInstanz()->isMVMode() != 0;
}

void HortelParameter::release()
{
    instance().reset();
    KvoPlatformApi::resetTestFlags();
}

const HortelParameter* vn_getConstHortelParameterPtr()
{
    return HortelParameter::getInstanz();
}

void HortelParameter::parse(const QStringList& arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!argument.startsWith(QLatin1Char('-'))) {
            m_projects.append(argument);
            continue;
        }
        const QString body = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const int equals = body.indexOf(QLatin1Char('='));
        const QString name = (equals < 0 ? body : body.left(equals)).toUpper();
        if (name.isEmpty())
            continue;
        // A flag without a value is empty but not null.
        m_options.insert(name, equals < 0 ? QStringLiteral("") : body.mid(equals + 1));
    }
}

bool HortelParameter::pick(const QString& name, bool fromIni, const std::function<bool(const QString&)>& accept)
{
    QStringList sources;
    if (existOption(name))
        sources.append(getOption(name));
    if (fromIni) {
        const QString stored = FenuIni(QStringLiteral("Start")).getString(name.toLower());
        if (!stored.isNull())
            sources.append(stored);
    }
    for (const QString& text : qAsConst(sources)) {
        if (accept(text))
            return true;
        vn_logWarning(QStringLiteral("start parameter %1: \"%2\" is no valid value; ignored").arg(name, text.left(64)));
    }
    return false;
}

void HortelParameter::readSettings()
{
    // Acceptors that store a valid text in the member they were made for.
    const auto number = [](auto& target, qint64 low, qint64 high) {
        return [&target, low, high](const QString& text) {
            qint64 v = 0;
            if (!parseNumber(text, low, high, &v))
                return false;
            target = static_cast<std::remove_reference_t<decltype(target)>>(v);
            return true;
        };
    };
    const auto code = [](QString& target, int maxLength, bool mayBeEmpty) {
        return [&target, maxLength, mayBeEmpty](const QString& text) {
            if (!isCode(text, maxLength) || (text.isEmpty() && !mayBeEmpty))
                return false;
            target = text;
            return true;
        };
    };

    const bool fromIni = true;
    pick(QStringLiteral("edition"), fromIni, number(m_editionKind, 1, 18));
    pick(QStringLiteral("subcode"), fromIni, code(m_subcode, 32, true));
    pick(QStringLiteral("variant"), fromIni, number(m_variant, 1, 99));
    pick(QStringLiteral("taxmode"), fromIni, [this](const QString& text) {
        qint64 v = 0;
        if (!parseNumber(text, 1, 0xFFFFFFFFLL, &v) || (v & (v - 1)) != 0)
            return false;   // one mode bit only
        m_taxMode = static_cast<unsigned long>(v);
        return true;
    });
    pick(QStringLiteral("progid"), fromIni, code(m_progId, 64, false));
    pick(QStringLiteral("start"), fromIni, code(m_startCode, 64, true));

    const bool commandLineOnly = false;
    pick(QStringLiteral("mv"), commandLineOnly, number(m_mvMode, 0, std::numeric_limits<int>::max()));
    pick(QStringLiteral("plh"), commandLineOnly, [this](const QString& text) {
        bool on = false;
        if (!parseSwitch(text, &on))
            return false;
        m_plhMode = on ? 1 : 0;
        return true;
    });
    pick(QStringLiteral("iotest"), commandLineOnly, [this, number](const QString& text) {
        if (!text.isEmpty())
            return number(m_ioTest, 1, std::numeric_limits<int>::max())(text);
        m_ioTest = 1;
        return true;
    });
    m_hasTestFlags = pick(QStringLiteral("testflags"), commandLineOnly, number(m_testFlags, 0, 0xFFFFFFFFLL));
    for (const QString& item : getOption(QStringLiteral("subtest")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        m_subTests.append(item.trimmed());
}

bool HortelParameter::getSwitch(const QString& name, bool* on) const
{
    return existOption(name) && parseSwitch(getOption(name), on);
}

bool HortelParameter::isProgramInstalled(int year, QString& path) const
{
    const QFileInfo program(FenuIni(QStringLiteral("Installation")).getString(QStringLiteral("Program%1").arg(year)));
    if (program.filePath().isEmpty() || !program.isFile() || !program.isExecutable())
        return false;
    path = program.absoluteFilePath();
    return true;
}

bool HortelParameter::isTestMode(const QString& name) const
{
    const QString mode = getTestMode();
    return !name.isEmpty() && (mode == name || mode.section(QLatin1Char('.'), 0, 0) == name);
}

bool HortelParameter::isSubTest(const QString& name) const
{
    if (name.isEmpty())
        return false;
    if (name.endsWith(QLatin1Char('_')))
        return !getSubTest(name).isEmpty();
    return m_subTests.contains(name);
}

QString HortelParameter::getSubTest(const QString& prefix) const
{
    for (const QString& item : m_subTests)
        if (item.startsWith(prefix))
            return item;
    return QString();
}
