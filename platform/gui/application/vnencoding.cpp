#include "gui/application/vnencoding.h"

#include <QTextCodec>

bool vn_initDefaultEncoding()
{
    QTextCodec* codec = QTextCodec::codecForName("UTF-8");
    if (!codec)
        return false;
    QTextCodec::setCodecForLocale(codec);
    return true;
}
