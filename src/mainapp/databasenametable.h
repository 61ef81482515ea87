#pragma once

// One database slot of the product: file name and data-source name.
struct DatabaseNameEntry
{
    const char* fileName;
    const char* dataSourceName;
};

// Slots 0 to 25, then an end row whose two entries are null.
extern const DatabaseNameEntry databaseNameTable[];
constexpr int databaseNameTableSlots = 26;
