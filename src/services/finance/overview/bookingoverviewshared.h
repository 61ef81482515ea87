#pragma once

#include "accounts/booking/bookingtaxcategory.h"

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QVector>

namespace KVO {

class BookingOverviewFilterModel;
class BookingOverviewModel;

// The booking overview's registry for the run: the current model, its proxy
// and the category tree, through which every pane reaches them, and the
// pictures of the tax categories.
class BookingOverviewShared
{
public:
    static BookingOverviewShared& instance();

    BookingOverviewModel* model() const { return m_model; }
    void setModel(BookingOverviewModel* model) { m_model = model; }
    BookingOverviewFilterModel* proxy() const { return m_proxy; }
    void setProxy(BookingOverviewFilterModel* proxy) { m_proxy = proxy; }
    const QVector<BookingTaxCategory>& categories() const { return m_categories; }
    void setCategories(const QVector<BookingTaxCategory>& categories) { m_categories = categories; }

    // Size 0: 16 x 16, size 1: 24 x 24; null for an unknown id. Each is
    // drawn once for the run: the tree repaints its rows while bookings come
    // in and while the user types.
    QPixmap categoryPixmap(const QString& categoryId, int size);
    bool hasCategoryPicture(const QString& categoryId);
    // The 16 x 16 picture if it is drawn already, else null: for a paint that
    // must not wait for the first drawing of every picture (tens of ms).
    QPixmap drawnCategoryPixmap(const QString& categoryId) const;
    // Draws one 16 x 16 picture not drawn yet; false once all are drawn.
    bool drawNextCategoryPixmap();

    // Deletes the registered model (and with it the proxy) and forgets both.
    void releaseModel();
    // A model that ends otherwise takes itself out.
    void forgetModel();

private:
    BookingOverviewShared() = default;
    void loadPictures();

    BookingOverviewModel* m_model = nullptr;
    BookingOverviewFilterModel* m_proxy = nullptr;
    QVector<BookingTaxCategory> m_categories;
    QHash<QString, QIcon> m_pictures;
    QHash<QString, QPixmap> m_drawn[2];  // by size; null where there is no picture
    bool m_picturesLoaded = false;
};

} // namespace KVO
