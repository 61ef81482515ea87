#include "widgets/recycling/recyclinglistadapter.h"

namespace KVO {

RecyclingListAdapter::RecyclingListAdapter(QObject* parent)
    : QObject(parent)
{
}

} // namespace KVO
