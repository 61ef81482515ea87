#pragma once

// Whether this is an internal build (CMake option FENU_INTERNAL_BUILD): only
// then do developer views show a case's personal data.
bool vn_isInternal();
