#include "gui/style/vnfontmanager.h"

#include "core/data/datentyp.h"
#include "core/options/vnoption.h"
#include "gui/style/vnstyle.h"

#include "core/options/vnoptionsglobal.h"
#include "widgets/style/font.h"

#include <QApplication>
#include <QRegularExpression>

namespace {

struct FontType
{
    int defaultSize;
    int minimum;
    int maximum;
    bool semibold;
};

// One row per type, as the header's table documents them.
const FontType fontTypes[vnFontManager::typeCount] = {
    {11, 8, 22, true},  {10, 7, 20, false}, {9, 7, 18, false},  {9, 7, 18, false},  {10, 7, 20, false},
    {10, 7, 20, false}, {10, 7, 20, false}, {10, 7, 20, false}, {10, 7, 20, false}, {10, 7, 20, true},
    {10, 7, 20, false}, {10, 7, 20, true},  {15, 10, 30, true}, {10, 7, 20, false}, {15, 10, 30, true},
    {10, 7, 20, false}, {11, 8, 22, true},
};
constexpr int step = 1;
const QLatin1String optionSection("Schrift");

bool isKnown(int type)
{
    return type >= 0 && type < vnFontManager::typeCount;
}

QString optionKey(int type)
{
    return QStringLiteral("Typ%1").arg(type);
}

} // namespace

int vnFontManager::defaultSize(int type) const
{
    return fontTypes[isKnown(type) ? type : applicationType].defaultSize;
}

int vnFontManager::minimumSize(int type) const
{
    return fontTypes[isKnown(type) ? type : applicationType].minimum;
}

int vnFontManager::maximumSize(int type) const
{
    return fontTypes[isKnown(type) ? type : applicationType].maximum;
}

int vnFontManager::fontSize(int type) const
{
    if (!isKnown(type))
        type = applicationType;
    const vnOption* option = vnOptionsGlobal::getOption(optionKey(type), optionSection);
    const int stored = option ? option->data().toInt() : 0;
    const FontType& row = fontTypes[type];
    return stored >= row.minimum && stored <= row.maximum ? stored : row.defaultSize;
}

QList<int> vnFontManager::sizes() const
{
    QList<int> all;
    for (int type = 0; type < typeCount; ++type)
        all.append(fontSize(type));
    return all;
}

QFont vnFontManager::getFont(int type) const
{
    QFont font = QApplication::font();
    font.setPointSize(fontSize(type));
    if (isKnown(type) && fontTypes[type].semibold)
        font.setWeight(QFont::DemiBold);
    return font;
}

bool vnFontManager::isFontMin(int type) const
{
    return !isKnown(type) || fontSize(type) - step < fontTypes[type].minimum;
}

bool vnFontManager::isFontMax(int type) const
{
    return !isKnown(type) || fontSize(type) + step > fontTypes[type].maximum;
}

bool vnFontManager::incFont(int type, int steps)
{
    if (!isKnown(type))
        return false;
    return setSize(type, qMin(fontSize(type) + steps * step, fontTypes[type].maximum));
}

bool vnFontManager::decFont(int type, int steps)
{
    if (!isKnown(type))
        return false;
    return setSize(type, qMax(fontSize(type) - steps * step, fontTypes[type].minimum));
}

void vnFontManager::setToDefault(int type)
{
    if (isKnown(type))
        setSize(type, fontTypes[type].defaultSize);
}

bool vnFontManager::setSize(int type, int size)
{
    if (size == fontSize(type))
        return false;
    vnOptionsGlobal::updateOptionData(DatenTyp(size), optionKey(type), optionSection);
    return true;
}

void vnFontManager::setAppFonts()
{
    QFont font = QApplication::font();
    font.setPointSize(fontSize(applicationType));
    // Setting a font reaches every widget: only a new size is worth that.
    if (font != QApplication::font())
        QApplication::setFont(font);
    vn_refreshStyle();
}

void vnFontManager::setKvoSdkFontScale()
{
    KVO::Font::setScale(double(fontSize(applicationType)) / defaultSize(applicationType));
}

QString vnFontManager::replaceFontSizes(const QString& css) const
{
    static const QRegularExpression token(QStringLiteral("\\bFONT_(\\d+)\\b"));
    QString result;
    int position = 0;
    QRegularExpressionMatchIterator it = token.globalMatch(css);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += css.midRef(position, match.capturedStart() - position);
        result += QStringLiteral("%1pt").arg(fontSize(match.captured(1).toInt()));
        position = match.capturedEnd();
    }
    result += css.midRef(position);
    return result;
}

vnFontManager* vn_getFontManager()
{
    static vnFontManager manager;
    return &manager;
}

QFont vn_getFont(int type)
{
    return vn_getFontManager()->getFont(type);
}
