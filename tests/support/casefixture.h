#pragma once

#include "core/case/projektindex.h"
#include "core/case/steuer.h"
#include "core/data/datentyp.h"

// A fresh case in the default slot, made the active slot, while it lives.
class CaseFixture
{
public:
    CaseFixture()
    {
        ProjektIndex::setActiveIndex(ProjektIndex::defaultIndex());
        m_steuer = vn_neuesProjekt(ProjektIndex::defaultIndex());
    }
    ~CaseFixture() { DeleteSteuerPtr(ProjektIndex::defaultIndex()); }
    CaseFixture(const CaseFixture&) = delete;
    CaseFixture& operator=(const CaseFixture&) = delete;

    Steuer* steuer() const { return m_steuer; }
    void set(const QString& path, const DatenTyp& value) { m_steuer->setValue(path, value); }
    DatenTyp value(const QString& path) const { return m_steuer->getValue(path); }

private:
    Steuer* m_steuer;
};
