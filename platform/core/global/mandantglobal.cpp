#include "core/global/mandantglobal.h"

#include <memory>

MandantGlobal* GetMandantGlobal(int use)
{
    static std::unique_ptr<MandantGlobal> state;
    if (use < 0) {
        state.reset();
        return nullptr;
    }
    if (!state)
        state = std::make_unique<MandantGlobal>();
    return state.get();
}
