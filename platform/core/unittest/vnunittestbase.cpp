#include "core/unittest/vnunittestbase.h"

#include "base/log/vnlog.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

QList<vnUnitTestBase*>& tests()
{
    static QList<vnUnitTestBase*> list;
    return list;
}

} // namespace

vnUnitTestBase::vnUnitTestBase()
{
    tests().append(this);
}

vnUnitTestBase::~vnUnitTestBase()
{
    tests().removeAll(this);
}

void vnUnitTestBase::execute()
{
    vn_logInfo(getKind() + QLatin1Char(' ') + getName());
    run();
}

void vnUnitTestBase::run() {}

QList<vnUnitTestBase*> vnUnitTestBase::registeredTests()
{
    QList<vnUnitTestBase*> list = tests();
    std::stable_sort(list.begin(), list.end(), [](const vnUnitTestBase* a, const vnUnitTestBase* b) {
        return std::make_pair(a->getGroup(), a->getName()) < std::make_pair(b->getGroup(), b->getName());
    });
    return list;
}

vnUnitTestBase* vnUnitTestBase::findTest(const QString& name)
{
    for (vnUnitTestBase* t : tests()) {
        if (t->getName() == name)
            return t;
    }
    return nullptr;
}

int vn_runTest(const QString& pattern)
{
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern.isEmpty() ? QStringLiteral(".*")
                                                                                              : pattern));
    if (!expression.isValid()) {
        vn_logError(QStringLiteral("Testmuster \"%1\" ist kein gültiger Ausdruck").arg(pattern));
        return 0;
    }
    int ran = 0;
    for (vnUnitTestBase* test : vnUnitTestBase::registeredTests()) {
        if (!expression.match(test->getName()).hasMatch())
            continue;
        vn_logInfo(QStringLiteral("try %1").arg(test->getName()));
        test->execute();
        ++ran;
    }
    if (ran == 0)
        vn_logError(QStringLiteral("Kein Test passt zum Muster \"%1\"").arg(pattern));
    return ran;
}

IUnitTestExtension::~IUnitTestExtension() = default;

void IUnitTestExtension::logCheck(const QString& description)
{
    vn_logInfo(QStringLiteral("test %1").arg(description));
}

void IUnitTestExtension::fail(const QString& description)
{
    ++m_failures;
    vn_logError(description);
}
