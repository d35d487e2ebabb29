// Writes that fail half way: a full disk, a file size limit, a read-only disk, a file or
// folder the system refuses to change. Whatever fails, the teacher's files written before
// must survive unchanged, and the failure must be reported, never taken for success.
//
// The disks are small tmpfs mounts in a mount namespace of this test process alone, so
// nothing outside the test sees them. Where the machine allows no mounts (or no immutable
// flag, or the test does not run as root), the case is skipped.

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include "base/io_result.h"
#include "app/shared_state.h"
#include "settings/settings_file.h"
#include "tests/recording_printer.h"
#include "typing/protocol.h"
#include "typing/protocol_output.h"
#include "tests/file_faults.h"
#include "tests/test_support.h"

namespace {

// Mounts made from here on are private to this process.
bool own_mount_namespace()
{
    static const bool available = ::geteuid() == 0 && enter_private_mounts();
    return available;
}

// A tmpfs of a few KiB on a fresh temporary folder.
class small_disk {
public:
    explicit small_disk(int kib)
    {
        if (!dir_.isValid() || !own_mount_namespace())
            return;
        const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0755";
        mounted_ = mount_tmpfs(dir_.path(), options.constData());
    }
    ~small_disk()
    {
        if (mounted_)
            unmount(dir_.path());
    }
    small_disk(const small_disk&) = delete;
    small_disk& operator=(const small_disk&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return dir_.path(); }

    // Takes every free block but `leave` bytes (rounded down to whole blocks).
    bool fill(qint64 leave = 0)
    {
        const QByteArray name = QFile::encodeName(dir_.filePath("filler"));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        std::array<char, 4096> block{};
        qint64 written = 0;
        for (;;) {
            const ssize_t n = ::write(fd, block.data(), block.size());
            if (n <= 0)
                break;
            written += n;
        }
        const bool full = errno == ENOSPC;
        const int truncated = ::ftruncate(fd, written > leave ? written - leave : 0);
        ::close(fd);
        return full && truncated == 0;
    }

    bool make_read_only()
    {
        return ::mount(nullptr, QFile::encodeName(dir_.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool put_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

std::string windows_folder(const QString& path) { return QDir::toNativeSeparators(path).toStdString() + "\\"; }

// A settings file a teacher has kept for years: comments, both sections, and enough lines
// that its rewrite spans several blocks of the disk.
QByteArray long_settings_file()
{
    QByteArray bytes = "; Einstellungen der Klasse 2b\r\nlok\r\n0 1 0 0\r\ntn\r\n1 0 1\r\n";
    for (int i = 1; bytes.size() < 12000; ++i)
        bytes += "; Notiz " + QByteArray::number(i) + ": " + QByteArray(90, 'x') + "\r\n";
    return bytes;
}

enum class failure { disk_full, disk_full_half_way, file_size_limit, read_only_disk, immutable_file, immutable_folder };

// An ended exercise whose protocol Anna files under her name.
void protocol_ready(shared_state& state, const QString& data_folder)
{
    state.datpfad = windows_folder(data_folder);
    ein_hut_finished(state);
    protokoll_abschluss(state);
    protokoll_auswertung(state);
    state.schuelername = "Anna";
    state.protspeichern = true;
    state.protdrucken = true;
}

// Two earlier protocols of Anna and one of another pupil, each with its own text.
QMap<QString, QByteArray> earlier_protocols()
{
    return {{"TippNachProt/Anna/01.txt", "Name: Anna  vom Montag\r\n"},
            {"TippNachProt/Anna/02.txt", "Name: Anna  vom Dienstag\r\n"},
            {"TippNachProt/Ben/01.txt", "Name: Ben  vom Montag\r\n"}};
}

}  // namespace

Q_DECLARE_METATYPE(failure)

class tst_file_failures : public QObject {
    Q_OBJECT

private slots:
    void settings_rewrite_keeps_the_previous_file_data();
    void settings_rewrite_keeps_the_previous_file();
    void settings_rewrite_into_a_locked_folder_rewrites_in_place();
    void failed_protocol_store_keeps_every_earlier_protocol_data();
    void failed_protocol_store_keeps_every_earlier_protocol();
};

void tst_file_failures::settings_rewrite_keeps_the_previous_file_data()
{
    QTest::addColumn<failure>("mode");
    QTest::addColumn<int>("code");
    QTest::newRow("disk full") << failure::disk_full << io_code::disk_full;
    QTest::newRow("disk full half way through") << failure::disk_full_half_way << io_code::disk_full;
    QTest::newRow("file size limit") << failure::file_size_limit << io_code::disk_full;
    QTest::newRow("read-only disk") << failure::read_only_disk << io_code::access_denied;
    QTest::newRow("immutable file") << failure::immutable_file << io_code::access_denied;
}

void tst_file_failures::settings_rewrite_keeps_the_previous_file()
{
    QFETCH(failure, mode);
    QFETCH(int, code);

    small_disk disk(256);
    if (!disk.mounted())
        QSKIP("no private tmpfs mount possible here (needs root and mount namespaces)");
    const QString settings = disk.path() + "/kvt.ina";
    const QByteArray original = long_settings_file();
    QVERIFY(put_file(settings, original));

    shared_state state;
    state.datpfad = windows_folder(disk.path());
    std::array<std::int32_t*, 4> fields{&state.Schrift, &state.Groesse, &state.obendruck, &state.bpunkte};
    QCOMPARE(abschnitt_lesen(state, "lok", fields).fehler.code, io_code::ok);
    QCOMPARE(state.Groesse, 1);
    const std::array<std::int32_t, 4> values{3, 2, 1, 1};

    io_result result;
    switch (mode) {
    case failure::disk_full:
        QVERIFY(disk.fill());
        result = abschnitt_schreiben(state, values);
        break;
    case failure::disk_full_half_way:
        // Room for about a third of the new file: the rewrite fails after writing part of it.
        QVERIFY(disk.fill(4096));
        result = abschnitt_schreiben(state, values);
        break;
    case failure::file_size_limit: {
        file_size_limit limit(static_cast<rlim_t>(original.size() / 2));
        QVERIFY(limit.active());
        result = abschnitt_schreiben(state, values);
        break;
    }
    case failure::read_only_disk:
        QVERIFY(disk.make_read_only());
        result = abschnitt_schreiben(state, values);
        break;
    case failure::immutable_file: {
        immutable_entry locked(settings);
        if (!locked.held())
            QSKIP("the immutable attribute is not available here");
        result = abschnitt_schreiben(state, values);
        break;
    }
    case failure::immutable_folder:
        QFAIL("a locked folder has a test of its own");
    }

    QCOMPARE(result.code, code);
    QCOMPARE(file_bytes(settings), original);
    QStringList expected_entries{"kvt.ina"};
    if (mode == failure::disk_full || mode == failure::disk_full_half_way)
        expected_entries.prepend("filler");
    QCOMPARE(entries(disk.path()), expected_entries);  // no temporary file left behind
}

void tst_file_failures::settings_rewrite_into_a_locked_folder_rewrites_in_place()
{
    // A folder that takes no new entries (immutable) holds no temporary file; the settings
    // still change, in place, as they always could there.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString settings = dir.filePath("kvt.ina");
    QVERIFY(put_file(settings, "lok\r\n0 1 0 0\r\ntn\r\n1 0 1\r\n"));

    shared_state state;
    state.datpfad = windows_folder(dir.path());
    std::array<std::int32_t*, 3> fields{&state.textvar, &state.Leerzeichen, &state.Satzzeichen};
    QCOMPARE(abschnitt_lesen(state, "tn", fields).fehler.code, io_code::ok);
    immutable_entry locked(dir.path());
    if (!locked.held())
        QSKIP("the immutable attribute is not available here");
    const std::array<std::int32_t, 3> values{2, 1, 0};
    QCOMPARE(abschnitt_schreiben(state, values).code, io_code::ok);
    QCOMPARE(file_bytes(settings), QByteArray("lok\r\n0 1 0 0\r\ntn\r\n2 1 0\r\n"));
    QCOMPARE(entries(dir.path()), QStringList{"kvt.ina"});
}

void tst_file_failures::failed_protocol_store_keeps_every_earlier_protocol_data()
{
    QTest::addColumn<failure>("mode");
    QTest::addColumn<int>("outcome");  // ablage_ergebnis::ausgang
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("printed");
    using ausgang = ablage_ergebnis::ausgang;
    // A protocol that cannot be stored says so and ends the step before printing, whether
    // the write failed or the file could not be created at all.
    QTest::newRow("disk full") << failure::disk_full << int(ausgang::fehler) << io_code::disk_full << 0;
    QTest::newRow("file size limit") << failure::file_size_limit << int(ausgang::fehler) << io_code::disk_full << 0;
    QTest::newRow("read-only disk") << failure::read_only_disk << int(ausgang::fehler) << io_code::access_denied << 0;
    QTest::newRow("immutable folder") << failure::immutable_folder << int(ausgang::fehler) << io_code::access_denied << 0;
}

void tst_file_failures::failed_protocol_store_keeps_every_earlier_protocol()
{
    QFETCH(failure, mode);
    QFETCH(int, outcome);
    QFETCH(int, code);
    QFETCH(int, printed);

    small_disk disk(256);
    if (!disk.mounted())
        QSKIP("no private tmpfs mount possible here (needs root and mount namespaces)");
    const auto earlier = earlier_protocols();
    for (auto it = earlier.begin(); it != earlier.end(); ++it) {
        QVERIFY(QDir(disk.path()).mkpath(QFileInfo(it.key()).path()));
        QVERIFY(put_file(disk.path() + "/" + it.key(), it.value()));
    }
    const QStringList before = entries(disk.path() + "/TippNachProt/Anna");

    shared_state state;
    protocol_ready(state, disk.path());
    recording_printer printer;
    ablage_ergebnis result;
    switch (mode) {
    case failure::disk_full:
        QVERIFY(disk.fill());
        result = protokoll_ablegen(state, printer);
        break;
    case failure::file_size_limit: {
        file_size_limit limit(100);
        QVERIFY(limit.active());
        result = protokoll_ablegen(state, printer);
        break;
    }
    case failure::read_only_disk:
        QVERIFY(disk.make_read_only());
        result = protokoll_ablegen(state, printer);
        break;
    case failure::immutable_folder: {
        immutable_entry locked(disk.path() + "/TippNachProt/Anna");
        if (!locked.held())
            QSKIP("the immutable attribute is not available here");
        result = protokoll_ablegen(state, printer);
        break;
    }
    default:
        QFAIL("no such case");
    }

    QCOMPARE(int(result.ergebnis), outcome);
    QCOMPARE(result.fehler.code, code);
    QCOMPARE(printer.documents, printed);
    for (auto it = earlier.begin(); it != earlier.end(); ++it)
        QCOMPARE(file_bytes(disk.path() + "/" + it.key()), it.value());
    // A protocol that could not be written whole takes no number, and leaves no temporary
    // file behind either.
    QCOMPARE(entries(disk.path() + "/TippNachProt/Anna"), before);
}

QTEST_GUILESS_MAIN(tst_file_failures)
#include "tst_file_failures.moc"
