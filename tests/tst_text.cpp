// Windows-1252 crossing, letter case and path mapping.

#include <QtTest>

#include "base/cp1252.h"
#include "base/paths.h"
#include "surface/qt_text.h"

class tst_text : public QObject {
    Q_OBJECT
private slots:
    // Each of the 256 single bytes must come back from both crossings, through QString and through
    // UTF-8. This includes the bytes the code page leaves unassigned, so neither direction may
    // drop a byte or replace it.
    void every_byte_round_trips()
    {
        for (int b = 0; b < 256; ++b) {
            const std::string byte(1, static_cast<char>(b));
            QCOMPARE(to_cp1252(from_cp1252(byte)), byte);
            QCOMPARE(utf8_to_cp1252(cp1252_to_utf8(byte)), byte);
        }
    }
    // Each row pairs a byte with the code point cp1252_to_unicode must give for it. The two
    // unassigned rows expect the byte's own value as the code point, which is what lets the round
    // trip above succeed for them.
    void known_characters_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("unicode");
        QTest::newRow("euro") << 0x80 << 0x20AC;
        QTest::newRow("a umlaut") << 0xE4 << 0xE4;
        QTest::newRow("sharp s") << 0xDF << 0xDF;
        QTest::newRow("en dash") << 0x96 << 0x2013;
        QTest::newRow("low double quote") << 0x84 << 0x201E;
        QTest::newRow("unassigned 0x81") << 0x81 << 0x81;
        QTest::newRow("unassigned 0x9D") << 0x9D << 0x9D;
    }
    void known_characters()
    {
        QFETCH(int, byte);
        QFETCH(int, unicode);
        QCOMPARE(int(cp1252_to_unicode(static_cast<unsigned char>(byte))), unicode);
    }
    // A character with no byte in the code page becomes '?' in to_cp1252 while its neighbours
    // stay, so "a", U+4E2D, "b" gives "a?b". cp1252_char reports the same case as an empty
    // optional.
    void outside_the_code_page_becomes_question_mark()
    {
        QCOMPARE(to_cp1252(QString::fromUtf8("a\u4E2Db")), std::string("a?b"));
        QVERIFY(!cp1252_char(0x4E2D).has_value());
    }
    // Case mapping works on Windows-1252 bytes. The umlauts change case as ASCII letters do, while
    // sharp s and the times and division signs stay as they are in both directions.
    void letter_case_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("upper");
        QTest::addColumn<QByteArray>("lower");
        QTest::newRow("ascii") << QByteArray("Hallo Welt 1!") << QByteArray("HALLO WELT 1!") << QByteArray("hallo welt 1!");
        QTest::newRow("umlauts") << QByteArray("\xE4\xF6\xFC\xC4\xD6\xDC") << QByteArray("\xC4\xD6\xDC\xC4\xD6\xDC") << QByteArray("\xE4\xF6\xFC\xE4\xF6\xFC");
        QTest::newRow("sharp s stays") << QByteArray("Stra\xDF" "e") << QByteArray("STRA\xDF" "E") << QByteArray("stra\xDF" "e");
        QTest::newRow("times and division") << QByteArray("\xD7\xF7") << QByteArray("\xD7\xF7") << QByteArray("\xD7\xF7");
    }
    void letter_case()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, upper);
        QFETCH(QByteArray, lower);
        QCOMPARE(QByteArray::fromStdString(cp1252_upper(text.toStdString())), upper);
        QCOMPARE(QByteArray::fromStdString(cp1252_lower(text.toStdString())), lower);
    }
    // A drive prefix of any letter or case, with or without a backslash, and a leading backslash
    // all map to HOME, and the drive letter is dropped. For example "D:\Schule\kvt.ina" gives HOME
    // + "/Schule/kvt.ina". Backslashes become slashes, relative names stay relative, and a colon
    // later in the name is no drive.
    void path_mapping_data()
    {
        QTest::addColumn<QByteArray>("windows");
        QTest::addColumn<QString>("native");
        // Rows read HOME while the data is built, so the expected paths follow the environment the
        // test runs in.
        const QString home = qEnvironmentVariable("HOME");
        QTest::newRow("drive") << QByteArray("C:\\Daten\\Quendrix_Daten\\kvt.ina") << home + "/Daten/Quendrix_Daten/kvt.ina";
        QTest::newRow("relative") << QByteArray("TippNachProt\\Anna\\01.txt") << QString("TippNachProt/Anna/01.txt");
        QTest::newRow("bare name") << QByteArray("kvt.ina") << QString("kvt.ina");
        QTest::newRow("drive root") << QByteArray("\\kvt.ina") << home + "/kvt.ina";
        QTest::newRow("umlaut") << QByteArray("Sch\xFC" "ler\\") << QString::fromUtf8("Sch\u00FCler/");
        QTest::newRow("other drive letter") << QByteArray("D:\\Schule\\kvt.ina") << home + "/Schule/kvt.ina";
        QTest::newRow("lower-case drive") << QByteArray("c:\\Daten\\") << home + "/Daten/";
        QTest::newRow("drive alone") << QByteArray("C:\\") << home + "/";
        QTest::newRow("drive without backslash") << QByteArray("C:Daten\\") << home + "/Daten/";
        QTest::newRow("empty data folder") << QByteArray("\\") << home + "/";
        QTest::newRow("dot folder") << QByteArray(".\\kvt.ina") << QString("./kvt.ina");
        // A path already in slash form is kept as typed, and its backslash still turns into a
        // slash, so "/\" becomes "//".
        QTest::newRow("Linux path typed as such") << QByteArray("/srv/zorbel/\\kvt.ina") << QString("/srv/zorbel//kvt.ina");
        QTest::newRow("blanks in names") << QByteArray("C:\\Klasse 3a\\Anna M\\01.txt") << home + "/Klasse 3a/Anna M/01.txt";
        QTest::newRow("colon later is no drive") << QByteArray("ab:c\\d") << QString("ab:c/d");
    }
    void path_mapping()
    {
        QFETCH(QByteArray, windows);
        QFETCH(QString, native);
        QCOMPARE(QString::fromStdString(native_path(windows.toStdString()).string()), native);
    }
};

QTEST_MAIN(tst_text)
#include "tst_text.moc"
