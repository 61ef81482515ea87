#include "core/global/mandantglobal.h"

#include <memory>

MandantGlobal* GetMandantGlobal(int which)
{
    static std::unique_ptr<MandantGlobal> state;
    if (which == -1) {
        state.reset();
        return nullptr;
    }
    if (!state)
        state = std::make_unique<MandantGlobal>();
    return state.get();
}
