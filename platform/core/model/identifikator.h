#pragma once

#include "core/model/besitzertype.h"
#include "core/model/vnpath.h"

// Names one form page or data record for the views: either by number
// (form number, sub-number, owner kind, kind of identifier and two further
// words, which every caller so far passes as 0) or by a data or dialog path.
class Identifikator
{
public:
    Identifikator() = default;
    Identifikator(int number, int subNumber, int besitzer, int kind, int variant, int flags);
    explicit Identifikator(const QString& path);

    int number() const { return m_number; }
    int subNumber() const { return m_subNumber; }
    BesitzerType besitzer() const { return m_besitzer; }
    int kind() const { return m_kind; }
    int variant() const { return m_variant; }
    int flags() const { return m_flags; }

    bool hasPath() const { return m_byPath; }
    const vnPath& path() const { return m_path; }
    // A numbered identifier, or one made from a well-formed path.
    bool isValid() const { return hasPath() ? m_path.isValid() : m_number != 0; }

    bool operator==(const Identifikator& other) const;
    bool operator!=(const Identifikator& other) const { return !(*this == other); }

private:
    int m_number = 0;
    int m_subNumber = 0;
    BesitzerType m_besitzer = BesitzerKeiner;
    int m_kind = 0;
    int m_variant = 0;
    int m_flags = 0;
    bool m_byPath = false;
    vnPath m_path;
};
