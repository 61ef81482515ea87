#include "gui/script/fontsizeparserfunction.h"

#include "core/script/checkergtype.h"

#include <QApplication>
#include <QFontInfo>

namespace {

// The engine offers calls by ascending type; the program's own dispatcher
// comes later (type 3) and never sees this name.
constexpr int kFunctionType = 2;

int number(const QString& argument, int fallback)
{
    bool ok = false;
    const int value = argument.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

void FontSizeParserfunction::registerOnce()
{
    static const bool registered = [] {
        vnParserfunctionFactory* factory = vnParserfunctionFactory::getParserfunctionFactory();
        if (factory)
            factory->addFunction(QStringLiteral("dynamicFontSizeHtml"), new FontSizeParserfunction, kFunctionType);
        return factory != nullptr;
    }();
    Q_UNUSED(registered)
}

int FontSizeParserfunction::parse(const QString& name, const QString& args, QString& result, int& ergType,
                                  parseStruct*)
{
    if (name != QLatin1String("dynamicFontSizeHtml"))
        return 0;
    const QStringList parts = args.split(QLatin1Char(','));
    const int base = number(parts.value(0), QFontInfo(QApplication::font()).pixelSize());
    const int steps = number(parts.value(1), 0);
    result = QStringLiteral("%1px").arg(qMax(1, base + steps));
    ergType = CheckErgType::erg_text;
    return 1;
}
