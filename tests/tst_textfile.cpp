// The text file channel: lines and integers read from byte files, lines written with CR LF,
// the three ways of creating a file, and the system's failures mapped to the program's texts.

#include <QtTest>
#include <cerrno>
#include <unistd.h>

#include "base/io_result.h"
#include "base/textfile.h"
#include "file_faults.h"
#include "test_support.h"

namespace {

bool private_mounts = false;

QStringList read_all_lines(const QByteArray& bytes)
{
    working_folder folder;
    folder.write("f.txt", bytes);
    text_file file;
    if (!file.open_read("f.txt").ok())
        return {"<open failed>"};
    QStringList lines;
    std::string line;
    while (!file.eof()) {
        if (!file.read_line(line).ok())
            return {"<read failed>"};
        lines << QString::fromLatin1(line.data(), qsizetype(line.size()));
    }
    if (!file.close().ok())
        return {"<close failed>"};
    return lines;
}

QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

class tst_textfile : public QObject {
    Q_OBJECT
private slots:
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
        QTest::newRow("32-bit limits") << QByteArray("2147483647 -2147483648") << QList<int>{2147483647, -2147483647 - 1} << -1;
        QTest::newRow("leading zeros") << QByteArray("007") << QList<int>{7} << -1;
        QTest::newRow("word") << QByteArray("lok") << QList<int>{} << 0;
        QTest::newRow("letter after digits") << QByteArray("1 2x 3") << QList<int>{1} << 1;
        QTest::newRow("too large") << QByteArray("2147483648") << QList<int>{} << 0;
        QTest::newRow("minus alone") << QByteArray("-") << QList<int>{} << 0;
        QTest::newRow("hexadecimal") << QByteArray("0x10") << QList<int>{} << 0;
        QTest::newRow("comma") << QByteArray("1,2") << QList<int>{} << 0;
        QTest::newRow("umlaut") << QByteArray("\xE4") << QList<int>{} << 0;
    }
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

    void create_modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("replace") << int(text_file::create_mode::replace);
        QTest::newRow("atomic") << int(text_file::create_mode::atomic);
    }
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
        QTest::newRow("NUL byte in the name") << QByteArray("kvt.ina\0.txt", 12) << false << io_code::invalid_name;
        QTest::newRow("NUL byte in a new name") << QByteArray("neu\0kvt.ina", 11) << true << io_code::invalid_name;
        QTest::newRow("name too long") << QByteArray(300, 'a') << true << io_code::invalid_name;
        QTest::newRow("new entry in a kernel folder") << QByteArray("/sys/neu.txt") << true << io_code::access_denied;
    }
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
        create_modes_data();
    }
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
        const std::string expected = text.toLatin1().toStdString();
        QCOMPARE(error_text(io_result_from_errno(error_number, folder_missing)), expected);
    }

    void program_texts()
    {
        QCOMPARE(error_text({io_code::invalid_number}), std::string("Ung\xFC" "ltige numerische Eingabe."));
        QCOMPARE(error_text({io_code::read_past_end}), std::string("Versuch hinter dem Dateiende zu lesen."));
        QCOMPARE(error_text({io_code::no_default_printer}), std::string("Zur Zeit ist kein Standarddrucker gew\xE4" "hlt."));
    }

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

int main(int argc, char* argv[])
{
    // Before Qt starts any thread: the mounts of these tests stay inside this process.
    private_mounts = enter_private_mounts();
    QCoreApplication application(argc, argv);
    tst_textfile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_textfile.moc"
