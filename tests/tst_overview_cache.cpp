// The overview's cache of figures: a class read with it always shows what a read of every
// file shows, whatever happened to the files in between; only unchanged files are skipped.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "overview/class_folder.h"
#include "overview/class_table.h"
#include "overview/figure_cache.h"
#include "tests/test_support.h"
#include "typing/protocol.h"

namespace {

QByteArray ein_hut() { return fixture_file("overview/ein_hut.txt"); }

// The "Ein Hut" protocol with its count of first-try right inputs (7 in the fixture's 6)
// set to another single digit: same size, other figures.
QByteArray with_first_try(char digit)
{
    QByteArray bytes = ein_hut();
    const QByteArray label = QByteArray::fromStdString(std::string(zaehlzeilen[2].beschriftung));
    const qsizetype at = bytes.indexOf(label);
    bytes[at + label.size()] = digit;
    return bytes;
}

// Every figure the table shows of every pupil and file, as text: a read through the cache
// must give exactly this of a read of every file.
QStringList figures(const klasse& k)
{
    QStringList out;
    for (const schueler_ordner& s : k.schueler) {
        for (const protokoll_eintrag& e : s.eintraege) {
            const protokoll_werte& w = e.lesung.werte;
            out << QString("%1/%2 %3 %4 %5 %6 %7 %8 %9 %10 %11 %12")
                       .arg(QString::fromStdString(s.name), QString::fromStdString(e.datei))
                       .arg(e.lesung.lesbar)
                       .arg(QString::fromStdString(e.lesung.grund), QString::fromStdString(w.datum))
                       .arg(w.soll)
                       .arg(w.richtig)
                       .arg(w.sofort)
                       .arg(w.falsch)
                       .arg(w.grossklein)
                       .arg(w.zeigen)
                       .arg(w.sekunden);
        }
        const klassen_zeile row = zeile_von(s);
        out << QString("%1: %2 protocols, %3 damaged").arg(QString::fromStdString(s.name)).arg(row.protokolle).arg(row.nicht_lesbar);
    }
    return out;
}

QStringList from_cache(const klasse& k)
{
    QStringList out;
    for (const schueler_ordner& s : k.schueler)
        for (const protokoll_eintrag& e : s.eintraege)
            if (e.aus_merkdatei)
                out << QString::fromStdString(s.name + "/" + e.datei);
    return out;
}

void set_modification_time(const QString& path, const timespec& time)
{
    const timespec times[2] = {time, time};
    QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
}

timespec modification_time(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mtim;
}

QStringList tree(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries << QString("%1 %2 %3").arg(info.filePath()).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
    }
    entries.sort();
    return entries;
}

}  // namespace

class tst_overview_cache : public QObject {
    Q_OBJECT
private slots:
    void init() { qputenv("XDG_CACHE_HOME", QFile::encodeName(cache_home_.path() + "/cache")); }
    void cleanup()
    {
        QDir(cache_home_.path() + "/cache").removeRecursively();
        qunsetenv("XDG_CACHE_HOME");
    }

    void changes_between_two_reads_data();
    void changes_between_two_reads();
    void files_changed_just_now_are_read_again();
    void a_damaged_cache_is_no_cache_data();
    void a_damaged_cache_is_no_cache();
    void malformed_lines_are_no_cache_data();
    void malformed_lines_are_no_cache();
    void a_cache_for_another_folder_is_no_cache();
    void entries_in_any_order_but_each_once();
    void never_inside_the_data_folder_data();
    void never_inside_the_data_folder();
    void private_to_the_user();

private:
    QTemporaryDir cache_home_;
};

void tst_overview_cache::changes_between_two_reads_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("cached");  // files the second read takes from the cache
    QTest::newRow("nothing") << "nothing" << QStringList{"Anna/01.txt", "Anna/02.txt", "Ben/01.txt"};
    // An editor that keeps the modification time: the status time still tells.
    QTest::newRow("same size, modification time put back") << "edit" << QStringList{"Anna/02.txt", "Ben/01.txt"};
    // Copied from another PC with its times: another inode.
    QTest::newRow("replaced by a copy with the same times") << "replace" << QStringList{"Anna/02.txt", "Ben/01.txt"};
    QTest::newRow("touched") << "touch" << QStringList{"Anna/02.txt", "Ben/01.txt"};
    QTest::newRow("removed") << "remove" << QStringList{"Anna/02.txt", "Ben/01.txt"};
    QTest::newRow("damaged") << "damage" << QStringList{"Anna/02.txt", "Ben/01.txt"};
    QTest::newRow("a new file") << "add" << QStringList{"Anna/01.txt", "Anna/02.txt", "Ben/01.txt"};
    QTest::newRow("a new pupil") << "pupil" << QStringList{"Anna/01.txt", "Anna/02.txt", "Ben/01.txt"};
    QTest::newRow("pupil folder renamed") << "rename" << QStringList{"Anna/01.txt", "Anna/02.txt"};
}

void tst_overview_cache::changes_between_two_reads()
{
    QFETCH(QString, change);
    QFETCH(QStringList, cached);
    working_folder folder;
    folder.write("d/TippNachProt/Anna/01.txt", ein_hut());
    folder.write("d/TippNachProt/Anna/02.txt", with_first_try('5'));
    folder.write("d/TippNachProt/Ben/01.txt", with_first_try('4'));

    const klasse first = klasse_lesen_gemerkt("d\\", 0);
    QCOMPARE(from_cache(first), QStringList());
    QCOMPARE(figures(first), figures(klasse_lesen("d\\")));
    // Every change below happens at least a tick of the file system's clock later.
    QTest::qWait(20);

    const QString anna1 = folder.path() + "/d/TippNachProt/Anna/01.txt";
    const timespec before = modification_time(anna1);
    if (change == "edit") {
        folder.write("d/TippNachProt/Anna/01.txt", with_first_try('3'));
        set_modification_time(anna1, before);
    } else if (change == "replace") {
        folder.write("neu.txt", with_first_try('2'));
        set_modification_time(folder.path() + "/neu.txt", before);
        QVERIFY(QFile::remove(anna1));
        QVERIFY(QFile::rename(folder.path() + "/neu.txt", anna1));
    } else if (change == "touch") {
        set_modification_time(anna1, timespec{before.tv_sec - 60, 0});
    } else if (change == "remove") {
        QVERIFY(QFile::remove(anna1));
    } else if (change == "damage") {
        folder.write("d/TippNachProt/Anna/01.txt", "Name: Anna\r\n");
    } else if (change == "add") {
        folder.write("d/TippNachProt/Anna/03.txt", with_first_try('1'));
    } else if (change == "pupil") {
        folder.write("d/TippNachProt/Cem/01.txt", with_first_try('1'));
    } else if (change == "rename") {
        QVERIFY(QDir(folder.path() + "/d/TippNachProt").rename("Ben", "Benno"));
    }

    const klasse second = klasse_lesen_gemerkt("d\\", 0);
    QCOMPARE(figures(second), figures(klasse_lesen("d\\")));
    QCOMPARE(from_cache(second), cached);
    // The third read has everything from the cache again.
    const klasse third = klasse_lesen_gemerkt("d\\", 0);
    QCOMPARE(figures(third), figures(second));
    QCOMPARE(from_cache(third).size(), figures(third).size() - qsizetype(third.schueler.size()));
}

// Times may tick coarsely (two seconds on some shared folders): a file changed shortly before
// it was read could change again unseen, so its figures are not kept.
void tst_overview_cache::files_changed_just_now_are_read_again()
{
    working_folder folder;
    folder.write("d/TippNachProt/Anna/01.txt", ein_hut());
    folder.write("d/TippNachProt/Anna/02.txt", ein_hut());
    set_modification_time(folder.path() + "/d/TippNachProt/Anna/02.txt", timespec{1'000'000'000, 0});
    (void)klasse_lesen_gemerkt("d\\");
    // 02.txt's modification time is old, but its status changed just now as well.
    QCOMPARE(from_cache(klasse_lesen_gemerkt("d\\")), QStringList());
}

void tst_overview_cache::a_damaged_cache_is_no_cache_data()
{
    // What happens to the cache file: cut to `at` bytes (negative: that many from its end),
    // a bit flipped at `at`, or a byte added.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("at");
    QTest::newRow("empty") << "cut" << 0;
    QTest::newRow("the head line cut") << "cut" << 20;
    QTest::newRow("half the file") << "cut" << -100;
    QTest::newRow("the last line end missing") << "cut" << -1;
    QTest::newRow("a bit flipped in the layout") << "flip" << 5;
    QTest::newRow("a bit flipped in the check sum") << "flip" << 30;
    QTest::newRow("a bit flipped in a figure") << "flip" << -3;
    QTest::newRow("a byte more") << "add" << 0;
    QTest::newRow("an older layout") << "layout" << 0;
}

void tst_overview_cache::a_damaged_cache_is_no_cache()
{
    QFETCH(QString, damage);
    QFETCH(int, at);
    working_folder folder;
    folder.write("d/TippNachProt/Anna/01.txt", ein_hut());
    folder.write("d/TippNachProt/Anna/02.txt", with_first_try('5'));
    const QStringList truth = figures(klasse_lesen("d\\"));
    (void)klasse_lesen_gemerkt("d\\", 0);
    const QStringList caches = QDir(cache_home_.path() + "/cache/zorbel05").entryList(QDir::Files);
    QCOMPARE(caches.size(), 1);
    QFile file(cache_home_.path() + "/cache/zorbel05/" + caches[0]);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    QVERIFY(bytes.size() > 150);
    const qsizetype stelle = at < 0 ? bytes.size() + at : at;
    if (damage == "cut")
        bytes.truncate(stelle);
    else if (damage == "flip")
        bytes[stelle] = char(bytes[stelle] ^ 0x01);
    else if (damage == "add")
        bytes += "x";
    else
        bytes.replace("Protokollzahlen 3", "Protokollzahlen 2");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();

    const klasse k = klasse_lesen_gemerkt("d\\", 0);
    QCOMPARE(figures(k), truth);
    QCOMPARE(from_cache(k), QStringList());
    // And the read put a sound cache back.
    QCOMPARE(from_cache(klasse_lesen_gemerkt("d\\", 0)).size(), 2);
}

// The lines after the head line, each judged whole: one that is not exactly a file's line
// makes the whole cache none, rather than some figures by chance.
void tst_overview_cache::malformed_lines_are_no_cache_data()
{
    const QByteArray sound_line = "Anna\t01.txt\t1\t2\t900\t1000\t1000\t1\t\t16.12.2026\t20261216\t1\t72\t70\t60\t10\t2\t1\t187\n";
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a sound line") << "/w\n" + sound_line << true;
    QTest::newRow("only the folder") << QByteArray("/w\n") << true;
    QTest::newRow("another folder's cache") << "/v\n" + sound_line << false;
    QTest::newRow("no line end at the end") << "/w\n" + sound_line.chopped(1) << false;
    QTest::newRow("a field too many") << "/w\n" + sound_line.chopped(1) + "\t5\n" << false;
    QTest::newRow("a field missing") << "/w\n" + sound_line.left(sound_line.lastIndexOf('\t')) + "\n" << false;
    QTest::newRow("a count that is no number") << "/w\n" + QByteArray(sound_line).replace("\t72\t", "\t7x\t") << false;
    QTest::newRow("a count beyond 32 bits") << "/w\n" + QByteArray(sound_line).replace("\t72\t", "\t4294967368\t") << false;
    QTest::newRow("an empty number") << "/w\n" + QByteArray(sound_line).replace("\t900\t", "\t\t") << false;
    QTest::newRow("readable neither 0 nor 1") << "/w\n" + QByteArray(sound_line).replace("\t1000\t1\t\t", "\t1000\t2\t\t") << false;
    QTest::newRow("options beyond the five") << "/w\n" + QByteArray(sound_line).replace("\t20261216\t1\t", "\t20261216\t32\t") << false;
    QTest::newRow("a tab, a line end and a backslash in a text")
        << "/w\n" + QByteArray(sound_line).replace("\t1\t\t16", "\t1\ta\\tb\\nc\\\\d\t16") << true;
    QTest::newRow("an unknown escape") << "/w\n" + QByteArray(sound_line).replace("\t1\t\t16", "\t1\ta\\xb\t16") << false;
    QTest::newRow("a backslash at a field's end") << "/w\n" + QByteArray(sound_line).replace("\t1\t\t16", "\t1\ta\\\t16") << false;
    QTest::newRow("the same file twice") << "/w\n" + sound_line + sound_line << false;
    QTest::newRow("another file of the same folder") << "/w\n" + sound_line + QByteArray(sound_line).replace("01.txt", "02.txt") << true;
}

void tst_overview_cache::malformed_lines_are_no_cache()
{
    QFETCH(QByteArray, lines);
    QFETCH(bool, taken);
    gemerkte_zahlen cache;
    QCOMPARE(cache.laden(gemerkte_zahlen::mit_kopf(lines.toStdString()), "/w"), taken);
    if (!taken)
        QCOMPARE(cache.groesse(), std::size_t(0));
    if (taken && lines.contains("01.txt")) {
        const auto found = cache.finden("Anna", "01.txt", datei_kennung{1, 2, 900, 1000, 1000});
        QVERIFY(found);
        QCOMPARE(found->werte.datum, std::string("16.12.2026"));
        QCOMPARE(found->werte.soll, 72);
        QCOMPARE(found->werte.sekunden, std::int64_t(187));
        QVERIFY(found->werte.unveraendert && !found->werte.kleinbuchstaben);
    }
}

// The cache's name comes from the folder's path; one written for another folder, put under
// this folder's name, is not taken.
void tst_overview_cache::a_cache_for_another_folder_is_no_cache()
{
    working_folder folder;
    folder.write("a/TippNachProt/Anna/01.txt", with_first_try('5'));
    folder.write("b/TippNachProt/Anna/01.txt", ein_hut());
    (void)klasse_lesen_gemerkt("a\\", 0);
    const QString dir = cache_home_.path() + "/cache/zorbel05/";
    const QString of_a = QDir(dir).entryList(QDir::Files)[0];
    (void)klasse_lesen_gemerkt("b\\", 0);
    QStringList both = QDir(dir).entryList(QDir::Files);
    QCOMPARE(both.size(), 2);
    both.removeAll(of_a);
    QVERIFY(QFile::remove(dir + both[0]));
    QVERIFY(QFile::copy(dir + of_a, dir + both[0]));
    const klasse b = klasse_lesen_gemerkt("b\\", 0);
    QCOMPARE(from_cache(b), QStringList());
    QCOMPARE(figures(b), figures(klasse_lesen("b\\")));
}

// The cache finds a file whatever order its entries came in; a file that stands in it twice,
// also under a folder named twice, makes it no cache at all, rather than one of the two
// figures by chance.
void tst_overview_cache::entries_in_any_order_but_each_once()
{
    auto entry = [](const char* file, std::uint64_t inode, int required) {
        protokoll_eintrag e;
        e.datei = file;
        e.nummer = protokoll_nummer(file);
        e.lesung.lesbar = true;
        e.lesung.werte.soll = required;
        e.kennung = datei_kennung{1, inode, 900, 1000, 1000};
        return e;
    };
    auto pupil_folder = [](const char* name, std::vector<protokoll_eintrag> entries) {
        schueler_ordner s;
        s.name = s.ordner = name;
        s.eintraege = std::move(entries);
        return s;
    };
    klasse k;
    k.schueler.push_back(pupil_folder("Ben", {entry("03.txt", 3, 30), entry("01.txt", 1, 10), entry("02.txt", 2, 20)}));
    k.schueler.push_back(pupil_folder("Anna", {entry("01.txt", 4, 40)}));
    gemerkte_zahlen cache;
    QVERIFY(cache.laden(gemerkte_zahlen::inhalt_von(k, "/w", INT64_MAX), "/w"));
    QCOMPARE(cache.groesse(), std::size_t(4));
    for (const auto& [pupil, file, inode, required] :
         {std::tuple{"Ben", "01.txt", 1, 10}, {"Ben", "02.txt", 2, 20}, {"Ben", "03.txt", 3, 30}, {"Anna", "01.txt", 4, 40}}) {
        const auto found = cache.finden(pupil, file, datei_kennung{1, std::uint64_t(inode), 900, 1000, 1000});
        QVERIFY(found);
        QCOMPARE(found->werte.soll, required);
    }
    QVERIFY(!cache.finden("Ben", "04.txt", datei_kennung{1, 3, 900, 1000, 1000}));
    QVERIFY(!cache.finden("Cem", "01.txt", datei_kennung{1, 1, 900, 1000, 1000}));

    // Any name keeps to its field, a tab, a line end or a backslash in it included.
    klasse odd;
    odd.schueler.push_back(pupil_folder("Tab\tEnde\nStrich\\", {entry("01.txt", 7, 70)}));
    gemerkte_zahlen odd_cache;
    QVERIFY(odd_cache.laden(gemerkte_zahlen::inhalt_von(odd, "/w\t\n\\", INT64_MAX), "/w\t\n\\"));
    QVERIFY(odd_cache.finden("Tab\tEnde\nStrich\\", "01.txt", datei_kennung{1, 7, 900, 1000, 1000}));

    klasse file_twice = k;
    file_twice.schueler[0].eintraege.push_back(entry("02.txt", 5, 50));
    gemerkte_zahlen twice_cache;
    QVERIFY(!twice_cache.laden(gemerkte_zahlen::inhalt_von(file_twice, "/w", INT64_MAX), "/w"));
    QCOMPARE(twice_cache.groesse(), std::size_t(0));
    klasse folder_twice = k;
    folder_twice.schueler.push_back(pupil_folder("Anna", {entry("01.txt", 6, 60)}));
    QVERIFY(!twice_cache.laden(gemerkte_zahlen::inhalt_von(folder_twice, "/w", INT64_MAX), "/w"));
    QCOMPARE(twice_cache.groesse(), std::size_t(0));
}

void tst_overview_cache::never_inside_the_data_folder_data()
{
    QTest::addColumn<QString>("cache_home");  // relative to the working folder
    QTest::addColumn<QString>("home");
    QTest::newRow("cache folder inside") << "d/cache" << "";
    QTest::newRow("cache folder is the data folder") << "d" << "";
    QTest::newRow("home is the data folder") << "" << "d";
    QTest::newRow("cache folder inside the protocols") << "d/TippNachProt/cache" << "";
}

// The overview only reads the data folder, even when the user's cache folder lies in it.
void tst_overview_cache::never_inside_the_data_folder()
{
    QFETCH(QString, cache_home);
    QFETCH(QString, home);
    working_folder folder;
    folder.write("d/TippNachProt/Anna/01.txt", ein_hut());
    const QByteArray old_home = qgetenv("HOME");
    if (cache_home.isEmpty())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.path() + "/" + cache_home));
    if (!home.isEmpty())
        qputenv("HOME", QFile::encodeName(folder.path() + "/" + home));
    const QStringList before = tree(folder.path());

    const klasse k = klasse_lesen_gemerkt("d\\", 0);
    qputenv("HOME", old_home);
    QCOMPARE(k.schueler.size(), std::size_t(1));
    QCOMPARE(tree(folder.path()), before);
}

void tst_overview_cache::private_to_the_user()
{
    working_folder folder;
    folder.write("d/TippNachProt/Anna/01.txt", ein_hut());
    (void)klasse_lesen_gemerkt("d\\", 0);
    const QString dir = cache_home_.path() + "/cache/zorbel05";
    struct stat info {};
    QVERIFY(::stat(QFile::encodeName(dir).constData(), &info) == 0);
    QCOMPARE(info.st_mode & 0777, 0700u);
    const QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(files.size(), 1);  // no temporary left behind
    QVERIFY(::stat(QFile::encodeName(dir + "/" + files[0]).constData(), &info) == 0);
    QCOMPARE(info.st_mode & 0777, 0600u);
}

QTEST_GUILESS_MAIN(tst_overview_cache)
#include "tst_overview_cache.moc"
