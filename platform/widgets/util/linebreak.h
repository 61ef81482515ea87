#pragma once

#include <QStringList>

class QFontMetrics;

// Breaks a text into the lines a painter draws within a width: at blanks,
// as many words on a line as fit. A word wider than the width stands on a
// line of its own and is not cut. An empty text gives no line.
QStringList vn_lineBreakText(const QString& text, const QFontMetrics& metrics, int width);
