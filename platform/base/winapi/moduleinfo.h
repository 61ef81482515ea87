#pragma once

#include <QString>

// Logs the version information of the program's modules as one titled block
// (the text, or "Modulinformationen" when it is empty): the program, the Qt
// it runs on and was built with, and each platform library noted in the
// module registry. The platform libraries are built with the program, so
// they carry its version.
void vn_writeModuleInfo(const QString& text);
