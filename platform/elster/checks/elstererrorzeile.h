#pragma once

#include "elster/checks/kvoelsterversion.h"

namespace ElsterAPI {
class Error;
}

#include <QString>

// Where an e-filing error arose: the e-filing settings of the case.
class ElsterErrorSourceInfo
{
public:
    explicit ElsterErrorSourceInfo(const vnElsterCheckOptions& options) : m_options(options) {}
    const vnElsterCheckOptions& options() const { return m_options; }

private:
    vnElsterCheckOptions m_options;
};

// One line of the e-filing's error list: a number, its title and its German
// text (HTML).
class ElsterErrorZeile
{
public:
    // The return cannot be filed through ELSTER at all.
    static constexpr int kAbgabeNichtMoeglich = -8060;

    // The line of one of the e-filing's own errors; an unknown number gets a
    // general text that names it. The source is not read.
    static ElsterErrorZeile fromInternalError(int number, const ElsterErrorSourceInfo& source);

    // The line of an error the office's answer reported (a notice record the
    // program could not read whole): its number and its text as plain text
    // in a paragraph; empty for no error. The source is not read.
    static ElsterErrorZeile fromError(const ElsterAPI::Error& error, const ElsterErrorSourceInfo& source);

    bool isEmpty() const { return m_number == 0 && m_text.isEmpty(); }
    int number() const { return m_number; }
    QString titleText() const { return m_title; }
    QString errorText() const { return m_text; }

private:
    int m_number = 0;
    QString m_title;
    QString m_text;
};
