#pragma once

#include <QString>

// The style sheets of the program's styles by their resource name
// "kvo://<style>/TXT/<NAME>", kept in the resources as
// ":/style/<style>/<NAME>.css" (resources/style/<style>/).

// The sheet as written; empty (logged) when the style has no such sheet or
// the name is not of that form.
QString kvo_readStyleResource(const QString& location);
// The sheet with its text macros ($COLOR(...)) expanded in the plain
// configuration of the services' parser; empty like kvo_readStyleResource.
QString kvo_styleSheet(const QString& location);
// A sheet file (a developer's working copy), read and expanded alike.
QString kvo_styleSheetFile(const QString& path);
