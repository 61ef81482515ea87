#pragma once

#include "core/case/projektindex.h"

#include <QString>

class QWidget;
class Steuer;

// A case file of this year and of another mode, read into a spare slot to
// take data from: it must be a case of one of the modes, of this tax year and
// no newer program version, and its password must be given. The file is only
// read; the slot is freed when the object goes.
class SourceCase
{
public:
    // modes: the PROGRAM_MODE bits a source may have; kind: what such a case
    // is called in a message ("ein Minijob-Fall").
    SourceCase(const QString& path, quint32 modes, const QString& kind, QWidget* parent);
    ~SourceCase();
    SourceCase(const SourceCase&) = delete;
    SourceCase& operator=(const SourceCase&) = delete;

    // Empty when the case can be used; else why not, naming the file.
    const QString& error() const { return m_error; }
    Steuer* steuer() const;
    ProjektIndex slot() const { return m_slot; }
    // The file's PROGRAM_MODE.
    quint32 mode() const { return m_mode; }

private:
    ProjektIndex m_slot;
    bool m_loaded = false;
    quint32 m_mode = 0;
    QString m_error;
};
