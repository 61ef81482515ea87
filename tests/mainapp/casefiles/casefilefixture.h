#pragma once

// Helpers of the case-file tests (main window and its bases).

#include "core/case/projektindex.h"
#include "core/global/coreglobals.h"
#include "core/ini/fenuini.h"
#include "core/options/optionstore.h"
#include "kvoservices/interaction/scripteduserinteraction.h"

#include <QFile>
#include <QStringList>
#include <QtTest>

namespace CaseFileFixture {

// A fresh run: no option or ini file, the core's state reset, an empty
// case in the active slot.
inline void startAfresh()
{
    QFile::remove(KvoPlatformApi::OptionStore::defaultPath());
    QFile::remove(FenuIni::getDefaultIniPath());
    KvoPlatformApi::resetCoreGlobals();
    DeleteSteuerPtr(ProjektIndex::activeIndex());
    vn_neuesProjekt(ProjektIndex::activeIndex());
}

// Answers text questions in order; a null entry closes or cancels the
// question it meets.
inline void answerInOrder(KvoServices::ScriptedUserInteraction& script, const QStringList& texts)
{
    for (const QString& text : texts) {
        if (text.isNull())
            script.answerNothing();
        else
            script.answerText(text);
    }
}

inline QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace CaseFileFixture
