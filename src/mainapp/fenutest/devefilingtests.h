#pragma once

#include <QString>

class kvoElsterEinspruchData;

// The developer menu's tests of the e-filing windows: a made-up objection
// (122 preview, 123 send) and an objection (124, 125) or annual return
// (126 check, 127 preview, 128 send) read from a JSON file. A sent
// objection prints on the current printer, a sent return on the private
// printer "JSON-TestPrinter" (a PDF in the data folder).
class DevEfilingTests
{
public:
    // The largest JSON file read.
    static constexpr qint64 maxFileBytes = 10 * 1024 * 1024;

    static bool handles(int code);
    void run(int code);

    // The objection of codes 122 and 123 for the taxpayer of the active case:
    // three placeholder reasons, today's date.
    static kvoElsterEinspruchData testObjection();

private:
    void objection(const kvoElsterEinspruchData& data, bool send);
    void objectionFromJson(bool send);
    void annualReturnFromJson(int code);
    // The chosen file's text; empty with a message when it is missing,
    // unreadable or too large.
    bool readJson(const QString& caption, QString* text);
    void showJsonError(const QString& error);
};
