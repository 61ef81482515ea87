/*
 * Hands out category pictures by id, loading the icon table at the first call that needs it and
 * keeping each drawn pixmap under its size and id. Drawing happens in categoryPixmap;
 * drawNextCategoryPixmap picks an id and calls it, so the 16 pixel cache can be filled in small
 * steps, while drawnCategoryPixmap just looks into that cache. The object also lets go of the
 * booking model.
 */
#include "services/finance/overview/bookingoverviewshared.h"

#include "services/finance/overview/bookingoverviewmodel.h"

#include "base/log/vnlog.h"
#include "gui/style/vnstyle.h"

namespace KVO {

namespace {

const char* const kSource = "services/finance/overview/bookingoverviewshared";

} // namespace

BookingOverviewShared& BookingOverviewShared::instance()
{
    static BookingOverviewShared shared;
    return shared;
}

void BookingOverviewShared::loadPictures()
{
    if (m_picturesLoaded)
        return;
    m_picturesLoaded = true;
    static const char* const table[][2] = {
        {"799999", "ICON_FUERMEINESTEUER"},
        {"1010000", "ICON_NAVI_ARBEITNEHMER"},
        {"1020000", "ICON_NAVI_KAPITAL"},
        {"1030000", "ICON_NAVI_VERMIETUNG"},
        {"1040000", "ICON_NAVI_RENTE"},
        {"1050000", "ICON_EHRENAMT"},
        {"2060000", "ICON_NAVI_SONDERAUSGABEN"},
        {"2070000", "ICON_STEUERVORAUSZAHLUNG"},
        {"2080000", "ICON_NAVI_HAUSHALT"},
        {"2090000", "ICON_NAVI_AUSSERGEWOEHNLICHEBELASTUNGEN"},
        {"1060000", "ICON_STAATLICHEHILFEN"},
        {"1070000", "ICON_KINDERGELD"},
        {"1100000", "ICON_KASSENBUCH"},
        {"899999", "ICON_NICHTFUERMEINESTEUER"},
        {"999999", "ICON_BUCHUNGSUEBERSICHT"},
    };
    for (const auto& row : table)
        m_pictures.insert(QLatin1String(row[0]), vn_getIcon(QLatin1String(row[1])));
}

bool BookingOverviewShared::hasCategoryPicture(const QString& categoryId)
{
    loadPictures();
    return !m_pictures.value(categoryId).isNull();
}

QPixmap BookingOverviewShared::categoryPixmap(const QString& categoryId, int size)
{
    loadPictures();
    // Checked before m_drawn is indexed, as that array has two slots; another size, say 2, is
    // logged and gives a null pixmap.
    if (size != 0 && size != 1) {
        kvo_logAssert(kSource, __LINE__,
                      QStringLiteral("größe noch nicht behandelt (@m. harvel)"));
        return QPixmap();
    }
    if (categoryId.isEmpty() || !m_pictures.contains(categoryId))
        return QPixmap();
    QHash<QString, QPixmap>& drawn = m_drawn[size];
    auto it = drawn.constFind(categoryId);
    if (it == drawn.cend()) {
        const int pixels = size == 0 ? 16 : 24;
        // A null result is stored as well, so its id counts as drawn.
        it = drawn.insert(categoryId, m_pictures.value(categoryId).pixmap(pixels, pixels, QIcon::Normal, QIcon::Off));
    }
    return *it;
}

QPixmap BookingOverviewShared::drawnCategoryPixmap(const QString& categoryId) const
{
    return m_drawn[0].value(categoryId);
}

bool BookingOverviewShared::drawNextCategoryPixmap()
{
    loadPictures();
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it) {
        // Tests for the key, not for a non-null picture, so an icon that draws nothing can't hold
        // the loop at one id. With 15 ids and an empty cache, 15 calls return true and the next
        // returns false.
        if (!m_drawn[0].contains(it.key())) {
            categoryPixmap(it.key(), 0);
            return true;
        }
    }
    return false;
}

void BookingOverviewShared::releaseModel()
{
    // The pointers are cleared before the delete, so code run by the model's destructor already
    // finds no model or proxy here.
    BookingOverviewModel* model = m_model;
    forgetModel();
    delete model;
}

void BookingOverviewShared::forgetModel()
{
    m_model = nullptr;
    m_proxy = nullptr;
}

} // namespace KVO
