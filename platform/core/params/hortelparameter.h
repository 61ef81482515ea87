#pragma once

#include "core/project/programmode.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

// The start parameters of the process. Arguments have the form "-name=value"
// or "-name" (names without regard to letter case); other arguments are case
// files. Known names:
//   -edition=<1..18>      edition kind
//   -subcode=<code>       edition sub-code, e.g. OMRA
//   -variant=<n>          program variant (program_is)
//   -taxmode=<mode>       program mode of the tax mode, e.g. 2 or 0x4000000
//   -progid=<code>        edition code tested by vnOptionsGlobal::isProg
//   -start=<code>         start code of the mode selection
//   -mv=<n>               client-management mode
//   -plh[=0|1]            help-association edition
//   -ioconvert, -convertall, -autostart[=text]
//   -test[=name]          developer test mode (name, optionally "name.part")
//   -testsubmode=<text>   its sub-mode
//   -subtest=<a,b,...>    developer sub-test switches
//   -iotest[=n]           developer I/O test (n defaults to 1)
//   -testflags=<n>        developer test-flag word
// Numbers are decimal or hexadecimal with "0x". Edition, sub-code, variant,
// tax mode, edition code and start code not given on the command line come
// from the section [Start] of the ini file (keys in lower case). A value that
// does not fit is logged and ignored. Every argument "-name[=value]" can also
// be asked for with existOption/getOption (component switches use this).
class HortelParameter
{
public:
    explicit HortelParameter(const QStringList& arguments);
    virtual ~HortelParameter();
    HortelParameter(const HortelParameter&) = delete;
    HortelParameter& operator=(const HortelParameter&) = delete;

    // Makes the process-wide start parameters from the arguments (the first
    // is the program) and returns them.
    static HortelParameter* init(const QStringList& arguments);
    // The process-wide start parameters; null before init().
    static HortelParameter* getInstanz();
    // Whether the process runs in client-management mode; false before init().
    static bool inMVMode();
    static void release();

    virtual int getEditionKind() const { return m_editionKind; }
    QString get_subcode() const { return m_subcode; }
    // 0x80000000 when no tax mode was given.
    unsigned long getProgramModeFromTaxMode() const { return m_taxMode; }
    int getProgramVariant() const { return m_variant; }
    QString getProgId() const { return m_progId; }
    QString getStartModus() const { return m_startCode; }

    int isMVMode() const { return m_mvMode; }
    void setMVMode(int mode) { m_mvMode = mode; }
    int isPLHMode() const { return m_plhMode; }
    bool isIOConvert() const { return existOption(QStringLiteral("ioconvert")); }
    bool convertAllProjects() const { return existOption(QStringLiteral("convertall")); }
    // Null when not given; empty when given without a value.
    QString autostart() const { return getOption(QStringLiteral("autostart")); }
    void getProjectList(QStringList& list) const { list = m_projects; }
    // The working folder when the parameters were read: relative case
    // names are relative to it, whatever folder the program moves to.
    QString startFolder() const { return m_startFolder; }

    bool existOption(const QString& name) const { return m_options.contains(name.toUpper()); }
    // Null when not given.
    QString getOption(const QString& name) const { return m_options.value(name.toUpper()); }
    // A switch given as "-name" or "-name=1" (on) or "-name=0" (off); false
    // when not given or not a switch value.
    bool getSwitch(const QString& name, bool* on) const;

    // The program of that tax year is installed: its executable is named in
    // the ini file (section [Installation], key "Program<year>") and exists.
    bool isProgramInstalled(int year, QString& path) const;

    // Developer test modes.
    bool isAnyTest() const { return existOption(QStringLiteral("test")) || m_ioTest != 0; }
    // A test run: a test mode, the I/O test or a conversion run.
    bool isTestRun() const { return isAnyTest() || isIOConvert() || convertAllProjects(); }
    QString getTestMode() const { return getOption(QStringLiteral("test")); }
    // The test mode is that name, or its part before the first ".".
    bool isTestMode(const QString& name) const;
    QString getTestSubMode() const { return getOption(QStringLiteral("testsubmode")); }
    // A sub-test switch is on; a name ending in "_" matches every switch
    // that begins with it.
    bool isSubTest(const QString& name) const;
    // The first sub-test switch that begins with the prefix.
    QString getSubTest(const QString& prefix) const;
    int getIOTest() const { return m_ioTest; }
    bool hasTestFlags() const { return m_hasTestFlags; }
    quint32 getTestFlags() const { return m_testFlags; }

private:
    void parse(const QStringList& arguments);
    void readSettings();
    // Offers the parameter's text from the command line, then (fromIni) from
    // the ini file, to accept; the first text it takes wins, the others are
    // logged. False when no text was taken.
    bool pick(const QString& name, bool fromIni, const std::function<bool(const QString&)>& accept);

    QMap<QString, QString> m_options;
    QStringList m_projects;
    QString m_startFolder;
    QStringList m_subTests;
    int m_editionKind = 2;
    QString m_subcode;
    int m_variant = 2;
    unsigned long m_taxMode = PROGRAM_MODE::MODUS_AUS_DATEI;
    QString m_progId = QStringLiteral("HQ_STD");
    QString m_startCode;
    int m_mvMode = 0;
    int m_plhMode = 0;
    int m_ioTest = 0;
    bool m_hasTestFlags = false;
    quint32 m_testFlags = 0;
};

// The process-wide start parameters; null when there are none.
const HortelParameter* vn_getConstHortelParameterPtr();
