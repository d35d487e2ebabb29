// The settings file: reading a section's values, rewriting its value line while every other
// line stays, files longer than the buffer, and failures that must leave the file intact.

#include <QtTest>
#include <array>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "base/io_result.h"
#include "app/shared_state.h"
#include "settings/settings_file.h"
#include "tests/file_faults.h"
#include "tests/test_support.h"

namespace {

bool private_mounts = false;

// The fields of a section, as the dialogs hand them over.
struct section {
    // The fields of one section as the settings code takes them: `marker` is the section's name
    // line, `fields` points into a `shared_state`, and only the first `count` entries are used.
    // For "tn" that leaves a null fourth slot, which `span()` never hands on.
    QByteArray marker;
    std::array<std::int32_t*, 4> fields;
    std::size_t count;
    std::span<std::int32_t* const> span() const { return {fields.data(), count}; }
};

// "tn" maps to the three text fields. Any other marker, "lok" included, maps to the four font
// fields. The pointers refer to `state`, so the returned section is only usable while that state
// lives.
section fields_of(shared_state& state, const QByteArray& marker)
{
    if (marker == "tn")
        return {marker, {&state.textvar, &state.Leerzeichen, &state.Satzzeichen, nullptr}, 3};
    return {marker, {&state.Schrift, &state.Groesse, &state.obendruck, &state.bpunkte}, 4};
}

// Reads through the pointers at call time, so calling it after a read shows what the read stored
// in the state.
QList<int> values_of(const section& s)
{
    QList<int> values;
    for (std::size_t i = 0; i < s.count; ++i)
        values << *s.fields[i];
    return values;
}

// Presets every field to a value the file does not hold, such as 9. After a read, a field still at
// 9 was left alone, while a field at 0 was set by the read.
void set_values(const section& s, int value)
{
    for (std::size_t i = 0; i < s.count; ++i)
        *s.fields[i] = value;
}

// `abschnitt_lesen` gets the section's name and only the used field pointers. It records in
// `state` where the section was found, along with the line count.
abschnitt_gelesen read_section(shared_state& state, const QByteArray& marker)
{
    const section s = fields_of(state, marker);
    return abschnitt_lesen(state, marker.toStdString(), s.span());
}

// No marker is passed: the write goes to the section that the last read on this `state` located.
// That is why every test reads its section before it writes.
io_result write_section(shared_state& state, const QList<int>& values)
{
    std::vector<std::int32_t> v(values.begin(), values.end());
    return abschnitt_schreiben(state, v);
}

QByteArray lines(int from, int to)
{
    QByteArray bytes;
    for (int i = from; i <= to; ++i)
        bytes += "Zeile " + QByteArray::number(i) + "\r\n";
    return bytes;
}

QByteArray fixture(const QString& name) { return fixture_file("settings/" + name); }

// Marks a row whose file is not created at all. A real file with exactly these bytes could
// therefore not be tested.
const QByteArray absent = "<absent>";  // no file at all

}  // namespace

class tst_settings : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the file's bytes, the section read, the fields expected afterwards, the line
    // count, the marker's 1-based line (0 if none) and the expected error code.
    void reading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("zeilenzahl");
        QTest::addColumn<int>("markenzeile");
        QTest::addColumn<int>("error_code");
        // The fields start at 9, so that a value left alone shows.
        QTest::newRow("missing file") << absent << QByteArray("lok") << QList<int>{9, 9, 9, 9} << 0 << 0 << 0;
        QTest::newRow("marker line 3") << QByteArray("a\r\nb\r\nlok\r\n0 1 0 0\r\ntn\r\n2 1 1\r\n") << QByteArray("lok")
                                       << QList<int>{0, 1, 0, 0} << 6 << 3 << 0;
        QTest::newRow("second section") << QByteArray("a\r\nb\r\nlok\r\n0 1 0 0\r\ntn\r\n2 1 1\r\n") << QByteArray("tn")
                                        << QList<int>{2, 1, 1} << 6 << 5 << 0;
        QTest::newRow("LF line ends") << QByteArray("lok\n2 1 1 0\n") << QByteArray("lok") << QList<int>{2, 1, 1, 0} << 2 << 1 << 0;
        QTest::newRow("no marker: line 1") << QByteArray("5 6 7 8\r\nrest\r\n") << QByteArray("lok") << QList<int>{5, 6, 7, 8} << 2 << 0 << 0;
        QTest::newRow("neither marker, tn takes line 1") << QByteArray("1 2 3 4\r\n") << QByteArray("tn") << QList<int>{1, 2, 3} << 1 << 0 << 0;
        // With no value line after the marker, the fields become 0 rather than keeping 9, and no
        // error is raised.
        QTest::newRow("marker as last line") << QByteArray("x\r\nlok\r\n") << QByteArray("lok") << QList<int>{0, 0, 0, 0} << 2 << 2 << 0;
        QTest::newRow("marker as last line, no line end") << QByteArray("x\r\nlok") << QByteArray("lok") << QList<int>{0, 0, 0, 0} << 2 << 2 << 0;
        QTest::newRow("two markers: the later counts") << QByteArray("lok\r\n1 1 1 1\r\nlok\r\n2 2 2 2\r\n") << QByteArray("lok")
                                                       << QList<int>{2, 2, 2, 2} << 4 << 3 << 0;
        // Numbers beyond the section's four are ignored.
        QTest::newRow("more values") << QByteArray("lok\r\n1 2 3 4 5 6\r\ntn\r\n") << QByteArray("lok") << QList<int>{1, 2, 3, 4} << 3 << 1 << 0;
        QTest::newRow("fewer values, rest on the next line") << QByteArray("lok\r\n1 2\r\n3 4\r\n") << QByteArray("lok")
                                                             << QList<int>{1, 2, 3, 4} << 3 << 1 << 0;
        // A marker line where values are still missing is an invalid number. The first two fields
        // are set, and the last two keep 9.
        QTest::newRow("fewer values, then the next marker") << QByteArray("lok\r\n1 2\r\ntn\r\n0 0 0\r\n") << QByteArray("lok")
                                                            << QList<int>{1, 2, 9, 9} << 4 << 1 << io_code::invalid_number;
        // Unlike the row above, the file ending early zeroes the remaining fields without an
        // error.
        QTest::newRow("fewer values before the end") << QByteArray("lok\r\n1 2") << QByteArray("lok") << QList<int>{1, 2, 0, 0} << 2 << 1 << 0;
        QTest::newRow("marker with a blank is none") << QByteArray("1 2 3 4\r\nlok \r\n5 5 5 5\r\n") << QByteArray("lok")
                                                     << QList<int>{1, 2, 3, 4} << 3 << 0 << 0;
        QTest::newRow("marker in other case is none") << QByteArray("1 2 3 4\r\nLok\r\n5 5 5 5\r\nTN\r\n") << QByteArray("tn")
                                                      << QList<int>{1, 2, 3} << 4 << 0 << 0;
        QTest::newRow("no marker, text in line 1") << QByteArray("; Einstellungen\r\n") << QByteArray("lok")
                                                   << QList<int>{9, 9, 9, 9} << 1 << 0 << io_code::invalid_number;
        // An existing but empty file counts as found: 0 lines, all fields 0, no error.
        QTest::newRow("empty file") << QByteArray() << QByteArray("lok") << QList<int>{0, 0, 0, 0} << 0 << 0 << 0;
        // A leading + or - is accepted, and the 32-bit minimum is read exactly. It is written as
        // -2147483647 - 1 so the expected value stays an int expression.
        QTest::newRow("negative and signed values") << QByteArray("tn\r\n-1 +2 -2147483648\r\n") << QByteArray("tn")
                                                    << QList<int>{-1, 2, -2147483647 - 1} << 2 << 1 << 0;
        // Tabs separate numbers, and leading zeros do not make a number octal: 007 reads as 7.
        QTest::newRow("tabs and leading zeros") << QByteArray("tn\r\n\t007\t0\t1\r\n") << QByteArray("tn") << QList<int>{7, 0, 1} << 2 << 1 << 0;
        // A number beyond 32 bits fails the read after the first field was set. The second and
        // third fields keep 9.
        QTest::newRow("value out of range") << QByteArray("tn\r\n1 99999999999 1\r\n") << QByteArray("tn")
                                            << QList<int>{1, 9, 9} << 2 << 1 << io_code::invalid_number;
        QTest::newRow("mixed fixture") << fixture("gemischt.ina") << QByteArray("lok") << QList<int>{2, 1, 0, 1} << 8 << 2 << 0;
    }
    // `zeilenzahl` and `markenzeile` start at 7, so a row expecting 0 proves the read reset them.
    // `gefunden` must be true exactly when a file exists, even an empty one.
    void reading()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, marker);
        QFETCH(QList<int>, values);
        QFETCH(int, zeilenzahl);
        QFETCH(int, markenzeile);
        QFETCH(int, error_code);
        working_folder folder;
        if (content != absent)
            folder.write("kvt.ina", content);
        shared_state state;
        state.zeilenzahl = 7;
        state.markenzeile = 7;
        const section s = fields_of(state, marker);
        set_values(s, 9);
        const abschnitt_gelesen outcome = read_section(state, marker);
        QCOMPARE(outcome.fehler.code, error_code);
        QCOMPARE(outcome.gefunden, content != absent);
        QCOMPARE(values_of(s), values);
        QCOMPARE(state.zeilenzahl, zeilenzahl);
        QCOMPARE(state.markenzeile, markenzeile);
        if (content != absent)
            QCOMPARE(folder.read("kvt.ina"), content);  // reading never touches the file
    }

    void writing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QByteArray>("written");
        // Without a file, the write creates one holding only the value line.
        QTest::newRow("missing file: one line") << absent << QByteArray("lok") << QList<int>{0, 1, 0, 0} << QByteArray("0 1 0 0\r\n");
        // Only the line after the marker is replaced, byte for byte; every other line is kept.
        QTest::newRow("only the value line changes")
            << QByteArray("a\r\nb\r\nlok\r\n0 1 0 0\r\ntn\r\n2 1 1\r\n") << QByteArray("lok") << QList<int>{0, 2, 0, 0}
            << QByteArray("a\r\nb\r\nlok\r\n0 2 0 0\r\ntn\r\n2 1 1\r\n");
        QTest::newRow("tn section") << QByteArray("lok\r\n0 1 0 0\r\ntn\r\n2 1 1\r\n") << QByteArray("tn") << QList<int>{0, 0, 1}
                                    << QByteArray("lok\r\n0 1 0 0\r\ntn\r\n0 0 1\r\n");
        // Every line end written is CR LF, including those of lines the write did not change.
        QTest::newRow("LF becomes CR LF") << QByteArray("x\nlok\n2 1 1 0\ny\n") << QByteArray("lok") << QList<int>{2, 1, 1, 0}
                                          << QByteArray("x\r\nlok\r\n2 1 1 0\r\ny\r\n");
        QTest::newRow("no marker: line 1 replaced") << QByteArray("5 6 7 8\r\nrest\r\n") << QByteArray("lok") << QList<int>{1, 2, 3, 4}
                                                    << QByteArray("1 2 3 4\r\nrest\r\n");
        // A marker on the last line gets a new value line appended after it.
        QTest::newRow("marker as last line: grows") << QByteArray("x\r\nlok\r\n") << QByteArray("lok") << QList<int>{1, 2, 3, 4}
                                                    << QByteArray("x\r\nlok\r\n1 2 3 4\r\n");
        // The later "lok" is rewritten, matching the one the read takes, and the earlier pair
        // stays.
        QTest::newRow("two markers: the earlier stays") << QByteArray("lok\r\n1 1 1 1\r\nlok\r\n2 2 2 2\r\nz\r\n") << QByteArray("lok")
                                                        << QList<int>{3, 3, 3, 3} << QByteArray("lok\r\n1 1 1 1\r\nlok\r\n3 3 3 3\r\nz\r\n");
        // The whole value line is replaced, so the fifth and sixth numbers disappear.
        QTest::newRow("more values are dropped") << QByteArray("lok\r\n1 2 3 4 5 6\r\ntn\r\n") << QByteArray("lok") << QList<int>{1, 2, 3, 4}
                                                 << QByteArray("lok\r\n1 2 3 4\r\ntn\r\n");
        // Only one line is replaced, so "3 4", which the read had used as a continuation, stays in
        // the file.
        QTest::newRow("fewer values: following line stays") << QByteArray("lok\r\n1 2\r\n3 4\r\n") << QByteArray("lok")
                                                            << QList<int>{1, 2, 3, 4} << QByteArray("lok\r\n1 2 3 4\r\n3 4\r\n");
        // A final line without a line end gets CR LF.
        QTest::newRow("last line gets a line end") << QByteArray("lok\r\n0 0 0 0\r\nende") << QByteArray("lok") << QList<int>{0, 0, 0, 0}
                                                   << QByteArray("lok\r\n0 0 0 0\r\nende\r\n");
        // Values are written in plain decimal: leading zeros are dropped, a minus sign is kept,
        // and the 32-bit minimum is written in full.
        QTest::newRow("negative values, no leading zeros") << QByteArray("tn\r\n007 0 0\r\n") << QByteArray("tn") << QList<int>{7, -1, -2147483647 - 1}
                                                           << QByteArray("tn\r\n7 -1 -2147483648\r\n");
        QTest::newRow("empty file") << QByteArray() << QByteArray("tn") << QList<int>{1, 0, 1} << QByteArray("1 0 1\r\n");
        // Non-ASCII bytes and trailing blanks survive, and a CR not followed by LF stays inside
        // its line.
        QTest::newRow("umlauts, blanks and a lone CR stay")
            << QByteArray("\xC4rger \xFC" "ber  \r\nlok\r\n0 0 0 0\r\nmit\rCR\r\n   \r\n") << QByteArray("lok") << QList<int>{1, 1, 1, 1}
            << QByteArray("\xC4rger \xFC" "ber  \r\nlok\r\n1 1 1 1\r\nmit\rCR\r\n   \r\n");
        QTest::newRow("mixed fixture") << fixture("gemischt.ina") << QByteArray("lok") << QList<int>{3, 0, 1, 0} << fixture("gemischt_lok_3010.ina");
    }
    // The read comes first because `write_section` relies on the position it recorded. A fresh
    // state then reads the written file back.
    void writing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, marker);
        QFETCH(QList<int>, values);
        QFETCH(QByteArray, written);
        working_folder folder;
        if (content != absent)
            folder.write("kvt.ina", content);
        shared_state state;
        QVERIFY(read_section(state, marker).fehler.ok());
        QVERIFY(write_section(state, values).ok());
        QCOMPARE(folder.read("kvt.ina"), written);
        // Read back, the section gives the values written.
        shared_state again;
        QVERIFY(read_section(again, marker).fehler.ok());
        QCOMPARE(values_of(fields_of(again, marker)), values);
    }

    void both_modules_share_line_1_without_markers()
    {
        working_folder folder;
        folder.write("kvt.ina", "1 2 3 4\r\n");
        shared_state state;
        QVERIFY(read_section(state, "tn").fehler.ok());
        QVERIFY(write_section(state, {0, 0, 1}).ok());
        QVERIFY(read_section(state, "lok").fehler.ok());
        QCOMPARE(values_of(fields_of(state, "lok")), (QList<int>{0, 0, 1, 0}));
        QVERIFY(write_section(state, {3, 2, 1, 0}).ok());
        QCOMPARE(folder.read("kvt.ina"), QByteArray("3 2 1 0\r\n"));
    }

    // Each round rewrites both sections. Every LF becomes CR LF, the unterminated last line gains
    // one, and the padded "  frei  " line stays as it is.
    void repeated_writes_keep_every_other_line()
    {
        working_folder folder;
        const QByteArray start = "; Kopf\n\r\nlok\n0 0 0 0\n  frei  \r\ntn\r\n0 0 0\r\nSchlu\xDF";
        folder.write("kvt.ina", start);
        shared_state state;
        for (int round = 1; round <= 5; ++round) {
            QVERIFY(read_section(state, "lok").fehler.ok());
            QVERIFY(write_section(state, {round, 0, 1, 0}).ok());
            QVERIFY(read_section(state, "tn").fehler.ok());
            QVERIFY(write_section(state, {0, round, 1}).ok());
            const QByteArray expected = "; Kopf\r\n\r\nlok\r\n" + QByteArray::number(round) + " 0 1 0\r\n  frei  \r\ntn\r\n0 "
                                        + QByteArray::number(round) + " 1\r\nSchlu\xDF\r\n";
            QCOMPARE(folder.read("kvt.ina"), expected);
        }
    }

    void files_longer_than_the_buffer_data()
    {
        QTest::addColumn<int>("line_count");
        QTest::addColumn<int>("markenzeile");
        QTest::newRow("marker early, 100 lines") << 100 << 3;
        QTest::newRow("marker at line 60") << 75 << 60;
        QTest::newRow("marker at line 61") << 75 << 61;
        QTest::newRow("marker at line 70") << 80 << 70;
        QTest::newRow("marker as line 90 of 90") << 90 << 90;
    }
    void files_longer_than_the_buffer()
    {
        QFETCH(int, line_count);
        QFETCH(int, markenzeile);
        working_folder folder;
        QByteArray file = lines(1, markenzeile - 1) + "lok\r\n";
        if (markenzeile < line_count)
            file += "1 2 3 4\r\n" + lines(markenzeile + 2, line_count);
        folder.write("kvt.ina", file);
        shared_state state;
        QVERIFY(read_section(state, "lok").fehler.ok());
        QCOMPARE(state.markenzeile, markenzeile);
        // The state's line count stops at the maximum, while `puffer_zeilenzahl` still reports the
        // whole file.
        QCOMPARE(state.zeilenzahl, einstellungszeilen_max);
        QCOMPARE(puffer_zeilenzahl(state), line_count);
        const QList<int> expected = markenzeile < line_count ? QList<int>{1, 2, 3, 4} : QList<int>{0, 0, 0, 0};
        QCOMPARE(values_of(fields_of(state, "lok")), expected);
        QVERIFY(write_section(state, {5, 6, 7, 8}).ok());
        QByteArray rewritten = lines(1, markenzeile - 1) + "lok\r\n5 6 7 8\r\n";
        if (markenzeile < line_count)
            rewritten += lines(markenzeile + 2, line_count);
        QCOMPARE(folder.read("kvt.ina"), rewritten);
    }

    // The shipped file is already in the form a write produces. After reading both sections,
    // writing "tn" back as zeros must leave its bytes unchanged.
    void shipped_settings_file()
    {
        QFile shipped(QStringLiteral(ZORBEL_SOURCE_DIR "/dist/kvt.ina"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        const QByteArray bytes = shipped.readAll();
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));  // CR LF throughout
        QVERIFY(!bytes.startsWith("lok"));  // a line of its own goes first
        working_folder folder;
        folder.write("kvt.ina", bytes);
        shared_state state;
        const section lok = fields_of(state, "lok");
        const section tn = fields_of(state, "tn");
        set_values(lok, 9);
        set_values(tn, 9);
        QVERIFY(read_section(state, "lok").fehler.ok());
        QCOMPARE(values_of(lok), (QList<int>{0, 0, 0, 0}));
        QVERIFY(read_section(state, "tn").fehler.ok());
        QCOMPARE(values_of(tn), (QList<int>{0, 0, 0}));
        QVERIFY(write_section(state, {0, 0, 0}).ok());
        QCOMPARE(folder.read("kvt.ina"), bytes);
    }

    // `datpfad`, ending in a backslash, names the folder that is read and written. The `kvt.ina`
    // beside it is never touched.
    void path_follows_datpfad()
    {
        working_folder folder;
        folder.write("Daten/kvt.ina", "tn\r\n1 1 1\r\n");
        folder.write("kvt.ina", "tn\r\n2 2 2\r\n");
        shared_state state;
        state.datpfad = "Daten\\";
        QVERIFY(read_section(state, "tn").fehler.ok());
        QCOMPARE(values_of(fields_of(state, "tn")), (QList<int>{1, 1, 1}));
        QVERIFY(write_section(state, {0, 1, 0}).ok());
        QCOMPARE(folder.read("Daten/kvt.ina"), QByteArray("tn\r\n0 1 0\r\n"));
        QCOMPARE(folder.read("kvt.ina"), QByteArray("tn\r\n2 2 2\r\n"));
    }

    // A folder named `kvt.ina` reads like a missing file: no error, fields at 9, 0 lines. A write
    // is refused with `invalid_name`.
    void unopenable_file_reads_as_missing()
    {
        working_folder folder;
        QDir(folder.path()).mkdir("kvt.ina");
        shared_state state;
        const section s = fields_of(state, "lok");
        set_values(s, 9);
        QVERIFY(read_section(state, "lok").fehler.ok());
        QCOMPARE(values_of(s), (QList<int>{9, 9, 9, 9}));
        QCOMPARE(state.zeilenzahl, 0);
        // Writing cannot put a file where the folder is, and says so.
        QCOMPARE(write_section(state, {1, 1, 1, 1}).code, io_code::invalid_name);
    }

    // `HOME` points at the working folder for the read and write, then is removed. A drive path
    // that does not exist yields the message for an invalid file name.
    void write_into_missing_folder_fails()
    {
        working_folder folder;
        shared_state state;
        state.datpfad = "C:\\gibt\\es\\nicht\\";
        qputenv("HOME", folder.path().toLocal8Bit());
        QVERIFY(read_section(state, "lok").fehler.ok());
        const io_result result = write_section(state, {0, 1, 0, 0});
        qunsetenv("HOME");
        QCOMPARE(error_text(result), std::string("Ung\xFC" "ltiger Dateiname."));
    }

    // The 8 KB file system holds the roughly 7 KB file but not a second copy. The rewrite reports
    // `disk_full`, keeps the old bytes and leaves no temporary file, hidden ones included.
    void failed_write_keeps_the_old_file()
    {
        if (!private_mounts)
            QSKIP("no private mount namespace");
        working_folder folder;
        QDir(folder.path()).mkdir("Daten");
        if (!mount_tmpfs(folder.path() + "/Daten", "size=8k"))
            QSKIP("cannot mount a small tmpfs");
        // A file that fills the small disk: its rewrite cannot find room beside it.
        const QByteArray old = "lok\r\n0 1 0 0\r\n" + QByteArray(7000, 'x') + "\r\n";
        folder.write("Daten/kvt.ina", old);
        QCOMPARE(folder.read("Daten/kvt.ina"), old);
        shared_state state;
        state.datpfad = "Daten\\";
        QVERIFY(read_section(state, "lok").fehler.ok());
        QCOMPARE(write_section(state, {0, 2, 0, 0}).code, io_code::disk_full);
        QCOMPARE(folder.read("Daten/kvt.ina"), old);
        QCOMPARE(QDir(folder.path() + "/Daten").entryList(QDir::Files | QDir::Hidden), QStringList{"kvt.ina"});
        unmount(folder.path() + "/Daten");
    }

    // With the immutable flag held, the write is refused with the access-denied message, and the
    // file keeps its old value line.
    void refused_write_keeps_the_old_file()
    {
        working_folder folder;
        const QByteArray old = "lok\r\n0 1 0 0\r\n";
        folder.write("kvt.ina", old);
        immutable_entry lock(folder.path() + "/kvt.ina");
        if (!lock.held())
            QSKIP("this file system has no immutable flag");
        shared_state state;
        QVERIFY(read_section(state, "lok").fehler.ok());
        QCOMPARE(state.Groesse, 1);
        const io_result result = write_section(state, {0, 2, 0, 0});
        QCOMPARE(error_text(result), std::string("Dateizugriff verweigert."));
        QCOMPARE(folder.read("kvt.ina"), old);
    }

    // A file that opens but fails to read (the process's own memory file fails every read at
    // offset 0 with EIO, as a failing disk does) is no missing file: the error is reported and
    // the rewrite that follows writes nothing, so no line of the file is lost.
    void read_error_is_no_missing_file()
    {
        // The symbolic link and no other entry must remain after both failures: the failed read
        // stops the write from replacing anything.
        working_folder folder;
        QVERIFY(QFile::link("/proc/self/mem", folder.path() + "/kvt.ina"));
        shared_state state;
        const section s = fields_of(state, "lok");
        set_values(s, 9);
        const abschnitt_gelesen outcome = read_section(state, "lok");
        QVERIFY(outcome.gefunden);
        QCOMPARE(outcome.fehler.code, io_code::other_base + EIO);
        QCOMPARE(values_of(s), (QList<int>{9, 9, 9, 9}));
        QCOMPARE(write_section(state, {0, 1, 0, 0}).code, io_code::other_base + EIO);
        QCOMPARE(QFileInfo(folder.path() + "/kvt.ina").symLinkTarget(), QString("/proc/self/mem"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"kvt.ina"});
        // Once the file reads again, so does everything else.
        QFile::remove(folder.path() + "/kvt.ina");
        folder.write("kvt.ina", "lok\r\n2 1 0 0\r\n");
        QVERIFY(read_section(state, "lok").fehler.ok());
        QVERIFY(write_section(state, {0, 1, 0, 0}).ok());
        QCOMPARE(folder.read("kvt.ina"), QByteArray("lok\r\n0 1 0 0\r\n"));
    }

    // `datpfad` "Daten\" finds "DATEN/KVT.INA". The write keeps those upper-case names and adds no
    // entry beside them.
    void settings_file_in_other_letter_case()
    {
        working_folder folder;
        QDir(folder.path()).mkdir("DATEN");
        folder.write("DATEN/KVT.INA", "x\r\nlok\r\n0 1 0 0\r\n");
        shared_state state;
        state.datpfad = "Daten\\";
        const abschnitt_gelesen outcome = read_section(state, "lok");
        QVERIFY(outcome.gefunden && outcome.fehler.ok());
        QCOMPARE(state.Groesse, 1);
        QVERIFY(write_section(state, {0, 2, 0, 0}).ok());
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"DATEN"});
        QCOMPARE(QDir(folder.path() + "/DATEN").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"KVT.INA"});
        QCOMPARE(folder.read("DATEN/KVT.INA"), QByteArray("x\r\nlok\r\n0 2 0 0\r\n"));
    }

    // Killed at random moments while rewriting: the file is always the old or the new text,
    // and a later rewrite removes the temporary files the killed ones left, nothing else.
    void killed_rewrite_leaves_old_or_new()
    {
        // The two texts differ only in their value line, and 20000 filler bytes make each rewrite
        // take longer. `kvt.ina.bak` is a file of the user's that every cleanup must keep.
        working_folder folder;
        const QByteArray old_file = "; Schule\r\nlok\r\n0 1 0 0\r\n" + QByteArray(20000, 'a') + "\r\n";
        const QByteArray new_file = "; Schule\r\nlok\r\n3 2 1 1\r\n" + QByteArray(20000, 'a') + "\r\n";
        folder.write("kvt.ina", old_file);
        folder.write("kvt.ina.bak", "eigene Sicherung\r\n");
        // A fixed seed makes the 40 kill delays of 100 to 20000 µs the same on every run.
        std::mt19937 random_delay(11);
        for (int round = 0; round < 40; ++round) {
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            // The child alternates writing the new and the old values until it is killed. It never
            // returns, so it never runs the test framework's own exit.
            if (child == 0) {
                for (;;) {
                    shared_state state;
                    std::array<std::int32_t, 4> values{};
                    const std::array<std::int32_t*, 4> felder{&values[0], &values[1], &values[2], &values[3]};
                    (void)abschnitt_lesen(state, "lok", felder);
                    (void)abschnitt_schreiben(state, std::array<std::int32_t, 4>{3, 2, 1, 1});
                    (void)abschnitt_schreiben(state, std::array<std::int32_t, 4>{0, 1, 0, 0});
                }
            }
            ::usleep(std::uniform_int_distribution<useconds_t>(100, 20000)(random_delay));
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            // After each kill, the file must match one of the two texts exactly, never a mixture
            // or a truncated copy.
            const QByteArray now_on_disk = folder.read("kvt.ina");
            QVERIFY2(now_on_disk == old_file || now_on_disk == new_file, qPrintable("round " + QString::number(round)));
        }
        shared_state state;
        QVERIFY(read_section(state, "lok").fehler.ok());
        // Minutes later, the next rewrite finds them abandoned.
        QVERIFY(age_entries(folder.path(), "kvt.ina.zorbel~*", 600));
        // The values 0 1 0 0 make the file `old_file` again, whichever version the last kill left.
        QVERIFY(write_section(state, {0, 1, 0, 0}).ok());
        QCOMPARE(folder.read("kvt.ina"), old_file);
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"kvt.ina", "kvt.ina.bak"}));
    }

    // Copying normalises like a write: LF becomes CR LF and a final line end is added. An empty
    // file stays empty, and 150 lines all arrive.
    void copy_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("copied");
        QTest::newRow("CR LF") << QByteArray("; x\r\nlok\r\n0 0 0 0\r\n") << QByteArray("; x\r\nlok\r\n0 0 0 0\r\n");
        QTest::newRow("LF and no final line end") << QByteArray("a\nb\r\nc") << QByteArray("a\r\nb\r\nc\r\n");
        QTest::newRow("empty file") << QByteArray() << QByteArray();
        QTest::newRow("umlauts") << QByteArray("\xE4\xF6\xFC\xDF\r\n") << QByteArray("\xE4\xF6\xFC\xDF\r\n");
        QTest::newRow("150 lines") << lines(1, 150) << lines(1, 150);
    }
    // Paths use backslashes, as in `datpfad`. The copy leaves its source unchanged.
    void copy()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, copied);
        working_folder folder;
        folder.write("kvt.ina", source);
        QDir(folder.path()).mkdir("neu");
        shared_state state;
        QVERIFY(einstellungen_kopieren(state, "kvt.ina", "neu\\kvt.ina").ok());
        QCOMPARE(folder.read("neu/kvt.ina"), copied);
        QCOMPARE(folder.read("kvt.ina"), source);
        // Onto itself: the whole file is read before it is written.
        QVERIFY(einstellungen_kopieren(state, "kvt.ina", "kvt.ina").ok());
        QCOMPARE(folder.read("kvt.ina"), copied);
    }

    // A missing source reports "not found" and creates no target.
    void copy_from_missing_file()
    {
        working_folder folder;
        shared_state state;
        QCOMPARE(error_text(einstellungen_kopieren(state, "kvt.ina", "neu.ina")), std::string("Datei nicht gefunden."));
        QVERIFY(!QFile::exists(folder.path() + "/neu.ina"));
    }
};

int main(int argc, char* argv[])
{
    // Before Qt starts any thread: the mounts of these tests stay inside this process.
    private_mounts = enter_private_mounts();
    // Only a core application: these tests open no windows.
    QCoreApplication application(argc, argv);
    tst_settings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings.moc"
