#include "fenutest.h"

#include "core/crypto/passworddigest.h"

class PasswordDigestTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PasswordDigest::setIterationsForTests(0); }

    void digestHidesThePasswordAndVerifies()
    {
        const QString password = QStringLiteral("Geheim!2017 äöü");
        const QString digest = PasswordDigest::makeDigest(password);

        QVERIFY(digest.startsWith(QStringLiteral("pbkdf2-sha256$200000$")));
        QVERIFY(digest != password);
        QVERIFY(!digest.contains(password));
        QVERIFY(!digest.contains(QStringLiteral("Geheim")));
        QVERIFY(!digest.toUtf8().contains(password.toUtf8().toBase64()));

        QVERIFY(PasswordDigest::matches(digest, password));
        QVERIFY(!PasswordDigest::matches(digest, QStringLiteral("geheim!2017 äöü")));
        QVERIFY(!PasswordDigest::matches(digest, QString()));
        // A fresh salt each time: the same password never gives the same digest.
        QVERIFY(PasswordDigest::makeDigest(password) != digest);
    }

    void digestMadeWithTheTestCountVerifiesWithItsOwnCount()
    {
        PasswordDigest::setIterationsForTests(1000);
        const QString digest = PasswordDigest::makeDigest(QStringLiteral("x"));
        PasswordDigest::setIterationsForTests(0);
        QVERIFY(digest.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
        QVERIFY(PasswordDigest::matches(digest, QStringLiteral("x")));
    }

    void knownDigestVerifies()
    {
        // PBKDF2-HMAC-SHA256("password", "salt", 4096), RFC 7914 section 11.
        const QString digest = QStringLiteral("pbkdf2-sha256$4096$c2FsdA==$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o=");
        QVERIFY(PasswordDigest::matches(digest, QStringLiteral("password")));
        QVERIFY(!PasswordDigest::matches(digest, QStringLiteral("passwort")));
    }

    void malformedDigestsNeverMatch_data()
    {
        QTest::addColumn<QString>("digest");
        QTest::newRow("password kept in the clear") << "password";
        QTest::newRow("empty") << "";
        QTest::newRow("other scheme") << "pbkdf2-sha1$4096$c2FsdA==$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o=";
        QTest::newRow("missing part") << "pbkdf2-sha256$4096$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o=";
        QTest::newRow("iterations not a number") << "pbkdf2-sha256$viele$c2FsdA==$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o=";
        QTest::newRow("too few iterations") << "pbkdf2-sha256$1$c2FsdA==$Eg+2z/z4syxD5yJSVsT4N6hlSMkszDVICAWYfLcL4Xs=";
        QTest::newRow("too many iterations") << "pbkdf2-sha256$999999999$c2FsdA==$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o=";
        QTest::newRow("salt not base64") << "pbkdf2-sha256$4096$c2F*dA==$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o=";
        QTest::newRow("empty salt") << "pbkdf2-sha256$4096$$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o=";
        QTest::newRow("short key") << "pbkdf2-sha256$4096$c2FsdA==$xeR41ZKIyEGqUw22";
    }

    void malformedDigestsNeverMatch()
    {
        QFETCH(QString, digest);
        QVERIFY(!PasswordDigest::matches(digest, QStringLiteral("password")));
    }
};

FENU_TEST_MAIN(PasswordDigestTest)
#include "tst_passworddigest.moc"
