#pragma once

#include <QString>
#include <QStringList>

class WebViewEngine;

// The web engine module (webviewengine.h) as found: its engine, or null and
// the reason. The module is loaded once and stays loaded.
struct WebViewModule
{
    WebViewEngine* engine = nullptr;
    QString problem;

    // The module beside the program (the installed program folder), else,
    // for a program inside the build folder (the tests), in the build's
    // program folder; looked for once.
    static const WebViewModule& ofProgram();
    // The module in the first of folders that holds one.
    static WebViewModule loadFrom(const QStringList& folders);
    // The module's file name ("libfenuwebview.so").
    static QString fileName();
};
