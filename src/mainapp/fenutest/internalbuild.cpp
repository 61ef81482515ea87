/*
 * Turns the compile-time switch into a function that callers can ask at run time.
 */
#include "mainapp/fenutest/internalbuild.h"

bool vn_isInternal()
{
#ifdef FENU_INTERNAL_BUILD
    return true;
#else
    return false;
#endif
}
