#include "fenutest.h"

#include "core/print/rtftokenizer.h"

// The small RTF of print texts and letters read token by token.
class RtfTokenizerTest : public QObject
{
    Q_OBJECT

    // The tokens as one line: characters as they are, "[" and "]" for groups,
    // "<word|number>" for control words.
    static QString tokensOf(const QString& text)
    {
        RtfTokenizer tokens(text);
        RtfTokenizer::Token token;
        QString line;
        while (tokens.next(token)) {
            switch (token.kind) {
            case RtfTokenizer::Token::Character: line += token.character; break;
            case RtfTokenizer::Token::GroupStart: line += QLatin1Char('['); break;
            case RtfTokenizer::Token::GroupEnd: line += QLatin1Char(']'); break;
            case RtfTokenizer::Token::ControlWord:
                line += QStringLiteral("<%1|%2>").arg(token.word, token.number);
                if (token.word == QLatin1String("u"))
                    tokens.skipCharacter();
                break;
            }
        }
        return line;
    }

private slots:
    void tokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tokens");
        QTest::newRow("plain text") << "Sehr geehrte" << "Sehr geehrte";
        QTest::newRow("one blank ends a word") << "\\b Fett\\b0  normal" << "<b|>Fett<b|0> normal";
        QTest::newRow("word ends at a non-letter") << "\\par\\line;x" << "<par|><line|>;x";
        QTest::newRow("negative number") << "\\u-4064?x" << "<u|-4064>x";
        QTest::newRow("stand-in skipped whatever it is") << "\\u252\\\\x" << "<u|252><x|>";
        QTest::newRow("control symbols") << "\\{a\\}\\\\" << "{a}\\";
        QTest::newRow("groups") << "{\\header Kopf}" << "[<header|>Kopf]";
        QTest::newRow("source line breaks skipped") << "a\r\nb\\\nc" << "ab\nc";
        QTest::newRow("backslash at the end") << "a\\" << "a<|>";
        QTest::newRow("minus without digits") << "\\b-x" << "<b|->x";
    }
    void tokens()
    {
        QFETCH(QString, text);
        QTEST(tokensOf(text), "tokens");
    }

    void numbers()
    {
        RtfTokenizer tokens(QStringLiteral("\\fs20\\b\\b-"));
        RtfTokenizer::Token token;
        bool has = true;
        QVERIFY(tokens.next(token));
        QCOMPARE(token.value(&has), 20);
        QVERIFY(has);
        QVERIFY(tokens.next(token));
        QCOMPARE(token.value(&has), 0);
        QVERIFY(!has);
        QVERIFY(tokens.next(token));
        token.value(&has);
        QVERIFY(!has);
        QVERIFY(!tokens.next(token));
    }
};

FENU_TEST_MAIN(RtfTokenizerTest)

#include "tst_rtftokenizer.moc"
