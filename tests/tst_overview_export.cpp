// The overview's two export files read back as a spreadsheet reads them: the CSV through a
// reader that applies LibreOffice's default import options (comma, semicolon and tab all
// separators, quoted fields not forced to text, special numbers detected, German locale),
// the .xlsx by unpacking it and reading its XML (cells, number formats, merged group titles,
// column widths).

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <sys/stat.h>
#include <zlib.h>

#include "base/cp1252.h"
#include "overview/class_csv.h"
#include "overview/class_export.h"
#include "overview/class_table.h"
#include "overview/class_xlsx.h"
#include "overview/pupil_text.h"

namespace {

// Builds a small class in memory, turns it into the export table, and checks what both export
// writers produce by reading it back as a spreadsheet would. The CSV text goes through
// libreoffice_import, which splits fields on comma, semicolon or tab and gives each field a kind
// through judge. The .xlsx goes through unzip and read_xlsx, which resolve shared strings, cell
// styles, merged ranges, column widths and the frozen pane into an xlsx_sheet. initTestCase writes
// and reads both files once into csv_rows and xlsx, and most slots only inspect those two members.
// The last test ties the export's numbers to the class table, the pupil's page and the progress
// chart.
protokoll_werte figures(int required, int right, int first_try, int seconds, const std::string& date, int date_key)
{
    protokoll_werte w;
    w.datum = date;
    w.datum_schluessel = date_key;
    w.unveraendert = true;
    w.soll = required;
    w.richtig = right;
    w.sofort = first_try;
    // The wrong-at-first count is derived, not passed: right minus first_try, so (10, 9) gives 1
    // and (36, 36) gives 0, the two values behind the expected mean of 0,5.
    w.falsch = right - first_try;
    w.sekunden = seconds;
    return w;
}

protokoll_eintrag protocol_entry(int number, protokoll_werte w)
{
    protokoll_eintrag e;
    // Zero-pads the number to two digits: 1 gives "01.txt", 12 gives "12.txt"; the entry is marked
    // readable so that it counts in the figures.
    e.datei = (number < 10 ? "0" : "") + std::to_string(number) + ".txt";
    e.nummer = number;
    e.lesung.lesbar = true;
    e.lesung.werte = std::move(w);
    return e;
}

protokoll_eintrag damaged_entry(std::string file, std::string reason)
{
    protokoll_eintrag e;
    e.datei = std::move(file);
    // The number is taken from the file name through protokoll_nummer, the same call for "02.txt"
    // as for "notiz.txt"; only the reason is set, no figures.
    e.nummer = protokoll_nummer(e.datei);
    e.lesung.grund = std::move(reason);
    return e;
}

// Anna finished a text of 10 (9 at the first try), then stopped after 36 of 72 with every
// key right; Ben "der Zweite, 3b" has one protocol and two damaged files; Cem none at all.
klasse fixture_class(const std::string& second_name = "Ben, der Zweite")
{
    klasse k;
    // The data path is written with a trailing backslash, in the form the reader tests pass to
    // klasse_lesen.
    k.datpfad = "d\\";
    schueler_ordner anna{"Anna", "Anna", {}};
    // First protocol: 9 of 10 at the first try is 90 % both of what was typed and of the whole
    // text, and 10 right inputs in 60 s make 10 per minute.
    anna.eintraege.push_back(protocol_entry(1, figures(10, 10, 9, 60, "01.12.2026", 20261201)));
    // Second and newest protocol: stopped at 36 of 72 with all 36 right at once, so 100 % of what
    // was typed but 50 % of the text; 187 s is 3:07, or 3,12 min in the CSV.
    anna.eintraege.push_back(protocol_entry(2, figures(72, 36, 36, 187, "18.12.2026", 20261218)));
    schueler_ordner ben{second_name, second_name, {}};
    // The second pupil's only readable protocol: 6 of 7 is 85,7 %, with one input wrong at first.
    ben.eintraege.push_back(protocol_entry(1, figures(7, 7, 6, 30, "16.12.2026", 20261216)));
    // Two entries that are no protocols: they must show in the "nicht lesbar" column with their
    // reasons and count 2 in the class row, yet stay out of every figure.
    ben.eintraege.push_back(damaged_entry("02.txt", "nur 1 Zeilen statt 35"));
    ben.eintraege.push_back(damaged_entry("notiz.txt", "kein Protokollname"));
    // A pupil folder with no entries, whose figure cells must come out empty rather than 0.
    schueler_ordner cem{"Cem", "Cem", {}};
    k.schueler = {anna, ben, cem};
    return k;
}

export_tabelle fixture_export(const klasse& k)
{
    // tabelle_von gives the pupils' rows and the class row (gesamt) apart; export_von takes both,
    // and the expected files show the class row after the pupils.
    const klassen_tabelle t = tabelle_von(k);
    return export_von(t.zeilen, t.gesamt);
}

// ---- A CSV read as LibreOffice's default import reads it ----

// A cell as the spreadsheet takes it: its kind and its value as text (a number in C
// notation, a date as yyyy-mm-dd).
struct sheet_cell {
    QString kind;  // "empty", "text", "number", "percent", "date", "time", "boolean", "formula"
    QString value;
    // The defaulted equality compares kind and value, so one QCOMPARE checks both at once.
    bool operator==(const sheet_cell&) const = default;
};

QString c_number(const QString& german)
{
    QString s = german;
    // German notation to C notation: dots are thousands marks and go, the comma becomes the point,
    // and %g with 12 digits drops trailing zeros, so "1.234,50" becomes "1234.5" and "100,0"
    // becomes "100".
    s.remove('.');
    s.replace(',', '.');
    return QString::number(s.toDouble(), 'g', 12);
}

// German locale, "detect special numbers" ticked, "format quoted field as text" not ticked:
// a quoted field is judged like any other.
sheet_cell judge(const QString& field)
{
    // A German number: an optional sign, digits either plain or grouped by dots in threes, an
    // optional comma part and exponent; "16.12.2026" fails the grouping, as 12 has two digits, and
    // is left for the date pattern.
    static const QRegularExpression number(R"(^[+-]?(\d{1,3}(\.\d{3})+|\d+)(,\d*)?([eE][+-]?\d+)?$)");
    static const QRegularExpression percent(R"(^[+-]?\d+(,\d*)?\s*%$)");
    // Day and month with an optional year of two or four digits after the second dot: "18.12."
    // takes the year 2026, and "1.2.26" becomes 2026-02-01.
    static const QRegularExpression date(R"(^(\d{1,2})\.(\d{1,2})\.(\d{2}|\d{4})?$)");
    static const QRegularExpression iso_date(R"(^\d{4}-\d{1,2}-\d{1,2}$)");
    static const QRegularExpression time(R"(^\d+:\d{2}(:\d{2})?$)");
    // Only a field with no characters at all is empty; a field of blanks falls through every
    // pattern and ends as text.
    if (field.isEmpty())
        return {"empty", {}};
    const QString t = field.trimmed();
    const QString upper = t.toUpper();
    // Truth words in either language and any case become booleans; this is what turns a pupil
    // named "falsch" into a boolean in csv_names.
    if (upper == "WAHR" || upper == "FALSCH" || upper == "TRUE" || upper == "FALSE")
        return {"boolean", upper};
    // The formula test looks at the untrimmed field, so a leading blank, as in the expected "
    // =1+2", keeps the field from being a formula.
    if (field.startsWith('='))
        return {"formula", field};
    // Numbers and the other kinds are judged on the trimmed text, while a text cell keeps the
    // field as it stood.
    if (number.match(t).hasMatch())
        return {"number", c_number(t)};
    if (percent.match(t).hasMatch())
        return {"percent", c_number(t.chopped(1).trimmed())};
    // A day that the calendar lacks, such as 31.02., fails isValid and ends as text, since it
    // matches neither the ISO nor the time pattern.
    if (const auto m = date.match(t); m.hasMatch()) {
        const int year = m.captured(3).isEmpty() ? 2026 : m.captured(3).toInt();
        const QDate d(year < 100 ? 2000 + year : year, m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid())
            return {"date", d.toString(Qt::ISODate)};
    }
    if (iso_date.match(t).hasMatch())
        return {"date", t};
    if (time.match(t).hasMatch())
        return {"time", t};
    return {"text", field};
}

// Separators comma, semicolon and tab; the string delimiter '"', doubled inside a quoted
// field; text after a closing quote belongs to the field; a line ends in LF or CR LF.
QList<QList<sheet_cell>> libreoffice_import(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    // A leading byte order mark is dropped before parsing; csv_bytes expects the file to start
    // with one.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QList<sheet_cell>> rows;
    QList<sheet_cell> row;
    QString field;
    // quoted means the field opened with a quote; in_quotes means still between that quote and its
    // closing one. A field opens quoted only once, so a quote after the closing one is kept as a
    // character.
    bool quoted = false, in_quotes = false;
    auto end_field = [&] {
        row << judge(field);
        field.clear();
        quoted = in_quotes = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (in_quotes) {
            // Inside quotes, separators and line ends are content; a doubled quote is one quote
            // and a single one closes, so "a;b""c" reads as a;b"c.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                in_quotes = false;
            } else {
                field += c;
            }
            continue;
        }
        if (c == '"' && field.isEmpty() && !quoted) {
            quoted = in_quotes = true;
        } else if (c == ',' || c == ';' || c == '\t') {
            end_field();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        } else if (c == '\n') {
            end_field();
            rows << row;
            row.clear();
        } else {
            field += c;
        }
    }
    // Text after the last line end still makes a row; a file ending in LF leaves field and row
    // empty here and adds none.
    if (!field.isEmpty() || !row.isEmpty()) {
        end_field();
        rows << row;
    }
    return rows;
}

// ---- An .xlsx unpacked and read ----

std::uint32_t le(const QByteArray& b, qsizetype at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Every member of a ZIP archive by name, through its central directory; stored or deflated.
QMap<QString, QByteArray> unzip(const QByteArray& zip)
{
    QMap<QString, QByteArray> members;
    // The end-of-central-directory record is searched from the back; its entry count sits at
    // offset 10 and the directory's start at offset 16.
    const qsizetype eocd = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (eocd < 0)
        return members;
    const int count = int(le(zip, eocd + 10, 2));
    qsizetype at = le(zip, eocd + 16, 4);
    // Walks the central directory, stopping after the count or at the first header without its
    // signature.
    for (int n = 0; n < count && zip.mid(at, 4) == QByteArray("PK\x01\x02", 4); ++n) {
        // Central header fields: method at 10, packed size at 20, full size at 24, name length at
        // 28, the local header's offset at 42 and the name from 46.
        const int method = int(le(zip, at + 10, 2));
        const qsizetype packed = le(zip, at + 20, 4), size = le(zip, at + 24, 4);
        const int name_length = int(le(zip, at + 28, 2));
        const qsizetype local = le(zip, at + 42, 4);
        const QString name = QString::fromUtf8(zip.mid(at + 46, name_length));
        // The next header follows this one's name, extra field and comment, whose lengths sit at
        // 28, 30 and 32.
        at += 46 + name_length + le(zip, at + 30, 2) + le(zip, at + 32, 2);
        // Data starts after the 30-byte local header and its own name and extra field, whose
        // lengths are read from the local header because its extra field may differ from the
        // central one.
        const qsizetype data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        const QByteArray raw = zip.mid(data, packed);
        // Method 0 is stored as is; any other method is inflated as deflate.
        if (method == 0) {
            members[name] = raw;
            continue;
        }
        QByteArray out(size, '\0');
        z_stream s{};
        // Negative window bits make zlib read raw deflate data, which ZIP stores without a zlib
        // header.
        inflateInit2(&s, -MAX_WBITS);
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
        s.avail_in = uInt(raw.size());
        s.next_out = reinterpret_cast<Bytef*>(out.data());
        s.avail_out = uInt(out.size());
        // One call with Z_FINISH into a buffer of the declared size; a member whose stream does
        // not end there is left out, so later lookups of it give an empty array.
        const int result = inflate(&s, Z_FINISH);
        inflateEnd(&s);
        if (result == Z_STREAM_END)
            members[name] = out;
    }
    return members;
}

// One cell as the checks see it: its t attribute, its value with shared strings resolved, and the
// number format and boldness taken from its style.
struct xlsx_cell {
    QString type;  // "s" shared string, "n" number, "b" boolean, "str" formula text
    QString value;
    // The format code, or the format id as text when it is neither one of the built-ins known here
    // nor defined in styles.xml.
    QString number_format;
    bool bold = false;
};

struct xlsx_sheet {
    QMap<QString, xlsx_cell> cells;  // by reference, "A1"
    QStringList merged;
    QList<double> widths;  // of each column from the first
    QString frozen;        // the pane's top-left cell
    double head_height = 0;  // of the second row, in points
    QStringList sheet_names;  // of the workbook, in order
};

xlsx_sheet read_xlsx(const QString& file_name, const QString& member = "xl/worksheets/sheet1.xml")
{
    QFile file(file_name);
    // A file that cannot be opened gives an empty sheet, so every later check meets missing cells.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto members = unzip(file.readAll());

    QStringList strings;
    // Shared strings by index: each si starts an entry and every t inside it is appended, so
    // rich-text runs come back as one string.
    for (QXmlStreamReader x(members.value("xl/sharedStrings.xml")); !x.atEnd();) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"si")
            strings << QString();
        if (x.isStartElement() && x.name() == u"t")
            strings.last() += x.readElementText();
    }

    // The built-in formats the checks name are known ahead; numFmt entries in styles.xml add to
    // them or replace them by id.
    QMap<int, QString> formats{{0, "General"}, {1, "0"}, {2, "0.00"}, {14, "builtin date"}};
    QList<int> fonts_bold;
    QList<QPair<int, int>> xfs;  // number format, font
    bool in_cell_xfs = false, in_font = false;
    for (QXmlStreamReader x(members.value("xl/styles.xml")); !x.atEnd();) {
        x.readNext();
        const auto a = x.attributes();
        if (x.isStartElement() && x.name() == u"numFmt")
            formats[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
        // Fonts are numbered by their order; a b element inside a font marks that font bold.
        if (x.isStartElement() && x.name() == u"font") {
            in_font = true;
            fonts_bold << 0;
        }
        if (x.isStartElement() && in_font && x.name() == u"b")
            fonts_bold.last() = 1;
        if (x.isEndElement() && x.name() == u"font")
            in_font = false;
        if (x.isStartElement() && x.name() == u"cellXfs")
            in_cell_xfs = true;
        if (x.isEndElement() && x.name() == u"cellXfs")
            in_cell_xfs = false;
        // Only xf elements inside cellXfs are the styles a cell's s attribute points at; those in
        // cellStyleXfs are passed over through the flag.
        if (x.isStartElement() && in_cell_xfs && x.name() == u"xf")
            xfs << qMakePair(a.value("numFmtId").toInt(), a.value("fontId").toInt());
    }

    xlsx_sheet sheet;
    // Sheet names are kept in workbook order, which the error picture test compares.
    for (QXmlStreamReader x(members.value("xl/workbook.xml")); !x.atEnd();) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"sheet")
            sheet.sheet_names << x.attributes().value("name").toString();
    }
    QString reference;
    for (QXmlStreamReader x(members.value(member)); !x.atEnd();) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const auto a = x.attributes();
        if (x.name() == u"c") {
            // The reference is kept so that the v element that follows attaches to this cell.
            reference = a.value("r").toString();
            xlsx_cell c;
            // A cell without t is a number, as the format defines.
            c.type = a.hasAttribute("t") ? a.value("t").toString() : "n";
            // A missing s reads as 0, the first style; a style or font index out of range gives a
            // zero pair and a font that is not bold.
            const auto style = xfs.value(a.value("s").toInt());
            c.number_format = formats.value(style.first, QString::number(style.first));
            c.bold = fonts_bold.value(style.second) == 1;
            sheet.cells[reference] = c;
        } else if (x.name() == u"v") {
            xlsx_cell& c = sheet.cells[reference];
            c.value = x.readElementText();
            // Shared-string cells get their text in place of the index.
            if (c.type == "s")
                c.value = strings.value(c.value.toInt());
        } else if (x.name() == u"mergeCell") {
            sheet.merged << a.value("ref").toString();
        } else if (x.name() == u"col") {
            // A col element covers min to max, counted from 1; widths grows with zeros so that
            // index i - 1 exists.
            for (int i = a.value("min").toInt(); i <= a.value("max").toInt(); ++i) {
                while (sheet.widths.size() < i)
                    sheet.widths << 0;
                sheet.widths[i - 1] = a.value("width").toDouble();
            }
        } else if (x.name() == u"row" && a.value("r") == u"2") {
            sheet.head_height = a.value("ht").toDouble();
        } else if (x.name() == u"pane") {
            sheet.frozen = a.value("topLeftCell").toString();
        }
    }
    return sheet;
}

QString column_letters(int column)
{
    QString s;
    // A column index from 0 in bijective base 26: 0 gives A, 19 gives T, 25 gives Z and 26 gives
    // AA.
    for (++column; column > 0; column = (column - 1) / 26)
        s.prepend(QChar('A' + (column - 1) % 26));
    return s;
}

// An Excel day number as a date.
QString excel_date(const QString& serial) { return QDate(1899, 12, 30).addDays(serial.toLongLong()).toString(Qt::ISODate); }

// Column heads are written as Windows-1252 bytes and turned into UTF-8 strings here so they
// compare with what both readers return.
QString u(const char* cp1252) { return QString::fromStdString(cp1252_to_utf8(cp1252)); }

// The export's 20 column heads in order: name, count and date, eight for the last protocol, eight
// for the means, then the damaged files. The two working-time heads (9 and 17) carry a suffix that
// differs by format, " in min" in the CSV and " (min:s)" in the .xlsx, which the tests cut off or
// add.
const QStringList heads = {
    "Name",
    "Protokolle",
    "letztes am",
    "sofort richtig % der getippten",
    "sofort richtig % des ganzen Textes",
    u("\334bung"),
    u("zun\xE4" "chst falsch"),
    u("gro\xDF/klein"),
    "Text zeigen",
    "Arbeitszeit",
    "richtige/min",
    u("\xD8 sofort richtig % der getippten"),
    u("\xD8 sofort richtig % des ganzen Textes"),
    u("abgebrochene \334bungen"),
    u("\xD8 zun\xE4" "chst falsch"),
    u("\xD8 gro\xDF/klein"),
    u("\xD8 Text zeigen"),
    u("\xD8 Arbeitszeit"),
    u("\xD8 richtige/min"),
    "nicht lesbar",
};

}  // namespace

class tst_overview_export : public QObject {
    Q_OBJECT
private:
    // Filled once by initTestCase from the fixture's export and read by the csv_ and xlsx_ slots.
    QList<QList<sheet_cell>> csv_rows;
    xlsx_sheet xlsx;
    // Holds the written workbooks until the test object is destroyed, so a file outlives the slot
    // that wrote it.
    QTemporaryDir folder;

private slots:
    void initTestCase()
    {
        const export_tabelle t = fixture_export(fixture_class());
        // The CSV string is read as raw bytes, the way a spreadsheet opens the file.
        csv_rows = libreoffice_import(QByteArray::fromStdString(klasse_csv(t)));
        const QString file = folder.filePath("klasse.xlsx");
        // encodeName turns the path into local 8-bit file-name bytes for the writer.
        QVERIFY(klasse_xlsx_schreiben(t, QFile::encodeName(file).toStdString()).ok());
        xlsx = read_xlsx(file);
    }

    // Every line as wide as the head, every head a text, whatever the separators.
    void csv_in_columns()
    {
        // A head row, three pupils and the class row.
        QCOMPARE(csv_rows.size(), 5);
        for (const auto& row : csv_rows)
            QCOMPARE(row.size(), heads.size());
        QStringList read_heads;
        for (const sheet_cell& c : csv_rows[0]) {
            QCOMPARE(c.kind, QString("text"));
            read_heads << c.value;
        }
        // The working-time heads carry " in min" here; it is cut off so that the rest compares
        // with heads.
        read_heads[9].chop(QString(" in min").size());
        read_heads[17].chop(QString(" in min").size());
        QCOMPARE(read_heads, heads);
        QVERIFY(csv_rows[0][9].value.endsWith(" in min"));
    }

    void csv_cells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        // Rows count from the head: 1 and 2 are the first two pupils, 3 the pupil without
        // protocols, 4 the class.
        QTest::newRow("a name") << 1 << 0 << "text" << "Anna";
        QTest::newRow("a name with a comma stays one cell") << 2 << 0 << "text" << "Ben, der Zweite";
        QTest::newRow("a count") << 1 << 1 << "number" << "2";
        QTest::newRow("the date of the newest protocol") << 1 << 2 << "date" << "2026-12-18";
        QTest::newRow("stopped: right at the first try of what was typed") << 1 << 3 << "number" << "100";
        QTest::newRow("stopped: of the whole text") << 1 << 4 << "number" << "50";
        QTest::newRow("stopped: where") << 1 << 5 << "text" << "abgebrochen nach 36 von 72";
        QTest::newRow("finished") << 2 << 5 << "text" << "beendet";
        // 6 of 7 is 85,714 %, written "85,7"; quoted, its comma is not taken as a separator.
        QTest::newRow("a decimal comma is no separator") << 2 << 3 << "number" << "85.7";
        // 187 s / 60 = 3,1167 min, shown with two decimals; 36 right in 187 s is 11,55 per minute,
        // shown as 11,6.
        QTest::newRow("working time in minutes") << 1 << 9 << "number" << "3.12";
        QTest::newRow("speed") << 1 << 10 << "number" << "11.6";
        // Means over both protocols: (90 + 100) / 2 = 95 of what was typed, (90 + 50) / 2 = 70 of
        // the text, and (60 + 187) / 2 = 123,5 s = 2,06 min.
        QTest::newRow("mean of what was typed") << 1 << 11 << "number" << "95";
        QTest::newRow("mean of the whole text") << 1 << 12 << "number" << "70";
        QTest::newRow("stopped exercises") << 1 << 13 << "number" << "1";
        QTest::newRow("mean working time") << 1 << 17 << "number" << "2.06";
        QTest::newRow("damaged files named with their reasons")
            << 2 << 19 << "text" << "02.txt: nur 1 Zeilen statt 35; notiz.txt: kein Protokollname";
        QTest::newRow("no protocols: no date") << 3 << 2 << "empty" << "";
        QTest::newRow("no protocols: no figure") << 3 << 3 << "empty" << "";
        QTest::newRow("no protocols: no count of stopped ones") << 3 << 13 << "empty" << "";
        QTest::newRow("class row") << 4 << 0 << "text" << "Klasse";
        // The class's last protocols are the first pupil's second (100 %) and the second pupil's
        // only one (85,71 %): their mean 92,86 gives 92,9.
        QTest::newRow("class: last protocols, typed") << 4 << 3 << "number" << "92.9";
        QTest::newRow("class: damaged files counted") << 4 << 19 << "number" << "2";
        // Last protocols wrong at first: 0 and 1, whose mean is 0,5.
        QTest::newRow("class: a mean count has a decimal") << 4 << 6 << "number" << "0.5";
    }
    void csv_cells()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, kind);
        QFETCH(QString, value);
        // value() on a missing row or column gives a default cell, which compares unequal to any
        // expected cell.
        QCOMPARE(csv_rows.value(row).value(column), (sheet_cell{kind, value}));
    }

    // The bytes themselves: byte order mark, semicolons, quotes only where needed, CR LF.
    void csv_bytes()
    {
        const std::string csv = klasse_csv(fixture_export(fixture_class()));
        // The file starts with the UTF-8 byte order mark, and the head uses semicolons.
        QVERIFY(csv.starts_with("\xEF\xBB\xBFName;Protokolle;letztes am;sofort richtig % der getippten;"));
        // Splitting on LF leaves each line with its CR and adds an empty piece after the final
        // line end: five lines and that piece.
        const QList<QByteArray> lines = QByteArray::fromStdString(csv).split('\n');
        QCOMPARE(lines.size(), 6);
        // Only numbers with a decimal comma are quoted; whole counts and the date are not.
        QCOMPARE(lines[1], QByteArray("Anna;2;18.12.2026;\"100,0\";\"50,0\";abgebrochen nach 36 von 72;0;0;0;\"3,12\";"
                                      "\"11,6\";\"95,0\";\"70,0\";1;\"0,5\";\"0,0\";\"0,0\";\"2,06\";\"10,8\";\r"));
        // 19 semicolons give 20 fields: name and count filled, the rest empty.
        QCOMPARE(lines[3], QByteArray("Cem;0;;;;;;;;;;;;;;;;;;\r"));
        QCOMPARE(lines[5], QByteArray());
    }

    // Names a teacher may give a folder by hand: each comes back as one text cell, and none
    // is run as a formula.
    void csv_names_data()
    {
        QTest::addColumn<QByteArray>("name");  // Windows-1252
        QTest::addColumn<QString>("read");
        QTest::newRow("semicolon") << QByteArray("a;b") << "a;b";
        QTest::newRow("quote") << QByteArray("Tom \"Tiger\"") << "Tom \"Tiger\"";
        QTest::newRow("tab") << QByteArray("a\tb") << "a\tb";
        // A Windows-1252 byte above 0x7F must come back as the same character in UTF-8.
        QTest::newRow("umlaut") << QByteArray("J\xFCrgen") << QString::fromUtf8("J\xC3\xBCrgen");
        // Names starting with "=" or "-" come back with a blank in front, which keeps "=1+2" from
        // being read as a formula.
        QTest::newRow("formula") << QByteArray("=1+2") << " =1+2";
        QTest::newRow("minus") << QByteArray("-Anna") << " -Anna";
        QTest::newRow("truth value") << QByteArray("falsch") << "falsch";
    }
    void csv_names()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, read);
        // The name goes to the second pupil, whose row is expected at index 2.
        const auto rows = libreoffice_import(QByteArray::fromStdString(klasse_csv(fixture_export(fixture_class(name.toStdString())))));
        // However the name is written, the CSV must still give five rows of 20 fields.
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[2].size(), heads.size());
        // A name that reads as a truth value is the one thing the CSV cannot keep: the
        // .xlsx export keeps it as text.
        if (name == "falsch")
            QCOMPARE(rows[2][0].kind, QString("boolean"));
        else
            QCOMPARE(rows[2][0], (sheet_cell{"text", read}));
    }

    // The error picture's sheet: the class's rows first, then each pupil's, a character per
    // row with its four counts as numbers; without it the workbook has one sheet.
    void xlsx_error_picture_sheet()
    {
        fehlerbild anna, ben;
        // Character codes index zeichen, each with four counts in the order of the sheet's columns
        // C to F.
        anna.zeichen[0xE4] = {14, 6, 0, 1};
        anna.zeichen['e'] = {20, 0, 0, 0};
        ben.zeichen['B'] = {9, 4, 4, 0};
        ben.zeichen[' '] = {8, 1, 0, 0};
        const QString file = folder.filePath("zeichen.xlsx");
        const export_tabelle t = fixture_export(fixture_class());
        // Passing a zeichen_export makes the writer add a second sheet.
        QVERIFY(klasse_xlsx_schreiben(t, QFile::encodeName(file).toStdString(), zeichen_export({{"Anna", anna}, {"Ben", ben}})).ok());
        const xlsx_sheet sheet = read_xlsx(file, "xl/worksheets/sheet2.xml");
        QCOMPARE(sheet.sheet_names, (QStringList{"Klasse", "Fehler je Zeichen"}));
        QStringList rows;
        // Rows are read until column A is empty, so a missing or extra row changes the list.
        for (int r = 1; sheet.cells.contains(QString("A%1").arg(r)); ++r) {
            QStringList cells;
            for (const char* c : {"A", "B", "C", "D", "E", "F"}) {
                const xlsx_cell cell = sheet.cells.value(QString("%1%2").arg(c).arg(r));
                // Counts are prefixed with their cell type, so each must be a number cell ("n:");
                // the head row and columns A and B compare by value alone.
                cells << (r > 1 && QByteArray("CDEF").contains(c[0]) ? cell.type + ":" : QString()) + cell.value;
            }
            rows << cells.join('|');
        }
        // The class block adds up the pupils (no character is shared here, so its counts equal
        // theirs) and, like each pupil's block, runs from most to fewest wrong at first; the blank
        // appears by name.
        QCOMPARE(rows, (QStringList{
                           QString::fromUtf8("Schüler|Zeichen|Vorkommen|zunächst falsch|davon groß/klein|Text zuerst gezeigt"),
                           QString::fromUtf8("Klasse|ä|n:14|n:6|n:0|n:1"),
                           QString::fromUtf8("Klasse|B|n:9|n:4|n:4|n:0"),
                           QString::fromUtf8("Klasse|Leertaste|n:8|n:1|n:0|n:0"),
                           QString::fromUtf8("Klasse|e|n:20|n:0|n:0|n:0"),
                           QString::fromUtf8("Anna|ä|n:14|n:6|n:0|n:1"),
                           QString::fromUtf8("Anna|e|n:20|n:0|n:0|n:0"),
                           QString::fromUtf8("Ben|B|n:9|n:4|n:4|n:0"),
                           QString::fromUtf8("Ben|Leertaste|n:8|n:1|n:0|n:0"),
                       }));
        QCOMPARE(sheet.frozen, "A2");
        // The workbook from initTestCase, written without an error picture, has one sheet.
        QCOMPARE(xlsx.sheet_names, QStringList{"Klasse"});
    }

    void xlsx_heads_and_groups()
    {
        for (int i = 0; i < heads.size(); ++i) {
            // Row 1 holds the group titles, so the heads are in row 2.
            const xlsx_cell head = xlsx.cells.value(column_letters(i) + "2");
            QCOMPARE(head.type, QString("s"));
            QVERIFY(head.bold);
            QString expected = heads[i];
            if (i == 9 || i == 17)
                expected += " (min:s)";
            QCOMPARE(head.value, expected);
        }
        // Group titles sit over the last protocol's figures (D to K) and the means (L to S), each
        // merged across its columns.
        QCOMPARE(xlsx.cells.value("D1").value, QString("letztes Protokoll"));
        QCOMPARE(xlsx.cells.value("L1").value, QString("Mittel aller Protokolle"));
        QVERIFY(xlsx.cells.value("L1").bold);
        QCOMPARE(xlsx.merged, (QStringList{"D1:K1", "L1:S1"}));
        // The pane starts at B3, so the names and both head rows stay in view.
        QCOMPARE(xlsx.frozen, QString("B3"));
        // The head row as tall as its longest head wrapped in its column: "Ø sofort richtig %
        // des ganzen Textes" in a column of 16 takes three lines of 15 points.
        QCOMPARE(xlsx.head_height, 45.0);
    }

    void xlsx_cells_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("format");
        // Row 3 is the first pupil, 4 the second, 5 the one without protocols and 6 the class,
        // below the two head rows.
        QTest::newRow("name") << "A3" << "s" << "Anna" << "General";
        QTest::newRow("count") << "B3" << "n" << "2" << "0";
        // Numbers are stored unrounded and rounded only by the format: 6 / 7 × 100 with format
        // 0.0.
        QTest::newRow("per cent with one decimal") << "D4" << "n" << "85.714285714285708" << "0.0";
        QTest::newRow("stopped: where") << "F3" << "s" << "abgebrochen nach 36 von 72" << "General";
        QTest::newRow("a count of the last protocol") << "G4" << "n" << "1" << "0";
        // A duration is a fraction of a day: 187 s / 86400, shown as minutes and seconds.
        QTest::newRow("working time as a duration") << "J3" << "n" << QString::number(187.0 / 86400, 'g', 17) << "[m]:ss";
        QTest::newRow("damaged files") << "T4" << "s" << "02.txt: nur 1 Zeilen statt 35; notiz.txt: kein Protokollname"
                                        << "General";
        // Counts in the class row are means and carry a decimal format, where a pupil's single
        // count has 0.
        QTest::newRow("class row: a mean count") << "G6" << "n" << "0.5" << "0.0";
    }
    void xlsx_cells()
    {
        QFETCH(QString, reference);
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(QString, format);
        const xlsx_cell c = xlsx.cells.value(reference);
        QCOMPARE(c.type, type);
        // Numbers compare as doubles, so the written digits need not match the expected text.
        if (type == "n")
            QCOMPARE(c.value.toDouble(), value.toDouble());
        else
            QCOMPARE(c.value, value);
        QCOMPARE(c.number_format, format);
    }

    void xlsx_dates_and_empty_cells()
    {
        const xlsx_cell date = xlsx.cells.value("C3");
        QCOMPARE(date.type, QString("n"));
        // A date is a day number with a date format: 46374 days after 30.12.1899 is 18.12.2026.
        QCOMPARE(date.number_format, QString("dd.mm.yyyy"));
        QCOMPARE(excel_date(date.value), QString("2026-12-18"));
        // Cem's figures are empty cells, not zeros.
        QVERIFY(xlsx.cells.value("D5").value.isEmpty());
        QVERIFY(xlsx.cells.value("C5").value.isEmpty());
        // The class row is bold; the pupils' rows are not.
        QVERIFY(xlsx.cells.value("A6").bold);
        QCOMPARE(xlsx.cells.value("A6").value, QString("Klasse"));
        QVERIFY(!xlsx.cells.value("A3").bold);
    }

    // Wide enough for every cell; a head wraps, so its longest word and a third of it count.
    void xlsx_column_widths()
    {
        // One width for each exported column.
        QCOMPARE(xlsx.widths.size(), heads.size());
        // The file holds the width with the padding Excel adds to a width in characters.
        auto characters = [this](int column) { return std::floor(xlsx.widths.value(column)); };
        QCOMPARE(characters(0), 17.0);   // "Ben, der Zweite" and room
        QCOMPARE(characters(2), 12.0);   // a date
        QCOMPARE(characters(5), 28.0);   // "abgebrochen nach 36 von 72"
        QCOMPARE(characters(19), 40.0);  // the damaged files, capped
        // No column is narrower than five characters, even one whose cells are empty.
        for (int i = 0; i < heads.size(); ++i)
            QVERIFY(characters(i) >= 5);
    }

    // Written whole or not at all; the errors as the file steps name them.
    void xlsx_errors()
    {
        const export_tabelle t = fixture_export(fixture_class());
        QTemporaryDir target;
        // The folder "fehlt" does not exist, and the writer reports invalid_name.
        QCOMPARE(klasse_xlsx_schreiben(t, QFile::encodeName(target.filePath("fehlt/k.xlsx")).toStdString()).code,
                 io_code::invalid_name);
        // Hidden entries are listed too, so no temporary file of the failed write may remain.
        QVERIFY(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

        // An existing file is replaced, and nothing else is left in the folder.
        const QString file = target.filePath("k.xlsx");
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alt");
        old.close();
        QVERIFY(klasse_xlsx_schreiben(t, QFile::encodeName(file).toStdString()).ok());
        // After replacing, k.xlsx is the only entry: whatever the writer used on the way is gone.
        QCOMPARE(QDir(target.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"k.xlsx"});
        QCOMPARE(read_xlsx(file).cells.value("A3").value, QString("Anna"));
        // Readable for others as any new file of the user.
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
        // umask can only be read by setting it, so it is set to 0 and restored at once; with a
        // mask of 022 the file must have 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(st.st_mode & 0777, 0666 & ~mask);
    }

    // The export, the pupil's page and its chart say what the table says: one share of what
    // was typed, one end of the exercise, one speed, also for a file with more right inputs
    // than its text required and for an exercise of a few seconds.
    void same_figures_as_the_table_data()
    {
        QTest::addColumn<int>("required");
        QTest::addColumn<int>("made");
        QTest::addColumn<int>("first_try");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ending");
        // typed is the share right at the first try of what was typed: 9 / 10 = 90,0; stopped at
        // 36 of 72 with 36 right, 36 / 36 = 100,0; with 12 made of 10 required the rows still
        // expect 9 / 10; with nothing typed there is no share, shown "-".
        QTest::newRow("finished") << 10 << 10 << 9 << 60 << "90,0" << "beendet";
        QTest::newRow("stopped") << 72 << 36 << 36 << 187 << "100,0" << "abgebrochen nach 36 von 72";
        QTest::newRow("more right than required") << 10 << 12 << 9 << 60 << "90,0" << "beendet";
        QTest::newRow("a few seconds") << 10 << 8 << 8 << 1 << "100,0" << "abgebrochen nach 8 von 10";
        QTest::newRow("nothing typed") << 10 << 0 << 0 << 30 << "-" << "abgebrochen nach 0 von 10";
    }
    void same_figures_as_the_table()
    {
        QFETCH(int, required);
        QFETCH(int, made);
        QFETCH(int, first_try);
        QFETCH(int, seconds);
        QFETCH(QString, typed);
        QFETCH(QString, ending);
        // The first protocol is fixed at 5 of 10; the second varies and, being newer, is the row's
        // last protocol.
        schueler_ordner anna{"Anna", "Anna", {}};
        anna.eintraege.push_back(protocol_entry(1, figures(10, 10, 5, 60, "01.12.2026", 20261201)));
        anna.eintraege.push_back(protocol_entry(2, figures(required, made, first_try, seconds, "18.12.2026", 20261218)));
        klasse k;
        // One pupil only, so the class row's figures come from the same protocols.
        k.schueler = {anna};
        const klassen_tabelle t = tabelle_von(k);
        const klassen_zeile& z = t.zeilen.at(0);
        QCOMPARE(QString::fromStdString(zellen_text(z, spalte::letztes_prozent)), typed);
        QCOMPARE(QString::fromStdString(beendet_text(z)), ending);

        const export_tabelle e = export_von(t.zeilen, t.gesamt);
        // Only number cells yield a value, so an empty export cell must meet an empty table
        // figure.
        const auto number = [](const export_zelle& c) {
            return c.was == export_zelle::art::zahl ? std::optional<double>(c.zahl) : std::nullopt;
        };
        // Export row 0 is the pupil and row 1 the class; == on the optionals demands the exact
        // double the table holds.
        for (const auto& [row, zeile] : {std::pair{0, &z}, std::pair{1, &t.gesamt}}) {
            const std::vector<export_zelle>& cells = e.zeilen.at(row);
            // Columns 3, 4 and 10 are the last protocol's typed share, text share and speed; 11,
            // 12, 13 and 18 are the means' typed share, text share, stopped count and speed.
            QVERIFY(number(cells[3]) == zeile->letztes.wert[0]);
            QVERIFY(number(cells[4]) == zeile->letztes_text_prozent);
            QVERIFY(number(cells[10]) == zeile->letztes.wert[5]);
            QVERIFY(number(cells[11]) == zeile->mittel.wert[0]);
            QVERIFY(number(cells[12]) == zeile->mittel_text_prozent);
            QVERIFY(number(cells[13]) == std::optional<double>(zeile->abgebrochene));
            QVERIFY(number(cells[18]) == zeile->mittel.wert[5]);
        }
        QCOMPARE(QString::fromStdString(e.zeilen[0][5].text), ending);

        const std::vector<seiten_zeile> page = schuelerseite(anna);
        // The pupil's page lists the newest protocol first.
        QVERIFY(page.at(0).text.starts_with("02.txt"));
        const QString figures = QString::fromStdString(page.at(1).text);
        // The figures line starts with nine blanks and the share as the table shows it, and ends
        // with the table's ending text.
        QVERIFY2(figures.startsWith("         sofort richtig " + typed), qPrintable(figures));
        QVERIFY2(figures.endsWith(ending), qPrintable(figures));
        const std::vector<verlauf_punkt> chart = verlauf_von(anna);
        QCOMPARE(chart.size(), std::size_t(2));
        // The chart's last point is the newest protocol and carries the table's own values.
        QVERIFY(chart.back().prozent == z.letztes.wert[0]);
        QVERIFY(chart.back().tempo == z.letztes.wert[5]);
    }
};

QTEST_GUILESS_MAIN(tst_overview_export)
#include "tst_overview_export.moc"
