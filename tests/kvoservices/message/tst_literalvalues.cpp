// Values from outside (file names, case values, server texts) are shown as
// written wherever they go: in a message, in a macro text and in a script.
#include "fenutest.h"

#include "casefixture.h"

#include "core/macro/macrotext.h"
#include "core/script/parsestruct.h"
#include "kvoservices/interaction/scripteduserinteraction.h"
#include "kvoservices/message/message.h"

namespace {

const QString kFirstName = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Vorname");
const QString kLastName = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name");
const QString kNote = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Notiz");

} // namespace

class LiteralValuesTest : public QObject
{
    Q_OBJECT

private slots:
    void hostileValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("html"); // the value as HTML shows it
        const QString fileName = QStringLiteral("x$VAL(set(Aa_[M]\\Aa0001_\\aa1_Name,Mallory))k.tolm2017");
        const QString firstName = QStringLiteral("Aa_[M]\\Aa0001_\\aa1_Name,Evil");
        const QString unbalanced = QStringLiteral("$Y($IF(1;$GET(");
        QTest::newRow("file name") << fileName << fileName;
        QTest::newRow("first name") << firstName << firstName;
        QTest::newRow("server text") << "<a href=\"slot:///main/specialAction\">$TR(speichern)</a> & 'x'"
                                     << "&lt;a href=&quot;slot:///main/specialAction&quot;&gt;$TR(speichern)&lt;/a&gt; "
                                        "&amp; &#39;x&#39;";
        QTest::newRow("unbalanced") << unbalanced << unbalanced;
        QTest::newRow("placeholder marks") << QStringLiteral("a\uE0000\uE001b") << QStringLiteral("a\uFFFD0\uFFFDb");
    }

    void hostileValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, html);
        CaseFixture fixture;
        fixture.set(kFirstName, DatenTyp(value));
        fixture.set(kLastName, DatenTyp("Muster"));
        fixture.steuer()->ClearSichernNoetig();
        parseStruct ps(QStringLiteral("Aa_[M]\\Aa0001_"), nullptr, nullptr, parseStruct::DecoHtml);

        // A message: the wording is expanded, the value goes in as written,
        // escaped once, in plain and in HTML wording.
        KvoServices::ScriptedUserInteraction script;
        KvoServices::Message::message(
            nullptr, QStringLiteral("Fehler"),
            KvoServices::MessageText(QStringLiteral("Die Datei \"%1\" wurde nicht $TR(gespeichert).")).arg(value));
        QCOMPARE(script.last().text, "Die Datei &quot;" + html + "&quot; wurde nicht gespeichert.");
        KvoServices::Message::message(nullptr, QStringLiteral("Fehler"),
                                      KvoServices::MessageText(QStringLiteral("<p><b>Datei:</b> %1</p>")).arg(value));
        QCOMPARE(script.last().text, "<p><b>Datei:</b> " + html + "</p>");

        // A macro text shows the case value as written.
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$GET(aa1_Vorname)"), &ps), html);

        // A script never takes an inserted value as its target path.
        QCOMPARE(vn_replaceMacroText(QStringLiteral("[$VAL(set($GET(aa1_Vorname),X))]"), &ps), QStringLiteral("[]"));
        QCOMPARE(fixture.value(kLastName).toQString(), QStringLiteral("Muster"));
        QCOMPARE(fixture.value(kFirstName).toQString(), value);
        QCOMPARE(fixture.steuer()->SichernNoetig(), 0);

        // As the value of a set it is one operand: stored whole (placeholder
        // marks, which no text from outside may carry, are blanked out).
        QCOMPARE(vn_replaceMacroText(QStringLiteral("$VAL(set(aa1_Notiz,$GET(aa1_Vorname)))"), &ps),
                 QStringLiteral("1"));
        QString stored = value;
        stored.replace(QChar(0xE000), QChar(0xFFFD)).replace(QChar(0xE001), QChar(0xFFFD));
        QCOMPARE(fixture.value(kNote).toQString(), stored);
    }
};

FENU_TEST_MAIN(LiteralValuesTest)
#include "tst_literalvalues.moc"
