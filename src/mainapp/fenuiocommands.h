#pragma once

// Commands the case-file code posts to or runs on the main window.
namespace FenuIoCommands {
enum : unsigned {
    FormEntry = 3019,       // enter the form entry
    PlanningOff = 3021,     // switch the planning mode off
    CloseCase = 3079,       // leave the case after the save question
    AutoSave = 3182,        // an auto-save falls due (AutoSave::initAutoSave)
};
} // namespace FenuIoCommands
