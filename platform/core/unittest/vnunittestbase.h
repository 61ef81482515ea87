#pragma once

#include <QList>
#include <QString>

// A developer unit test built into the program. Each test is one static object
// of its class; constructing the base registers it, destroying it removes it.
// The derived constructor fills the four texts. The test run calls execute.
class vnUnitTestBase
{
public:
    vnUnitTestBase();
    virtual ~vnUnitTestBase();
    vnUnitTestBase(const vnUnitTestBase&) = delete;
    vnUnitTestBase& operator=(const vnUnitTestBase&) = delete;

    // The entry the test run calls; the default logs the kind and the name
    // separated by a blank and runs run.
    virtual void execute();
    // The body of tests that keep execute.
    virtual void run();

    QString getName() const { return QString::fromUtf8(m_name); }
    QString getKind() const { return QString::fromUtf8(m_kind); }
    QString getSource() const { return QString::fromUtf8(m_source); }
    // A test id: a capital T and four digits, e.g. "T3000".
    QString getGroup() const { return QString::fromUtf8(m_group); }

    // The registered tests, in the order of group and name.
    static QList<vnUnitTestBase*> registeredTests();
    static vnUnitTestBase* findTest(const QString& name);

protected:
    const char* m_name = "";
    const char* m_kind = "";
    const char* m_source = "";
    const char* m_group = "";
};

// Runs the registered tests whose name matches the pattern (a regular
// expression over the whole name; empty: all), in the order of group and
// name. A pattern that is no expression or matches no test is an error line.
// Answers how many tests ran.
int vn_runTest(const QString& pattern);

// For tests that report their checks: each failed check is logged as an error
// and counted, so the harness can tell a passed run from a failed one.
class IUnitTestExtension
{
public:
    virtual ~IUnitTestExtension();

    int failureCount() const { return m_failures; }

protected:
    void resetFailures() { m_failures = 0; }
    void logCheck(const QString& description);
    void fail(const QString& description);

private:
    int m_failures = 0;
};
