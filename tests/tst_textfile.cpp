// The text file channel: lines and integers read from byte files, lines written with CR LF,
// the three ways of creating a file, and the system's failures mapped to the program's texts.

#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "base/io_result.h"
#include "base/paths.h"
#include "base/textfile.h"
#include "tests/file_faults.h"
#include "tests/test_support.h"

namespace {

// Set in main before any test runs. The tmpfs tests skip when it stays false, because their mounts
// must not reach outside this process.
bool private_mounts = false;

// Writes the bytes into a fresh working folder and reads every line back. Each line is decoded as
// Latin-1 so that each byte maps to exactly one QChar. A single marker line in place of the list
// names the step that failed, so QCOMPARE shows it.
QStringList read_all_lines(const QByteArray& bytes)
{
    working_folder folder;
    folder.write("f.txt", bytes);
    text_file file;
    if (!file.open_read("f.txt").ok())
        return {"<open failed>"};
    QStringList lines;
    std::string line;
    // eof is checked before each read, so an empty file yields no lines at all and a last line
    // without a line end is still read.
    while (!file.eof()) {
        if (!file.read_line(line).ok())
            return {"<read failed>"};
        lines << QString::fromLatin1(line.data(), qsizetype(line.size()));
    }
    if (!file.close().ok())
        return {"<close failed>"};
    return lines;
}

QStringList entries(const QString& folder)
{
    // Hidden entries are listed too, so leftover temporary files show up. Sorting by name gives a
    // stable order to compare with expected lists.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Entries given as UTF-8 paths relative to the working folder; a closing "/" makes a folder.
void make_entries(const working_folder& folder, const QStringList& paths)
{
    // A path ending in "/" is made as a folder with mkpath. Any other path first gets its parent
    // folders, then a file with one short CR LF line.
    for (const QString& path : paths) {
        if (path.endsWith('/')) {
            QDir(folder.path()).mkpath(path);
        } else {
            QDir(folder.path()).mkpath(QFileInfo(path).path());
            folder.write(path, "da\r\n");
        }
    }
}

QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    // An unreadable file gives "<missing>" instead of empty bytes, so a vanished file cannot pass
    // for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}


// The file systems a data folder may live on, and the steps the program takes there.
const file_system_behaviour* const file_systems[] = {&local_disk, &smb_share, &smb_share_without_rename_over, &fat_stick,
                                                     &fat_stick_of_another_user};
// The order here must match file_step_names and the switch in file_steps_on_shares_and_sticks,
// because the data rows index both with the same integer.
enum class file_step {
    settings_rewrite,
    settings_copy_to_a_new_folder,
    new_protocol,
    protocol_over_an_abandoned_claim,
    fresh_claim_stays_taken,
    leftovers_of_killed_runs,
};
const char* const file_step_names[] = {"settings rewrite", "settings copy to a new folder", "new protocol",
                                       "protocol over an abandoned claim", "fresh claim stays taken",
                                       "leftovers of killed runs"};

// Creates the file, writes one line and closes it. The first failing step's result is returned as
// it stands, and close decides the result only when both earlier steps succeeded.
io_result write_file(std::string_view name, text_file::create_mode mode, std::string_view line)
{
    text_file file;
    if (io_result r = file.create(name, mode); !r.ok())
        return r;
    if (io_result r = file.write_line(line); !r.ok())
        return r;
    return file.close();
}

// Whether the file under `name` got its final name only after its temporary file was closed,
// and was written down once more after that.
bool published_closed_and_synced(const QStringList& steps, const QString& name)
{
    // Finds the last rename or link whose target is name, skipping any step where name itself is
    // the source. Step texts take the form "rename <temporary> -> <name>".
    qsizetype published = -1;
    for (qsizetype i = 0; i < steps.size(); ++i)
        if ((steps[i].startsWith("rename ") || steps[i].startsWith("link ")) && steps[i].endsWith(" -> " + name)
            && !steps[i].contains(" " + name + " -> "))
            published = i;
    if (published < 0)
        return false;
    // Word 1 of the publishing step is the temporary file's name.
    const QString temporary = steps[published].section(' ', 1, 1);
    // lastIndexOf searches backwards from the publishing step, so the temporary must be closed
    // before it gets its name. An "fsync name" must then follow after the publish.
    const qsizetype closed = steps.lastIndexOf("close " + temporary, published);
    return closed >= 0 && steps.indexOf("fsync " + name, published) > published;
}
}  // namespace

class tst_textfile : public QObject {
    Q_OBJECT
private slots:
    // Line ends are CR LF or LF alone. A CR not followed by LF stays inside the line, so "a\r\r\n"
    // gives "a\r". A CR that is the file's last byte is dropped instead. Blanks, tabs, control
    // bytes and bytes above 0x7F are all kept.
    void lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("lok\r\n0 1 0 0\r\n") << QStringList{"lok", "0 1 0 0"};
        QTest::newRow("LF alone") << QByteArray("lok\n0 1 0 0\n") << QStringList{"lok", "0 1 0 0"};
        QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\r\n") << QStringList{"a", "b", "c"};
        QTest::newRow("Windows-1252 umlauts") << QByteArray("\xC4pfel \xFC" "ber\r\nStra\xDF" "e\r\n")
                                              << QStringList{QString::fromLatin1("\xC4pfel \xFC" "ber"), QString::fromLatin1("Stra\xDF" "e")};
        QTest::newRow("last line without end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("only one line without end") << QByteArray("x") << QStringList{"x"};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("empty lines") << QByteArray("\r\n\n\r\n") << QStringList{"", "", ""};
        QTest::newRow("blanks are kept") << QByteArray("  a  \r\n   ") << QStringList{"  a  ", "   "};
        QTest::newRow("lone CR inside a line") << QByteArray("a\rb\r\nc\r\n") << QStringList{"a\rb", "c"};
        QTest::newRow("CR before CR LF") << QByteArray("a\r\r\n") << QStringList{"a\r"};
        QTest::newRow("lone CR as the last byte") << QByteArray("a\r\nb\r") << QStringList{"a", "b"};
        QTest::newRow("tab and control bytes") << QByteArray("a\tb\x01\r\n") << QStringList{"a\tb\x01"};
    }
    void lines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(read_all_lines(bytes), lines);
    }

    // Once the last line has been read, eof is true. A further read_line still succeeds but
    // empties the string: "stale" becomes "".
    void line_at_the_end_is_empty()
    {
        working_folder folder;
        folder.write("f.txt", "a\r\n");
        text_file file;
        QVERIFY(file.open_read("f.txt").ok());
        std::string line;
        QVERIFY(file.read_line(line).ok());
        QVERIFY(file.eof());
        line = "stale";
        QVERIFY(file.read_line(line).ok());
        QCOMPARE(line, std::string());
    }

    // read_int skips blanks, tabs and line ends, accepts one optional sign, and reads only decimal
    // digits. Past the end it reads 0 without failing. For example "1 2x 3" gives 1, and then the
    // second read fails on "2x".
    void integers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("failing_read");  // index of the read that fails, -1: none
        QTest::newRow("one line") << QByteArray("0 1 0 0\r\n") << QList<int>{0, 1, 0, 0} << -1;
        QTest::newRow("across line ends") << QByteArray("1\r\n2\n\r\n3") << QList<int>{1, 2, 3} << -1;
        QTest::newRow("tabs and several blanks") << QByteArray("  7\t\t-8   9 ") << QList<int>{7, -8, 9} << -1;
        QTest::newRow("plus sign") << QByteArray("+5") << QList<int>{5} << -1;
        QTest::newRow("end of file reads 0") << QByteArray("4") << QList<int>{4, 0, 0} << -1;
        QTest::newRow("empty file reads 0") << QByteArray() << QList<int>{0, 0} << -1;
        // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit
        // into an int before it is negated.
        QTest::newRow("32-bit limits") << QByteArray("2147483647 -2147483648") << QList<int>{2147483647, -2147483647 - 1} << -1;
        QTest::newRow("leading zeros") << QByteArray("007") << QList<int>{7} << -1;
        QTest::newRow("word") << QByteArray("lok") << QList<int>{} << 0;
        QTest::newRow("letter after digits") << QByteArray("1 2x 3") << QList<int>{1} << 1;
        QTest::newRow("too large") << QByteArray("2147483648") << QList<int>{} << 0;
        QTest::newRow("minus alone") << QByteArray("-") << QList<int>{} << 0;
        QTest::newRow("plus alone") << QByteArray("+") << QList<int>{} << 0;
        QTest::newRow("two signs") << QByteArray("+-4") << QList<int>{} << 0;
        QTest::newRow("plus after minus") << QByteArray("-+4") << QList<int>{} << 0;
        QTest::newRow("hexadecimal") << QByteArray("0x10") << QList<int>{} << 0;
        QTest::newRow("comma") << QByteArray("1,2") << QList<int>{} << 0;
        QTest::newRow("umlaut") << QByteArray("\xE4") << QList<int>{} << 0;
    }
    // Each expected value must be read successfully first. The read at failing_read must then give
    // invalid_number and leave the -99 in place.
    void integers()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, values);
        QFETCH(int, failing_read);
        working_folder folder;
        folder.write("f.txt", bytes);
        text_file file;
        QVERIFY(file.open_read("f.txt").ok());
        for (int i = 0; i < values.size(); ++i) {
            std::int32_t value = -99;
            QVERIFY(file.read_int(value).ok());
            QCOMPARE(value, values[i]);
        }
        if (failing_read >= 0) {
            std::int32_t value = -99;
            QCOMPARE(file.read_int(value).code, io_code::invalid_number);
            QCOMPARE(value, -99);  // a field keeps its value when its text is no number
        }
    }

    // write_line adds CR LF to every line, an empty one too, and keeps trailing blanks and bytes
    // above 0x7F unchanged.
    void written_lines_end_in_cr_lf()
    {
        working_folder folder;
        text_file file;
        QVERIFY(file.create("f.txt").ok());
        QVERIFY(file.write_line("lok").ok());
        QVERIFY(file.write_line("").ok());
        QVERIFY(file.write_line("\xC4" "rger ").ok());
        QVERIFY(file.close().ok());
        QCOMPARE(folder.read("f.txt"), QByteArray("lok\r\n\r\n\xC4" "rger \r\n"));
    }

    // The mode travels through the rows as an int and is cast back to create_mode in each test
    // that reuses these rows.
    void create_modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("replace") << int(text_file::create_mode::replace);
        QTest::newRow("atomic") << int(text_file::create_mode::atomic);
    }
    // Both modes must drop the longer old content entirely, leaving no tail of it, and must leave
    // no temporary entry beside f.txt.
    void create_modes()
    {
        QFETCH(int, mode);
        working_folder folder;
        folder.write("f.txt", "a much longer old content\r\nsecond line\r\n");
        text_file file;
        QVERIFY(file.create("f.txt", text_file::create_mode(mode)).ok());
        QVERIFY(file.write_line("new").ok());
        QVERIFY(file.close().ok());
        QCOMPARE(folder.read("f.txt"), QByteArray("new\r\n"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f.txt"});
    }

    // In atomic mode the new bytes stay invisible under the name until close. Destroying the
    // text_file without close keeps the old content and removes the temporary file.
    void atomic_rewrite_shows_nothing_until_closed()
    {
        working_folder folder;
        folder.write("f.txt", "old\r\n");
        {
            text_file file;
            QVERIFY(file.create("f.txt", text_file::create_mode::atomic).ok());
            QVERIFY(file.write_line("new").ok());
            QCOMPARE(folder.read("f.txt"), QByteArray("old\r\n"));
            // Abandoned without close, as after a failed step: the old file stays.
        }
        QCOMPARE(folder.read("f.txt"), QByteArray("old\r\n"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f.txt"});
    }

    // An atomic rewrite through a symlink writes the link's target, and link.txt must still be a
    // symlink afterwards rather than a regular file put over it.
    void atomic_rewrite_follows_a_link()
    {
        working_folder folder;
        folder.write("real.txt", "old\r\n");
        QVERIFY(QFile::link(folder.path() + "/real.txt", folder.path() + "/link.txt"));
        text_file file;
        QVERIFY(file.create("link.txt", text_file::create_mode::atomic).ok());
        QVERIFY(file.write_line("new").ok());
        QVERIFY(file.close().ok());
        QVERIFY(QFileInfo(folder.path() + "/link.txt").isSymLink());
        QCOMPARE(folder.read("real.txt"), QByteArray("new\r\n"));
    }

    // An exclusive create on a taken name fails, sets last_create_found_existing and leaves the
    // file untouched. The same object then creates a free name, which clears the flag again.
    void exclusive_never_replaces()
    {
        working_folder folder;
        folder.write("01.txt", "taken\r\n");
        text_file file;
        QVERIFY(!file.create("01.txt", text_file::create_mode::exclusive).ok());
        QVERIFY(file.last_create_found_existing());
        QCOMPARE(folder.read("01.txt"), QByteArray("taken\r\n"));
        QVERIFY(file.create("02.txt", text_file::create_mode::exclusive).ok());
        QVERIFY(!file.last_create_found_existing());
        QVERIFY(file.write_line("neu").ok());
        QVERIFY(file.close().ok());
        QCOMPARE(folder.read("02.txt"), QByteArray("neu\r\n"));
    }

    // Each row gives a Windows-form path, whether it is created or opened, and the expected code.
    // A missing folder gives invalid_name, not file_not_found. A folder opened for reading gives
    // access_denied, but created over it gives invalid_name.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<bool>("write");
        QTest::addColumn<int>("code");
        QTest::newRow("missing file") << QByteArray("fehlt.ina") << false << io_code::file_not_found;
        QTest::newRow("missing folder, read") << QByteArray("fehlt\\kvt.ina") << false << io_code::invalid_name;
        QTest::newRow("missing folder, write") << QByteArray("fehlt\\kvt.ina") << true << io_code::invalid_name;
        QTest::newRow("folder read as a file") << QByteArray("ordner") << false << io_code::access_denied;
        QTest::newRow("folder written as a file") << QByteArray("ordner") << true << io_code::invalid_name;
        QTest::newRow("file used as a folder") << QByteArray("datei\\kvt.ina") << false << io_code::invalid_name;
        // If the name were cut at the NUL, it would open the existing kvt.ina. The row therefore
        // demands invalid_name instead.
        QTest::newRow("NUL byte in the name") << QByteArray("kvt.ina\0.txt", 12) << false << io_code::invalid_name;
        QTest::newRow("NUL byte in a new name") << QByteArray("neu\0kvt.ina", 11) << true << io_code::invalid_name;
        QTest::newRow("name too long") << QByteArray(300, 'a') << true << io_code::invalid_name;
        // The kernel folder refuses new entries, and that refusal must come out as access_denied.
        QTest::newRow("new entry in a kernel folder") << QByteArray("/sys/neu.txt") << true << io_code::access_denied;
    }
    // Writes are tried in replace and then atomic mode, while reads run once. Afterwards kvt.ina
    // must be unchanged, because no failing name may reach it.
    void failures()
    {
        QFETCH(QByteArray, path);
        QFETCH(bool, write);
        QFETCH(int, code);
        working_folder folder;
        QDir(folder.path()).mkdir("ordner");
        folder.write("datei", "x\r\n");
        folder.write("kvt.ina", "lok\r\n");
        const std::string name(path.constData(), std::size_t(path.size()));
        // The break after the first pass keeps a read row from being tested twice, since the mode
        // does not matter for open_read.
        for (auto mode : {text_file::create_mode::replace, text_file::create_mode::atomic}) {
            text_file file;
            const io_result result = write ? file.create(name, mode) : file.open_read(name);
            QCOMPARE(result.code, code);
            if (!write)
                break;
        }
        QCOMPARE(folder.read("kvt.ina"), QByteArray("lok\r\n"));
    }

    void immutable_file_refuses_every_rewrite_data()
    {
        // The same replace and atomic rows as create_modes.
        create_modes_data();
    }
    // immutable_entry sets the immutable flag where the file system allows it. Both modes must
    // then fail with access_denied and keep the old bytes.
    void immutable_file_refuses_every_rewrite()
    {
        QFETCH(int, mode);
        working_folder folder;
        folder.write("f.txt", "old\r\n");
        immutable_entry lock(folder.path() + "/f.txt");
        if (!lock.held())
            QSKIP("this file system has no immutable flag");
        text_file file;
        QCOMPARE(file.create("f.txt", text_file::create_mode(mode)).code, io_code::access_denied);
        QCOMPARE(file_bytes(folder.path() + "/f.txt"), QByteArray("old\r\n"));
    }

    // An immutable folder takes no new entries, so no temporary file can be made there. An atomic
    // rewrite of the existing f.txt must still succeed, while the new name g.txt is refused with
    // access_denied.
    void folder_without_new_entries_still_takes_a_rewrite()
    {
        working_folder folder;
        folder.write("f.txt", "old\r\n");
        immutable_entry lock(folder.path());
        if (!lock.held())
            QSKIP("this file system has no immutable flag");
        text_file file;
        QVERIFY(file.create("f.txt", text_file::create_mode::atomic).ok());
        QVERIFY(file.write_line("new").ok());
        QVERIFY(file.close().ok());
        QCOMPARE(file_bytes(folder.path() + "/f.txt"), QByteArray("new\r\n"));
        QCOMPARE(file.create("g.txt", text_file::create_mode::atomic).code, io_code::access_denied);
    }

    // Inside a read-only tmpfs, each of the three create modes and create_folders must fail with
    // access_denied. The mount is removed at the end.
    void read_only_file_system()
    {
        if (!private_mounts)
            QSKIP("no private mount namespace");
        working_folder folder;
        QDir(folder.path()).mkdir("ro");
        if (!mount_tmpfs(folder.path() + "/ro", "ro"))
            QSKIP("cannot mount a read-only tmpfs");
        for (auto mode : {text_file::create_mode::replace, text_file::create_mode::atomic, text_file::create_mode::exclusive}) {
            text_file file;
            QCOMPARE(file.create("ro\\kvt.ina", mode).code, io_code::access_denied);
        }
        QCOMPARE(create_folders("ro\\neu\\").code, io_code::access_denied);
        unmount(folder.path() + "/ro");
    }

    // An 8 KiB tmpfs cannot hold 100 lines of 1002 bytes each, so a write must fail, and the loop
    // stops at the first failure. That failure must be disk_full with its German text. The result
    // of close is ignored because close may fail here as well.
    void full_disk()
    {
        if (!private_mounts)
            QSKIP("no private mount namespace");
        working_folder folder;
        QDir(folder.path()).mkdir("voll");
        if (!mount_tmpfs(folder.path() + "/voll", "size=8k"))
            QSKIP("cannot mount a small tmpfs");
        const std::string line(1000, 'a');
        text_file file;
        QVERIFY(file.create("voll\\f.txt").ok());
        io_result result;
        for (int i = 0; i < 100 && result.ok(); ++i)
            result = file.write_line(line);
        QCOMPARE(result.code, io_code::disk_full);
        QCOMPARE(error_text(result), std::string("Zu wenig Speicherplatz."));
        (void)file.close();
        unmount(folder.path() + "/voll");
    }

    // An errno with no text of its own keeps its number as other_base + errno, and that number
    // appears in the message.
    void other_failures_keep_their_number()
    {
        // The kernel's version file opens for writing (for root only) but refuses every byte
        // with EIO.
        if (::geteuid() != 0)
            QSKIP("only root may open /proc/version for writing");
        text_file file;
        QVERIFY(file.create("/proc/version").ok());
        const io_result result = file.write_line("x");
        QCOMPARE(result.code, io_code::other_base + EIO);
        QCOMPARE(error_text(result), "E/A-Fehler " + std::to_string(io_code::other_base + EIO) + ".");
    }

    // folder_missing separates an ENOENT for the file itself, "not found", from one for a folder
    // on the way, which counts as an invalid name. EIO and EBUSY fall through to the numbered
    // message.
    void errno_mapping_data()
    {
        QTest::addColumn<int>("error_number");
        QTest::addColumn<bool>("folder_missing");
        QTest::addColumn<QString>("text");
        QTest::newRow("ENOENT") << ENOENT << false << QString("Datei nicht gefunden.");
        QTest::newRow("ENOENT of a folder") << ENOENT << true << QString::fromUtf8("Ungültiger Dateiname.");
        QTest::newRow("ENOTDIR") << ENOTDIR << false << QString::fromUtf8("Ungültiger Dateiname.");
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << false << QString::fromUtf8("Ungültiger Dateiname.");
        QTest::newRow("EACCES") << EACCES << false << QString("Dateizugriff verweigert.");
        QTest::newRow("EPERM") << EPERM << false << QString("Dateizugriff verweigert.");
        QTest::newRow("EROFS") << EROFS << false << QString("Dateizugriff verweigert.");
        QTest::newRow("ENOSPC") << ENOSPC << false << QString("Zu wenig Speicherplatz.");
        QTest::newRow("EDQUOT") << EDQUOT << false << QString("Zu wenig Speicherplatz.");
        QTest::newRow("EMFILE") << EMFILE << false << QString::fromUtf8("Zu viele geöffnete Dateien.");
        QTest::newRow("EIO") << EIO << false << QString("E/A-Fehler %1.").arg(io_code::other_base + EIO);
        QTest::newRow("EBUSY") << EBUSY << false << QString("E/A-Fehler %1.").arg(io_code::other_base + EBUSY);
    }
    void errno_mapping()
    {
        QFETCH(int, error_number);
        QFETCH(bool, folder_missing);
        QFETCH(QString, text);
        // The expected texts use only characters whose Latin-1 bytes equal their Windows-1252
        // bytes, so toLatin1 gives the exact bytes error_text returns.
        const std::string expected = text.toLatin1().toStdString();
        QCOMPARE(error_text(io_result_from_errno(error_number, folder_missing)), expected);
    }

    // The program's own codes have fixed texts, given here in Windows-1252 bytes.
    void program_texts()
    {
        QCOMPARE(error_text({io_code::invalid_number}), std::string("Ung\xFC" "ltige numerische Eingabe."));
        QCOMPARE(error_text({io_code::read_past_end}), std::string("Versuch hinter dem Dateiende zu lesen."));
        QCOMPARE(error_text({io_code::no_default_printer}), std::string("Zur Zeit ist kein Standarddrucker gew\xE4" "hlt."));
        // Printing failures: each says that the page was not printed and why, except where
        // the page already lies with the print service.
        QCOMPARE(error_text({io_code::printer_not_accepting}), std::string("Die Seite wurde nicht gedruckt: Der Drucker nimmt zur Zeit keine Auftr\xE4" "ge an."));
        QCOMPARE(error_text({io_code::printer_unreachable}), std::string("Die Seite wurde nicht gedruckt: Der Drucker ist nicht erreichbar."));
        QCOMPARE(error_text({io_code::printer_not_answering}), std::string("Die Seite wurde nicht gedruckt: Der Drucker antwortet nicht."));
        QCOMPARE(error_text({io_code::printer_not_answering_during_job}), std::string("Der Drucker antwortet nicht. Ob die Seite noch gedruckt wird, ist unklar."));
        QCOMPARE(error_text({io_code::printer_refused}), std::string("Die Seite wurde nicht gedruckt: Der Drucker hat den Auftrag abgelehnt."));
    }

    // Names on disk (UTF-8), a Windows-form name looked up (Windows-1252), the path it leads
    // to. Where nothing matches, the program's own spelling stays.
    void names_ignore_letter_case_data()
    {
        QTest::addColumn<QStringList>("on_disk");
        QTest::addColumn<QByteArray>("looked_up");
        QTest::addColumn<QString>("found");
        QTest::newRow("settings file in capitals") << QStringList{"KVT.INA"} << QByteArray("kvt.ina") << "KVT.INA";
        QTest::newRow("data folder file as the panel spells it")
            << QStringList{"Dateipfad.ina"} << QByteArray("dateipfad.ina") << "Dateipfad.ina";
        QTest::newRow("every folder of the path")
            << QStringList{"DATEN/tippnachprot/Anna/01.txt"} << QByteArray("Daten\\TippNachProt\\anna\\01.txt")
            << "DATEN/tippnachprot/Anna/01.txt";
        QTest::newRow("number in capitals") << QStringList{"Anna/05.TXT"} << QByteArray("Anna\\05.txt") << "Anna/05.TXT";
        QTest::newRow("umlaut") << QStringList{"J\u00DCRGEN/"} << QByteArray("j\xFCrgen\\") << "J\u00DCRGEN/";
        QTest::newRow("accented letter") << QStringList{"\u00C9COLE"} << QByteArray("\xE9" "cole") << "\u00C9COLE";
        QTest::newRow("capital of a letter beyond Latin-1")
            << QStringList{"\u0160ARA"} << QByteArray("\x9A" "ara") << "\u0160ARA";
        QTest::newRow("y with diaeresis") << QStringList{"\u0178"} << QByteArray("\xFF") << "\u0178";
        // No name on disk matches, since sharp s has no capital here. The program's spelling is
        // therefore returned, converted to UTF-8.
        QTest::newRow("sharp s has no capital") << QStringList{"STRASSE"} << QByteArray("stra\xDF" "e")
                                                << "stra\u00DF" "e";
        QTest::newRow("other letters do not match") << QStringList{"anne/"} << QByteArray("anna\\01.txt") << "anna/01.txt";
        QTest::newRow("missing part keeps the rest as spelt")
            << QStringList{"Daten/"} << QByteArray("daten\\Neu\\Kvt.ina") << "Daten/Neu/Kvt.ina";
        // U+0100 has no Windows-1252 byte, so "\xC0nna" cannot match it. The looked-up spelling
        // then stays as it was.
        QTest::newRow("name the code page cannot spell matches only itself")
            << QStringList{"\u0100nna/"} << QByteArray("\xC0nna\\") << "\u00C0nna/";
        // Two names that differ only in case: the exact spelling wins, otherwise the first in
        // byte order of the names (capitals before small letters).
        QTest::newRow("two spellings, one exact") << QStringList{"anna/", "Anna/"} << QByteArray("anna\\") << "anna/";
        QTest::newRow("two spellings, the other exact") << QStringList{"anna/", "Anna/"} << QByteArray("Anna\\") << "Anna/";
        QTest::newRow("two spellings, neither exact")
            << QStringList{"anna/", "ANNA/"} << QByteArray("aNNa\\") << "ANNA/";
        QTest::newRow("two spellings with umlauts, neither exact")
            << QStringList{"\u00F6zil/", "\u00D6zil/"} << QByteArray("\xD6ZIL\\") << "\u00D6zil/";
    }
    // make_entries builds the tree first. native_path must then resolve each part of the path
    // against the disk, ignoring letter case.
    void names_ignore_letter_case()
    {
        QFETCH(QStringList, on_disk);
        QFETCH(QByteArray, looked_up);
        QFETCH(QString, found);
        working_folder folder;
        make_entries(folder, on_disk);
        const std::string name(looked_up.constData(), std::size_t(looked_up.size()));
        QCOMPARE(QString::fromStdString(native_path(name).string()), found);
    }

    void rewrite_keeps_the_existing_spelling_data() { create_modes_data(); }
    // A rewrite under the lower-case name must write into KVT.INA in both modes, without adding a
    // second entry spelt kvt.ina.
    void rewrite_keeps_the_existing_spelling()
    {
        QFETCH(int, mode);
        working_folder folder;
        folder.write("KVT.INA", "lok\r\n");
        text_file file;
        QVERIFY(file.create("kvt.ina", text_file::create_mode(mode)).ok());
        QVERIFY(file.write_line("tn").ok());
        QVERIFY(file.close().ok());
        QCOMPARE(entries(folder.path()), QStringList{"KVT.INA"});
        QCOMPARE(folder.read("KVT.INA"), QByteArray("tn\r\n"));
    }

    // entry_exists, exclusive create and create_folders all match names regardless of case. So
    // "anna\neu\" goes into the existing Anna instead of making a folder "anna".
    void entries_and_folders_ignore_letter_case()
    {
        working_folder folder;
        folder.write("05.TXT", "");
        QVERIFY(entry_exists("05.txt"));
        text_file file;
        QVERIFY(!file.create("05.txt", text_file::create_mode::exclusive).ok());
        QVERIFY(file.last_create_found_existing());
        QDir(folder.path()).mkdir("Anna");
        QVERIFY(create_folders("anna\\neu\\").ok());
        QCOMPARE(entries(folder.path()), (QStringList{"05.TXT", "Anna"}));
        QVERIFY(QFileInfo(folder.path() + "/Anna/neu").isDir());
    }

    // A file that opens but cannot be read, as on a failing disk: the process's own memory
    // file fails every read at offset 0 with EIO.
    void read_error_after_opening()
    {
        // can_open succeeds on the linked file, yet open_read already fails with EIO, so it reads
        // as part of opening. With Linux's EIO of 5, the text carries 1005.
        working_folder folder;
        QVERIFY(QFile::link("/proc/self/mem", folder.path() + "/kvt.ina"));
        QVERIFY(can_open("kvt.ina"));
        text_file file;
        const io_result result = file.open_read("kvt.ina");
        QCOMPARE(result.code, io_code::other_base + EIO);
        QCOMPARE(error_text(result), std::string("E/A-Fehler 1005."));
    }

    // can_open is true only for a plain file that opens, in any letter case. A missing name, a
    // folder and a name with a NUL byte all give false.
    void probe_only_opens_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("opens");
        QTest::newRow("file") << QByteArray("f.txt") << true;
        QTest::newRow("other letter case") << QByteArray("F.TXT") << true;
        QTest::newRow("missing") << QByteArray("fehlt.txt") << false;
        QTest::newRow("folder") << QByteArray("ordner") << false;
        QTest::newRow("NUL byte") << QByteArray("f.txt\0x", 7) << false;
    }
    void probe_only_opens()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, opens);
        working_folder folder;
        folder.write("f.txt", "x\r\n");
        QDir(folder.path()).mkdir("ordner");
        QCOMPARE(can_open(std::string(name.constData(), std::size_t(name.size()))), opens);
    }

    // Many small files read through their open folder: the bytes whole, a file beyond the
    // limit refused without being read whole, failures as every file step reports them.
    void small_files_in_an_open_folder_data()
    {
        // Each row gives the name, the expected code, the bytes the buffer must hold, whether
        // grown is set and whether a status is returned.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("too_large");
        QTest::addColumn<bool>("status");
        QTest::newRow("a file") << QByteArray("01.txt") << 0 << QByteArray("Name: Anna\r\nzwei\r\n") << false << true;
        QTest::newRow("empty") << QByteArray("leer.txt") << 0 << QByteArray() << false << true;
        QTest::newRow("exactly the limit") << QByteArray("genau.txt") << 0 << QByteArray(64, 'x') << false << true;
        QTest::newRow("one byte more") << QByteArray("mehr.txt") << 0 << QByteArray() << true << true;
        QTest::newRow("missing") << QByteArray("fehlt.txt") << int(io_code::file_not_found) << QByteArray() << false << false;
        QTest::newRow("a link to a file beyond the limit") << QByteArray("link.txt") << 0 << QByteArray() << true << true;
        QTest::newRow("not a plain file: no status") << QByteArray("null") << 0 << QByteArray() << false << false;
    }
    // With a limit of 64, the 64-byte file is read whole. The 65-byte file sets grown and leaves
    // the buffer empty, yet the code is still 0. The buffer starts with 1000 bytes and grown
    // starts true, so every row proves both are reset.
    void small_files_in_an_open_folder()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, code);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, too_large);
        QFETCH(bool, status);
        working_folder folder;
        folder.write("01.txt", "Name: Anna\r\nzwei\r\n");
        folder.write("leer.txt", "");
        folder.write("genau.txt", QByteArray(64, 'x'));
        folder.write("mehr.txt", QByteArray(65, 'x'));
        QVERIFY(QFile::link(folder.path() + "/mehr.txt", folder.path() + "/link.txt"));
        QVERIFY(QFile::link("/dev/null", folder.path() + "/null"));
        // read_small_file takes an open descriptor of the folder and a name relative to it.
        const int folder_fd = ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(folder_fd >= 0);
        // One buffer for every file, holding an earlier file's bytes.
        std::string buffer(1000, 'a');
        bool grown = true;
        std::optional<struct stat> info;
        const io_result r = read_small_file(folder_fd, name.toStdString(), 64, buffer, grown, info);
        ::close(folder_fd);
        QCOMPARE(int(r.code), code);
        QCOMPARE(QByteArray::fromStdString(buffer), bytes);
        QCOMPARE(grown, too_large);
        QCOMPARE(info.has_value(), status);
        // QFileInfo follows the link, so the link row expects the 65-byte size of its target.
        if (status)
            QCOMPARE(qint64(info->st_size), QFileInfo(folder.path() + "/" + name).size());
    }

    // Run as root, a rewrite must not hand the teacher's file to root, nor widen its mode.
    void rewrite_keeps_owner_mode_and_attributes()
    {
        // The chown is tried only as root, and the xattr is skipped on file systems without user
        // attributes. The atomic rewrite must then give a new inode that still has the old mode,
        // owner, group and attribute.
        working_folder folder;
        folder.write("kvt.ina", "lok\r\n");
        const QByteArray path = QFile::encodeName(folder.path() + "/kvt.ina");
        const bool other_owner = ::geteuid() == 0 && ::chown(path.constData(), 4321, 5432) == 0;
        QVERIFY(::chmod(path.constData(), 0640) == 0);
        const bool attribute = ::setxattr(path.constData(), "user.zorbel", "1", 1, 0) == 0;
        struct stat before {};
        QVERIFY(::stat(path.constData(), &before) == 0);
        text_file file;
        QVERIFY(file.create("kvt.ina", text_file::create_mode::atomic).ok());
        QVERIFY(file.write_line("tn").ok());
        QVERIFY(file.close().ok());
        struct stat after {};
        QVERIFY(::stat(path.constData(), &after) == 0);
        QVERIFY(after.st_ino != before.st_ino);  // a new file, whole or not at all
        QCOMPARE(after.st_mode & 07777, mode_t(0640));
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        if (other_owner)
            QCOMPARE(after.st_uid, uid_t(4321));
        if (attribute) {
            char value[4] = {};
            QCOMPARE(::getxattr(path.constData(), "user.zorbel", value, sizeof value), ssize_t(1));
            QCOMPARE(value[0], '1');
        }
        QCOMPARE(folder.read("kvt.ina"), QByteArray("tn\r\n"));
    }

    // A user who may write another user's file, but cannot give a new file that owner, has it
    // rewritten in place: it stays the other user's.
    void rewrite_that_cannot_keep_the_owner_goes_in_place()
    {
        // The child switches to uid and gid 65534 and rewrites a root-owned 0666 file in a 0777
        // folder. It cannot give a new file to root, so the rewrite must go in place. The owner
        // stays 0, the mode stays 0666 and only kvt.ina remains.
        if (::geteuid() != 0)
            QSKIP("needs root to act as another user");
        working_folder folder;
        folder.write("kvt.ina", "alt\r\n");
        const QByteArray path = QFile::encodeName(folder.path() + "/kvt.ina");
        QVERIFY(::chmod(QFile::encodeName(folder.path()).constData(), 0777) == 0);
        QVERIFY(::chmod(path.constData(), 0666) == 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // The child ends with _exit so that it runs none of the parent's exit handlers. Code 2
        // means the identity switch failed, code 1 means the write failed.
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            text_file file;
            const bool done = file.create("kvt.ina", text_file::create_mode::atomic).ok() && file.write_line("neu").ok()
                              && file.close().ok();
            ::_exit(done ? 0 : 1);
        }
        int status = -1;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        struct stat after {};
        QVERIFY(::stat(path.constData(), &after) == 0);
        QCOMPARE(after.st_uid, uid_t(0));
        QCOMPARE(after.st_mode & 07777, mode_t(0666));
        QCOMPARE(folder.read("kvt.ina"), QByteArray("neu\r\n"));
        QCOMPARE(entries(folder.path()), QStringList{"kvt.ina"});
    }

    // A file without write permission is read-only, for root too, as on Windows.
    void read_only_file_stays()
    {
        // Without any write bit, the atomic create is refused with access_denied even for root,
        // although a rename could replace the file. The bytes and the entry list stay unchanged.
        working_folder folder;
        folder.write("kvt.ina", "lok\r\n");
        QVERIFY(QFile::setPermissions(folder.path() + "/kvt.ina", QFile::ReadOwner | QFile::ReadGroup));
        text_file file;
        QCOMPARE(file.create("kvt.ina", text_file::create_mode::atomic).code, io_code::access_denied);
        QCOMPARE(error_text({io_code::access_denied}), std::string("Dateizugriff verweigert."));
        QCOMPARE(folder.read("kvt.ina"), QByteArray("lok\r\n"));
        QCOMPARE(entries(folder.path()), QStringList{"kvt.ina"});
    }

    // Leftovers of killed runs, minutes old, go with the next write of the same kind; a
    // temporary file still held by its writer or written a moment ago, and every other name,
    // stay.
    void next_write_clears_its_own_leftovers_data()
    {
        // An atomic write of kvt.ina clears only aged "kvt.ina.zorbel~" entries, and an exclusive
        // write clears only aged "neu.zorbel~" entries. Other files' temporaries stay, as do
        // suffixes of five characters or with a dot, held files and fresh files.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("left");
        // Held by a running writer, or written just now (by another PC, whose lock is not
        // seen here): both stay.
        const QStringList others{"andere.ina.zorbel~abc123", "kvt.ina.abc123", "kvt.ina.zorbel~abc12",
                                 "neu.zorbel~ab.123", "kvt.ina.zorbel~held01", "neu.zorbel~held01",
                                 "kvt.ina.zorbel~fresh1", "neu.zorbel~fresh1"};
        QTest::newRow("settings rewrite") << QByteArray("kvt.ina") << int(text_file::create_mode::atomic)
                                          << others + QStringList{"kvt.ina", "neu.zorbel~abc123"};
        QTest::newRow("new protocol") << QByteArray("01.txt") << int(text_file::create_mode::exclusive)
                                      << others + QStringList{"01.txt", "kvt.ina", "kvt.ina.zorbel~abc123"};
    }
    // Every made entry is aged 600 seconds. The fresh ones are written after that, and the held
    // ones are locked with flock LOCK_EX. The locks are released only after close, so the cleanup
    // ran while they were held.
    void next_write_clears_its_own_leftovers()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, mode);
        QFETCH(QStringList, left);
        working_folder folder;
        const QStringList made{"kvt.ina", "kvt.ina.zorbel~abc123", "neu.zorbel~abc123", "andere.ina.zorbel~abc123",
                               "kvt.ina.abc123", "kvt.ina.zorbel~abc12", "neu.zorbel~ab.123",
                               "kvt.ina.zorbel~held01", "neu.zorbel~held01"};
        for (const QString& entry : made)
            folder.write(entry, "x\r\n");
        QVERIFY(age_entries(folder.path(), "*", 600));
        folder.write("kvt.ina.zorbel~fresh1", "x\r\n");
        folder.write("neu.zorbel~fresh1", "x\r\n");
        // Held as a writer holds its temporary file.
        std::vector<int> held;
        for (const char* busy : {"kvt.ina.zorbel~held01", "neu.zorbel~held01"}) {
            const int fd = ::open(QFile::encodeName(folder.path() + "/" + busy).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX) == 0);
            held.push_back(fd);
        }
        text_file file;
        QVERIFY(file.create(name.toStdString(), text_file::create_mode(mode)).ok());
        QVERIFY(file.write_line("neu").ok());
        QVERIFY(file.close().ok());
        for (int fd : held)
            ::close(fd);
        // The expected list is sorted to match the name order entries() returns.
        left.sort();
        QCOMPARE(entries(folder.path()), left);
    }

    // An exclusive new file gets no name until close. Abandoned before that, it leaves the folder
    // empty. Once finished, it is writable by its owner.
    void new_file_gets_its_name_only_when_whole()
    {
        working_folder folder;
        {
            text_file file;
            QVERIFY(file.create("01.txt", text_file::create_mode::exclusive).ok());
            QVERIFY(file.write_line("Zeile 1").ok());
            QVERIFY(!entry_exists("01.txt"));
            // Abandoned, as by a failed step: neither the name nor a temporary file remains.
        }
        QCOMPARE(entries(folder.path()), QStringList{});
        text_file file;
        QVERIFY(file.create("01.txt", text_file::create_mode::exclusive).ok());
        QVERIFY(file.write_line("Zeile 1").ok());
        QVERIFY(file.close().ok());
        QCOMPARE(folder.read("01.txt"), QByteArray("Zeile 1\r\n"));
        QCOMPARE(entries(folder.path()), QStringList{"01.txt"});
        QCOMPARE(QFileInfo(folder.path() + "/01.txt").permissions() & QFile::WriteOwner, QFile::WriteOwner);
    }

    void name_taken_while_writing_stays_as_it_was_data()
    {
        QTest::addColumn<QString>("taken_as");
        QTest::newRow("same spelling") << "01.txt";
        QTest::newRow("other letter case") << "01.TXT";
    }
    // Another writer takes the name, in the same or another letter case, while this file is open.
    // close must then fail and report the name as taken, keep the other file's bytes and leave no
    // temporary behind.
    void name_taken_while_writing_stays_as_it_was()
    {
        QFETCH(QString, taken_as);
        working_folder folder;
        text_file file;
        QVERIFY(file.create("01.txt", text_file::create_mode::exclusive).ok());
        QVERIFY(file.write_line("meins").ok());
        folder.write(taken_as, "fremd\r\n");
        QVERIFY(!file.close().ok());
        QVERIFY(file.last_create_found_existing());
        QCOMPARE(folder.read(taken_as), QByteArray("fremd\r\n"));
        QCOMPARE(entries(folder.path()), QStringList{taken_as});
    }

    // Every file step on every file system a data folder may live on: the steps are taken in
    // an order the share accepts (nothing renamed or deleted while open), each file appears
    // whole or not at all, and nothing is left over.
    void file_steps_on_shares_and_sticks_data()
    {
        // Every file system behaviour is crossed with every step, and each row is named "system:
        // step".
        QTest::addColumn<int>("system");
        QTest::addColumn<int>("step");
        for (int system = 0; system < int(std::size(file_systems)); ++system)
            for (int step = 0; step < int(std::size(file_step_names)); ++step)
                QTest::newRow(qPrintable(QString("%1: %2").arg(file_systems[system]->name, file_step_names[step])))
                    << system << step;
    }
    // faulty_file_system imitates the given behaviour and records each file step as text. The
    // relative names here resolve inside the working folder.
    void file_steps_on_shares_and_sticks()
    {
        QFETCH(int, system);
        QFETCH(int, step);
        const file_system_behaviour& behaviour = *file_systems[system];
        using mode = text_file::create_mode;
        working_folder folder;
        folder.write("kvt.ina", "alt\r\n");
        (void)::setxattr(QFile::encodeName(folder.path() + "/kvt.ina").constData(), "user.zorbel", "1", 1, 0);
        struct stat before {};
        QVERIFY(::stat("kvt.ina", &before) == 0);
        faulty_file_system faults(behaviour);
        switch (file_step(step)) {
        case file_step::settings_rewrite: {
            QCOMPARE(write_file("kvt.ina", mode::atomic, "neu").code, io_code::ok);
            QCOMPARE(folder.read("kvt.ina"), QByteArray("neu\r\n"));
            struct stat after {};
            QVERIFY(::stat("kvt.ina", &after) == 0);
            // Where rename over an existing name works, the new inode must have been published by
            // rename, after close, and synced. Otherwise the last three steps must rewrite kvt.ina
            // in place.
            if (behaviour.rename_over) {
                // Old or new at every moment: the whole new file took the name in one step.
                QVERIFY(after.st_ino != before.st_ino);
                QVERIFY2(published_closed_and_synced(faults.steps(), "kvt.ina"), qPrintable(faults.steps().join(", ")));
            } else {
                // Where the share refuses that, the old file is rewritten whole, and written down.
                QCOMPARE(faults.steps().mid(faults.steps().size() - 3), (QStringList{"open kvt.ina", "fsync kvt.ina", "close kvt.ina"}));
            }
            break;
        }
        // The settings go into a newly made folder and must be its only entry, published closed
        // and synced.
        case file_step::settings_copy_to_a_new_folder:
            QVERIFY(create_folders("daten\\").ok());
            QCOMPARE(write_file("daten\\kvt.ina", mode::atomic, "lok").code, io_code::ok);
            QCOMPARE(folder.read("daten/kvt.ina"), QByteArray("lok\r\n"));
            QCOMPARE(entries(folder.path() + "/daten"), QStringList{"kvt.ina"});
            QVERIFY2(published_closed_and_synced(faults.steps(), "kvt.ina"), qPrintable(faults.steps().join(", ")));
            break;
        case file_step::new_protocol:
            QCOMPARE(write_file("01.txt", mode::exclusive, "Name: Anna").code, io_code::ok);
            QCOMPARE(folder.read("01.txt"), QByteArray("Name: Anna\r\n"));
            // With links or a no-replace rename, the protocol is published from a temporary file.
            // Otherwise the last four steps must be open, fsync and close of 01.txt, then the
            // temporary's unlink, and no step may rename anything onto 01.txt.
            if (behaviour.links || behaviour.noreplace_rename) {
                QVERIFY2(published_closed_and_synced(faults.steps(), "01.txt"), qPrintable(faults.steps().join(", ")));
            } else {
                // Claimed empty and exclusively, then filled whole and written down; nothing is
                // renamed onto the number, which such a client does by deleting it first.
                QCOMPARE(faults.steps().mid(faults.steps().size() - 4),
                         (QStringList{"open 01.txt", "fsync 01.txt", "close 01.txt", faults.steps().last()}));
                QVERIFY(faults.steps().last().startsWith("unlink neu.zorbel~"));
                for (const QString& step : faults.steps())
                    QVERIFY2(!step.endsWith("-> 01.txt"), qPrintable(step));
            }
            break;
        case file_step::protocol_over_an_abandoned_claim:
            // A PC switched off between claiming the number and filling it.
            folder.write("01.txt", "");
            folder.write("neu.zorbel~Ab12cd", "Name: An");
            // An empty 01.txt that is 120 seconds old, together with a temporary that is 600
            // seconds old, counts as abandoned, so the exclusive write may take the number.
            QVERIFY(age_entries(folder.path(), "*.txt", 120) && age_entries(folder.path(), "neu.zorbel~*", 600));
            QVERIFY(abandoned_new_file("01.txt"));
            QCOMPARE(write_file("01.txt", mode::exclusive, "Name: Anna").code, io_code::ok);
            QCOMPARE(folder.read("01.txt"), QByteArray("Name: Anna\r\n"));
            break;
        case file_step::fresh_claim_stays_taken: {
            // Another PC's claim, a moment old: its protocol is on the way.
            folder.write("01.txt", "");
            // A claim written a moment ago is not abandoned. The exclusive create fails, reports
            // the name as taken and leaves the file empty.
            QVERIFY(!abandoned_new_file("01.txt"));
            text_file file;
            QVERIFY(!file.create("01.txt", mode::exclusive).ok());
            QVERIFY(file.last_create_found_existing());
            QCOMPARE(folder.read("01.txt"), QByteArray());
            break;
        }
        // One atomic and one exclusive write remove the aged leftovers of both kinds and keep the
        // fresh ones. The return skips the checks below, because the kept entries contain
        // ".zorbel~".
        case file_step::leftovers_of_killed_runs:
            for (const char* name : {"kvt.ina.zorbel~old001", "neu.zorbel~old001"})
                folder.write(name, "hal");
            QVERIFY(age_entries(folder.path(), "*.zorbel~*", 600));
            // Being written on another PC right now, whose lock this PC may not see.
            for (const char* name : {"kvt.ina.zorbel~new001", "neu.zorbel~new001"})
                folder.write(name, "hal");
            QCOMPARE(write_file("kvt.ina", mode::atomic, "neu").code, io_code::ok);
            QCOMPARE(write_file("01.txt", mode::exclusive, "Name: Anna").code, io_code::ok);
            QCOMPARE(entries(folder.path()),
                     (QStringList{"01.txt", "kvt.ina", "kvt.ina.zorbel~new001", "neu.zorbel~new001"}));
            return;
        }
        // Common to every other step: no open file may be refused as busy, a slowly failing xattr
        // must never be asked for, and no temporary entry may remain.
        QCOMPARE(faults.busy_refusals(), 0);
        // Extended attributes are not asked for where the file system does not offer them,
        // so a share that answers slowly does not hold up a rewrite.
        if (behaviour.slow_failing_xattr)
            QCOMPARE(faults.xattr_calls(), 0);
        const QStringList left = entries(folder.path());
        for (const QString& entry : left)
            QVERIFY2(!entry.contains(".zorbel~"), qPrintable(entry));
    }

    // create_folders makes every level and succeeds again when the folders already exist. A file
    // in the way gives invalid_name, with or without further parts. entry_exists finds hidden
    // names and gives false for a name with a NUL byte.
    void entries_and_folders()
    {
        working_folder folder;
        QVERIFY(!entry_exists("a"));
        QVERIFY(create_folders("a\\b\\c\\").ok());
        QVERIFY(QFileInfo(folder.path() + "/a/b/c").isDir());
        QVERIFY(entry_exists("a\\b"));
        QVERIFY(create_folders("a\\b\\c\\").ok());  // already there
        folder.write("a/.versteckt", "");
        QVERIFY(entry_exists("a\\.versteckt"));
        folder.write("datei", "");
        QCOMPARE(create_folders("datei\\").code, io_code::invalid_name);
        QCOMPARE(create_folders("datei\\unter\\").code, io_code::invalid_name);
        QVERIFY(!entry_exists(std::string("a\0b", 3)));
    }
};

// main is written by hand instead of QTEST_MAIN so that it can enter private mounts before the
// application object exists.
int main(int argc, char* argv[])
{
    // Before Qt starts any thread: the mounts of these tests stay inside this process.
    private_mounts = enter_private_mounts();
    QCoreApplication application(argc, argv);
    tst_textfile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_textfile.moc"
