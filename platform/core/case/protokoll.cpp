#include "core/case/protokoll.h"

namespace {

// The action code under which the theme filter notes its value.
constexpr int kThemeFilterAction = 903;

} // namespace

bool Protokoll_::isThemefilterCalled(int value, QString* text) const
{
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        if (it->action == kThemeFilterAction && it->value == value) {
            if (text)
                *text = it->text;
            return true;
        }
    }
    return false;
}
