#pragma once

#include "elster/checks/kvoelsterversion.h"

namespace ElsterAPI {
class Error;
}

#include <QString>
#include <QStringList>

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

    // The kind of a line's validation record: a hint the return may go with.
    static constexpr int kRecordHinweis = 2;

    // A line of the check or the send of the owner's return: its HTML text,
    // in which %1, %2 ... stand for the literals (values from the case or the
    // tax office, never expanded as macros), and the kind of its validation
    // record (0: none).
    static ElsterErrorZeile fromText(const QString& html, const QStringList& literals, int besitzer, int recordType = 0);

    bool isEmpty() const { return m_number == 0 && m_text.isEmpty(); }
    int getBesitzer() const { return m_besitzer; }
    // The line's text for the owner, with the markers of its literals; every
    // owner reads the same text here.
    QString getHtmlText(int) const { return m_text; }
    QStringList literals() const { return m_literals; }
    bool hasRecord() const { return m_recordType != 0; }
    int getRecordType() const { return m_recordType; }
    int number() const { return m_number; }
    QString titleText() const { return m_title; }
    QString errorText() const { return m_text; }

private:
    int m_number = 0;
    QString m_title;
    QString m_text;
    QStringList m_literals;
    int m_besitzer = 0;
    int m_recordType = 0;
};
