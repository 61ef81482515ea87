#pragma once

#include <QString>

#include <functional>
#include <memory>

class DatenBase;

// Data objects of their own class that dialogs and wizards make by class
// name (a wizard's state between its pages). Registered before main by
// static objects of the library that defines the class.
using DatenBaseMaker = std::function<std::unique_ptr<DatenBase>()>;

// A second registration of the name replaces the first. Answers true, so
// that a static object can hold the answer.
bool vnAddDatenBaseBuildList(const QString& className, const DatenBaseMaker& maker);
// A new object of the class; null for a name nobody registered.
std::unique_ptr<DatenBase> vn_buildDatenBase(const QString& className);
