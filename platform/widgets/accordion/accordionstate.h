#pragma once

#include <QMetaType>

namespace KVO {

// The two states of an accordion part: 0 open (content shown), 1 closed
// (header only).
enum AccordionState {
    AccordionOpen = 0,
    AccordionClosed = 1,
};

} // namespace KVO

Q_DECLARE_METATYPE(KVO::AccordionState)
