#include "steuer/mainfilter.h"

bool isFilterNodeVisible(int)
{
    return true;
}
