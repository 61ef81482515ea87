#pragma once

#include "core/data/eurotype.h"

// The trigger of the user survey after an assessment check: it would be
// handed the refund of the notice and of the program. This program asks for
// no survey, so tax figures never leave it: surveyWanted is always false
// and the setters keep nothing.
class KvoTriggerSurvey
{
public:
    static KvoTriggerSurvey* instance()
    {
        static KvoTriggerSurvey survey;
        return &survey;
    }
    // The state at the program's start: nothing to ask, nothing kept.
    void setInitialState() {}
    static bool surveyWanted() { return false; }
    static void setErstattungFromBescheid(const EuroType&) {}
    static void setErstattungFromProgramm(const EuroType&) {}
};
