#pragma once

// A member of a plain struct with its name: the field tables that list
// inputs, law values and result figures by name are built from these.

namespace TaxCalc {

template <class Struct, class Value>
struct NamedMember
{
    const char* name;
    Value Struct::*member;
    const char* meaning = "";
};

} // namespace TaxCalc
