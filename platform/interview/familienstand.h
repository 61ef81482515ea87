#pragma once

#include <QString>

// The family status code (aa1_Familienstand, FamilienstandTYPE) of its text
// as the personal-data form offers it ("verheiratet"), compared without
// regard to case or surrounding blanks; -1 for any other text.
int getFamilienStandFromString(const QString& text);
