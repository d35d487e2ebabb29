// The data folder on a school server: the real windows and file steps on a Samba share that
// two PCs mount with smbnetfs (scripts/smb-share starts it and names the folders). The
// first-run set-up onto the share, "&weiter", protocols of three pupils, two PCs storing for
// one pupil at once, and PCs switched off while storing; afterwards the share holds whole
// files only, and nothing empty, partial or temporary.

#include <QApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <csignal>
#include <random>

#include "app/program.h"
#include "app/shared_state.h"
#include "surface/canvas_widget.h"
#include "typing/protocol.h"
#include "typing/protocol_output.h"
#include "worksheet/boxschrift_dialog.h"
#include "tests/file_faults.h"
#include "tests/recording_printer.h"
#include "tests/test_support.h"

namespace {

QString pc1() { return qEnvironmentVariable("ZORBEL_SHARE_PC1"); }
QString pc2() { return qEnvironmentVariable("ZORBEL_SHARE_PC2"); }
QString server() { return qEnvironmentVariable("ZORBEL_SHARE_SERVER"); }

// A data folder path as the program holds it: a Linux path typed as such, ending in a
// backslash.
std::string datpfad(const QString& share, const QString& folder) { return (share + "/" + folder + "\\").toStdString(); }

QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// What is wrong with the files under a folder of the server: a temporary file, an empty
// file, a protocol that is not 35 whole lines. Empty when all is well.
QStringList faults_under(const QString& folder)
{
    QStringList faults;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        if (it.fileInfo().isDir()) {
            if (name.contains(".zorbel~"))
                faults << "left over: " + path;
            continue;
        }
        const QByteArray bytes = file_bytes(path);
        if (name.contains(".zorbel~"))
            faults << "left over: " + path;
        else if (bytes.isEmpty())
            faults << "empty: " + path;
        else if (name.endsWith(".txt") && (bytes.count("\r\n") != 35 || !bytes.startsWith("Name: ") || !bytes.endsWith("\r\n")))
            faults << "not whole: " + path;
    }
    return faults;
}

bool put_file(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QStringList protocols_in(const QString& folder) { return QDir(folder).entryList({"??.txt"}, QDir::Files, QDir::Name); }

QStringList numbered(int count)
{
    QStringList names;
    for (int n = 1; n <= count; ++n)
        names << QString("%1.txt").arg(n, 2, 10, QChar('0'));
    return names;
}

// A PC storing `count` protocols for the pupil, as "nur speichern" does: the child process
// that two_pcs_storing_at_once and switched_off_while_storing start.
int store_protocols(const char* data_folder, const char* name, int count)
{
    recording_printer printer;
    for (int i = 0; i < count; ++i) {
        shared_state state;
        anna_01_finished(state);
        protokoll_auswertung(state);
        state.datpfad = data_folder;
        state.schuelername = name;
        state.protspeichern = true;
        const ablage_ergebnis r = protokoll_ablegen(state, printer);
        if (r.ergebnis != ablage_ergebnis::ausgang::erledigt) {
            std::fprintf(stderr, "store %d for %s failed: %s\n", i + 1, name, error_text(r.fehler).c_str());
            return 1;
        }
    }
    return 0;
}

QProcess* start_storing(const std::string& data_folder, const char* name, int count, QObject* parent)
{
    auto* process = new QProcess(parent);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(QCoreApplication::applicationFilePath(),
                   {"--store", QString::fromStdString(data_folder), name, QString::number(count)});
    return process;
}

}  // namespace

class share_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(!pc1().isEmpty() && !pc2().isEmpty() && !server().isEmpty(), "run through scripts/smb-share");
        QVERIFY(QFileInfo(pc1()).isDir() && QFileInfo(pc2()).isDir());
    }

    // The teacher points the first-run panel at the share: the choice is stored, the folder
    // made there, the shipped settings file copied whole.
    void first_run_setup_onto_the_share()
    {
        working_folder folder;
        folder.write("dateipfad.ina", "x\r\n");
        const QByteArray shipped = file_bytes(ZORBEL_SOURCE_DIR "/dist/kvt.ina");
        folder.write("kvt.ina", shipped);
        error_box_recorder errors;
        programm p;
        p.QMK_LS.show();
        QVERIFY(wait_until_active(&p.QMK_LS));
        auto* edit = p.QMK_LS.findChild<QLineEdit*>("Edit2");
        QVERIFY(edit && edit->isVisible());
        edit->setText(pc1() + "/Klasse 3");
        QTest::mouseClick(p.QMK_LS.findChild<QPushButton*>("datpfad_ok"), Qt::LeftButton);
        QCOMPARE(errors.texts, QStringList());
        QCOMPARE(folder.read("dateipfad.ina"), (pc1() + "/Klasse 3\\\r\n").toUtf8());
        QCOMPARE(file_bytes(server() + "/Klasse 3/kvt.ina"), shipped);
        QCOMPARE(QDir(server() + "/Klasse 3").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"kvt.ina"});
        QVERIFY(!p.QMK_LS.isVisible());  // the program ends after the set-up
    }

    // "&weiter" rewrites the settings file on the share, at once each time.
    void weiter_on_the_share()
    {
        QVERIFY(QDir(server()).mkpath("Weiter"));
        QFile settings(server() + "/Weiter/kvt.ina");
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("; Schule\r\nlok\r\n0 0 0 0\r\ntn\r\n0 0 0\r\n");
        settings.close();
        working_folder folder;
        error_box_recorder errors;
        shared_state state;
        state.datpfad = datpfad(pc1(), "Weiter");
        for (int size : {2, 1}) {
            TBoxschrift dialog(state);
            build_controls_ahead(dialog);
            dialog.show();
            QVERIFY(wait_until_active(&dialog));
            auto* item = dialog.findChild<QRadioButton*>(QString("Groesse_%1").arg(size));
            QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
            QTest::mouseClick(dialog.findChild<QPushButton*>("Button5"), Qt::LeftButton);
            QCOMPARE(errors.texts, QStringList());
            QVERIFY(dialog.findChild<QWidget*>("Panel2")->isVisible());
            QCOMPARE(file_bytes(server() + "/Weiter/kvt.ina"),
                     QByteArray("; Schule\r\nlok\r\n0 " + QByteArray::number(size) + " 0 0\r\ntn\r\n0 0 0\r\n"));
        }
        QCOMPARE(QDir(server() + "/Weiter").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"kvt.ina"});
    }

    // "nur speichern" and "fertig" in the protocol dialog, for three pupils; "Jan Peter Meier"
    // is filed under "Jan Peter", as Windows names it.
    void exercise_stored_for_three_pupils()
    {
        working_folder folder;
        error_box_recorder errors;
        recording_printer printer;
        scoped_printer printer_in_use(printer);
        shared_state state;
        TTNP tnp(state);
        build_controls_ahead(tnp);
        const QStringList names{"Anna", "Jan Peter Meier", "J\u00fcrgen"};
        for (const QString& name : names) {
            anna_01_finished(state);
            state.datpfad = datpfad(pc1(), "Klasse");
            tnp.show();
            QVERIFY(wait_until_active(&tnp));
            QTest::mouseClick(tnp.findChild<QPushButton*>("Button5"), Qt::LeftButton);
            auto* name_box = tnp.findChild<QLineEdit*>("n_ohne");
            for (const QChar c : name)  // an umlaut as a German keyboard delivers it
                QTest::sendKeyEvent(QTest::Click, name_box, c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_Udiaeresis,
                                    QString(c), Qt::NoModifier);
            QTest::mouseClick(tnp.findChild<QPushButton*>("Button8"), Qt::LeftButton);
            QCOMPARE(errors.texts, QStringList());
            QVERIFY(!tnp.isVisible());
            QCOMPARE(tnp.result(), int(QDialog::Accepted));
        }
        for (const char* pupil : {"Anna", "Jan Peter", "J\u00fcrgen"})
            QCOMPARE(protocols_in(server() + "/Klasse/TippNachProt/" + QString::fromUtf8(pupil)), QStringList{"01.txt"});
        QCOMPARE(faults_under(server() + "/Klasse"), QStringList());
        QCOMPARE(printer.documents, 0);
    }

    // Two PCs store for the same pupil at the same time: every protocol gets a number of its
    // own, none is lost or overwritten.
    void two_pcs_storing_at_once()
    {
        constexpr int each = 6;
        QProcess* first = start_storing(datpfad(pc1(), "Zwei"), "Anna", each, this);
        QProcess* second = start_storing(datpfad(pc2(), "Zwei"), "ANNA", each, this);
        for (QProcess* pc : {first, second}) {
            QVERIFY(pc->waitForFinished(60000));
            QCOMPARE(pc->exitStatus(), QProcess::NormalExit);
            QCOMPARE(pc->exitCode(), 0);
        }
        QCOMPARE(QDir(server() + "/Zwei/TippNachProt").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
        const QString pupil = QDir(server() + "/Zwei/TippNachProt").entryList(QDir::Dirs | QDir::NoDotAndDotDot).first();
        QCOMPARE(protocols_in(server() + "/Zwei/TippNachProt/" + pupil), numbered(2 * each));
        QCOMPARE(faults_under(server() + "/Zwei"), QStringList());
    }

    // A PC switched off at any moment of storing leaves at most an empty claimed number and a
    // temporary file; once they are minutes old, the next protocol clears both and takes
    // that number, so no number is lost and nothing is left.
    void switched_off_while_storing()
    {
        const QString pupil_folder = server() + "/Aus/TippNachProt/Anna";
        std::mt19937 random_delay(25);
        for (int round = 0; round < 8; ++round) {
            QProcess* pc = start_storing(datpfad(pc2(), "Aus"), "Anna", 10, this);
            QVERIFY(pc->waitForStarted());
            QTest::qSleep(std::uniform_int_distribution<int>(10, 150)(random_delay));
            ::kill(static_cast<pid_t>(pc->processId()), SIGKILL);
            QVERIFY(pc->waitForFinished(10000));
            for (const QString& fault : faults_under(server() + "/Aus"))
                QVERIFY2(fault.startsWith("left over: ") || fault.startsWith("empty: "), qPrintable(fault));
        }
        // Minutes later (what the killed PC had sent off before it was cut short has arrived).
        QTest::qWait(1000);
        QVERIFY(age_entries(pupil_folder, "*", 600));
        const QStringList left = faults_under(server() + "/Aus");
        const int temporary = int(left.filter("left over: ").size());
        const int claims = int(left.filter("empty: ").size());
        const int whole = int(protocols_in(pupil_folder).size()) - claims;
        qInfo("8 runs of up to 10 stores, cut short, stored %d protocols and left %d temporary files and %d empty claimed numbers", whole,
              temporary, claims);
        QVERIFY(whole > 0);
        // Each next protocol takes the lowest abandoned number; one more gets a new number.
        QCOMPARE(store_protocols(datpfad(pc1(), "Aus").c_str(), "Anna", claims + 1), 0);
        const QStringList faults = faults_under(server() + "/Aus");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(", ")));
        QCOMPARE(protocols_in(pupil_folder), numbered(whole + claims + 1));
    }

    // What a PC switched off between claiming a number and filling it leaves, as the next PC
    // finds it minutes later: the empty number, its reservation and the temporary file with
    // the protocol. Beside it, a number another PC claimed a moment ago, its protocol on the
    // way. The next protocol takes the abandoned number and clears what was left; the fresh
    // claim stays taken.
    void abandoned_claim_taken_by_the_next_protocol()
    {
        const QString pupil_folder = server() + "/Verlassen/TippNachProt/Anna";
        QVERIFY(QDir().mkpath(pupil_folder + "/01.txt.zorbel~"));
        QVERIFY(put_file(pupil_folder + "/01.txt", ""));
        QVERIFY(put_file(pupil_folder + "/neu.zorbel~Ab12cd", "Name: Anna  vom"));
        QVERIFY(age_entries(pupil_folder, "*", 600));
        QVERIFY(put_file(pupil_folder + "/02.txt", ""));

        QCOMPARE(store_protocols(datpfad(pc1(), "Verlassen").c_str(), "Anna", 2), 0);
        QCOMPARE(protocols_in(pupil_folder), (QStringList{"01.txt", "02.txt", "03.txt"}));
        QCOMPARE(file_bytes(pupil_folder + "/02.txt"), QByteArray());
        QVERIFY(QFile::remove(pupil_folder + "/02.txt"));
        const QStringList faults = faults_under(server() + "/Verlassen");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(", ")));
    }
};

int main(int argc, char* argv[])
{
    if (argc == 5 && std::string_view(argv[1]) == "--store") {
        QCoreApplication application(argc, argv);
        return store_protocols(argv[2], argv[3], std::atoi(argv[4]));
    }
    QApplication application(argc, argv);
    share_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "share_test.moc"
