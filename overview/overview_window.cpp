#include "overview/overview_window.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "base/textfile.h"
#include "overview/class_csv.h"
#include "overview/class_errors.h"
#include "overview/class_print.h"
#include "overview/class_xlsx.h"
#include "overview/figure_cache.h"
#include "overview/pupil_page.h"
#include "overview/pupil_text.h"
#include "overview/table_cells.h"
#include "surface/printer_port.h"
#include "surface/qt_text.h"
#include "ui/error_box.h"
#include "ui/module_dialog.h"

namespace {

// The window's own font, whatever the desktop's default: rows as tall as their text, and a
// status line, legend and buttons of the same height on every machine, so that a class of
// thirty fits a school laptop's screen everywhere. The Liberation faces come with the
// program's packages.
QFont tabellenschrift()
{
    QFont schrift(QStringLiteral("Liberation Sans"));
    schrift.setPixelSize(13);
    return schrift;
}

// The widest a name or the list of damaged files may make its column; the rest of the text
// is elided, and its tooltip shows it whole.
constexpr int breiteste_textspalte = 200;

// CR LF ends every line of the CSV bytes; the text file channel writes it after each line.
io_result csv_schreiben(const QString& datei, const std::string& csv)
{
    text_file file;
    if (io_result r = file.create(to_cp1252(datei), text_file::create_mode::atomic); !r.ok())
        return r;
    std::size_t anfang = 0;
    while (anfang < csv.size()) {
        const std::size_t ende = csv.find("\r\n", anfang);
        if (io_result r = file.write_line(std::string_view(csv).substr(anfang, ende - anfang)); !r.ok())
            return r;
        anfang = ende + 2;
    }
    return file.close();
}

// Asks where the file goes (tests answer through the hook), writes it and says where it went.
void exportieren(TProtokolle* fenster, const QString& titel, const QString& name, const QString& filter,
                 const std::function<io_result(const QString&)>& schreiben)
{
    const QString datei = QFileDialog::getSaveFileName(fenster, titel, QDir::home().filePath(name), filter);
    if (datei.isEmpty())
        return;
    if (io_result r = schreiben(datei); !r.ok()) {
        show_error(fenster, r);
        return;
    }
    fenster->status->setText(QStringLiteral("Exportiert: ") + datei);
}

}  // namespace

TProtokolle::TProtokolle(std::string datpfad, std::string hinweis, QWidget* parent)
    : QWidget(parent), datpfad_(std::move(datpfad)), hinweis_(std::move(hinweis))
{
    aufbauen();
    einlesen();
}

TProtokolle::TProtokolle(klasse_folgt, std::string hinweis, QWidget* parent)
    : QWidget(parent), hinweis_(std::move(hinweis))
{
    aufbauen();
}

void TProtokolle::aufbauen()
{
    setObjectName("Protokolle");
    setWindowTitle(from_cp1252("Protokoll\374bersicht"));
    setFont(tabellenschrift());

    status = new QLabel(this);
    status->setObjectName("status");
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status->setWordWrap(true);

    tabelle = new QTableView(this);
    tabelle->setObjectName("tabelle");
    modell = new klassen_modell(tabelle);
    tabelle->setModel(modell);
    tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabelle->setSelectionMode(QAbstractItemView::SingleSelection);
    tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabelle->setWordWrap(false);
    // The list of damaged files takes what room the figures leave.
    tabelle->horizontalHeader()->setStretchLastSection(true);
    tabelle->verticalHeader()->hide();
    // Rows as tall as their text and a little room, not the style's 30 pixels: a class of
    // thirty fits on one screen, a school laptop's included, without scrolling.
    tabelle->verticalHeader()->setMinimumSectionSize(1);
    tabelle->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tabelle->verticalHeader()->setDefaultSectionSize(QFontMetrics(tabellenschrift()).height() + 3);
    // A click on a head sorts by it; the first click on a figure puts the weakest pupils first.
    // The arrow is left to the header and the desktop's style, which draw it for the order the
    // rows are in (Fusion on Linux: pointing down from small to large), so it reads as every
    // other list on that desktop does.
    tabelle->setSortingEnabled(true);
    tabelle->sortByColumn(static_cast<int>(anzeige_spalte::name), Qt::AscendingOrder);
    connect(tabelle->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] { spalten_einpassen(); });
    tabelle->installEventFilter(this);
    connect(tabelle, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { seite_zeigen(i.row()); });

    legende = new QLabel(this);
    legende->setObjectName("legende");
    legende->setWordWrap(true);
    legende->setText(from_cp1252(
        "letztes: das neueste Protokoll (nach Datum)   \xD8 alle: Mittel aller Protokolle   sof.%: sofort richtig, "
        "in % der getippten richtigen Eingaben   falsch: zun\xE4"
        "chst falsch   gr/kl: davon gro\xDF/klein   "
        "zeig.: Zeigetaste gedr\xFC"
        "ckt   r/min: richtige Eingaben pro Minute (unter "
        + std::to_string(kuerzeste_arbeitszeit)
        + " s Arbeitszeit nicht gez\xE4hlt)\nOrange hinterlegt: " + unter_klasse_regel() + "."));

    auto knopf = [this](const char* name, const char* text) {
        auto* b = new QPushButton(from_cp1252(text), this);
        b->setObjectName(name);
        return b;
    };
    Schueler = knopf("Schueler", "&Sch\xFClerseite");
    Fehlerbild = knopf("Fehlerbild", "&Fehler je Zeichen");
    Export = knopf("Export", "&CSV exportieren");
    Xlsx = knopf("Xlsx", "E&xcel-Datei exportieren");
    Drucken = knopf("Drucken", "&drucken");
    Aktualisieren = knopf("Aktualisieren", "&neu einlesen");
    Ende = knopf("Ende", "&Ende");
    connect(Schueler, &QPushButton::clicked, this, &TProtokolle::SchuelerseiteClick);
    connect(Fehlerbild, &QPushButton::clicked, this, &TProtokolle::FehlerbildClick);
    connect(Export, &QPushButton::clicked, this, &TProtokolle::ExportClick);
    connect(Xlsx, &QPushButton::clicked, this, &TProtokolle::XlsxClick);
    connect(Drucken, &QPushButton::clicked, this, &TProtokolle::DruckenClick);
    connect(Aktualisieren, &QPushButton::clicked, this, &TProtokolle::einlesen);
    connect(Ende, &QPushButton::clicked, this, &QWidget::close);

    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* b : {Schueler, Fehlerbild, Export, Xlsx, Drucken, Aktualisieren})
        knoepfe->addWidget(b);
    knoepfe->addStretch(1);
    knoepfe->addWidget(Ende);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status);
    layout->addWidget(tabelle, 1);
    layout->addWidget(legende);
    layout->addLayout(knoepfe);
}

TProtokolle::~TProtokolle() = default;

void TProtokolle::oeffnen()
{
    fenster_platzieren(this, hauptfenster_entwurf);
    show();
    // Keys reach the program from its start, also on a display without a window manager.
    activateWindow();
}

void TProtokolle::einlesen() { klasse_zeigen(tabelle_von(klasse_lesen_gemerkt(datpfad_))); }

void TProtokolle::klasse_zeigen(klassen_tabelle t)
{
    datpfad_ = t.gelesen.datpfad;
    klasse_ = std::move(t.gelesen);
    const QHeaderView* koepfe = tabelle->horizontalHeader();
    modell->setzen(std::move(t.zeilen), std::move(t.gesamt), koepfe->sortIndicatorSection(),
                   koepfe->sortIndicatorOrder());
    zeigen();
}

const std::vector<klassen_zeile>& TProtokolle::zeilen() const { return modell->zeilen(); }

const klassen_zeile& TProtokolle::gesamt() const { return modell->gesamt(); }

void TProtokolle::zeigen()
{
    const std::string ordner = datpfad_.empty() ? std::string("(Arbeitsordner)") : datpfad_;
    std::string text = hinweis_.empty() ? "Datenordner: " + ordner : hinweis_;
    if (hinweis_.empty() && klasse_.datenordner_fehlt)
        text = "Datenordner nicht gefunden: " + ordner
               + "   (Laufwerk nicht angeschlossen, Netzwerk getrennt oder Pfad falsch?)";
    else if (klasse_.ordner_fehlt && hinweis_.empty())
        text += "   (noch kein Ordner TippNachProt)";
    text += "   " + std::to_string(klasse_.schueler.size()) + " Sch\xFCler, "
            + protokolle_text(static_cast<std::size_t>(gesamt().protokolle));
    // The damaged files by name, so that the teacher can look for them; the rows say why.
    if (gesamt().nicht_lesbar) {
        text += ", " + std::to_string(gesamt().nicht_lesbar) + " nicht lesbar: ";
        int genannt = 0;
        for (const auto& z : zeilen())
            for (const auto& d : z.nicht_lesbare)
                if (genannt++ < 4)
                    text += (genannt > 1 ? ", " : "") + z.name + "\\" + d.datei;
        if (genannt > 4)
            text += " und " + std::to_string(genannt - 4) + " weitere";
    }
    status->setText(from_cp1252(text));
    spalten_einpassen();
}

// Every column as wide as its widest text and its head, as Qt measures them; a long name or
// list of damaged files is cut at a width that leaves the figures on a school laptop's screen.
void TProtokolle::spalten_einpassen()
{
    // Measured without the room a head keeps for the sort arrow: a two-line head reserves
    // its full height beside the text in every column, which alone would push the last
    // columns off a 1366-pixel screen. Only the sorted column, which shows the arrow, gets it.
    QHeaderView* koepfe = tabelle->horizontalHeader();
    koepfe->setSortIndicatorShown(false);
    tabelle->resizeColumnsToContents();
    koepfe->setSortIndicatorShown(true);
    const int sortiert = koepfe->sortIndicatorSection();
    tabelle->setColumnWidth(sortiert, std::max(tabelle->columnWidth(sortiert), koepfe->sectionSizeHint(sortiert)));
    for (auto s : {anzeige_spalte::name, anzeige_spalte::nicht_lesbar}) {
        const int i = static_cast<int>(s);
        tabelle->setColumnWidth(i, std::min(tabelle->columnWidth(i), breiteste_textspalte));
    }
}

void TProtokolle::seite_zeigen(int zeile)
{
    if (zeile < 0 || zeile >= static_cast<int>(zeilen().size()))
        return;
    for (const auto& s : klasse_.schueler)
        if (s.name == zeilen()[zeile].name) {
            // The table holds figures only; the page reads the pupil's files again, with
            // their exercise lines, as they are now.
            seite_ = std::make_unique<TSchuelerseite>(schueler_ganz_lesen(datpfad_, s), this);
            dialog_oeffnen(seite_.get());
            return;
        }
}

// Without a window manager the keyboard would stay with the closed page (the root window):
// access keys would stop working and Esc would no longer end the program.
void TProtokolle::dialog_oeffnen(QDialog* dialog)
{
    connect(dialog, &QDialog::finished, this, [this] { activateWindow(); });
    dialog->open();
}

// Esc ends the program, as in every window of Zorbel 05.
void TProtokolle::keyPressEvent(QKeyEvent* event)
{
    if (!fenster_taste(event, Ende))
        QWidget::keyPressEvent(event);
}

void TProtokolle::SchuelerseiteClick() { seite_zeigen(tabelle->currentIndex().row()); }

void TProtokolle::FehlerbildClick()
{
    klassenfehler_ = std::make_unique<TKlassenfehler>(ganz_lesen(), "Klasse " + datpfad_, this);
    dialog_oeffnen(klassenfehler_.get());
}

// The table holds figures only; the error picture needs every pupil's exercise lines, as the
// files are now.
std::vector<schueler_ordner> TProtokolle::ganz_lesen() const
{
    std::vector<schueler_ordner> ganz;
    for (const auto& s : klasse_.schueler)
        ganz.push_back(schueler_ganz_lesen(datpfad_, s));
    return ganz;
}

void TProtokolle::ExportClick()
{
    exportieren(
        this, QStringLiteral("CSV exportieren"), QStringLiteral("Klasse.csv"), QStringLiteral("CSV (*.csv)"),
        [this](const QString& datei) { return csv_schreiben(datei, klasse_csv(export_von(zeilen(), gesamt()))); });
}

void TProtokolle::XlsxClick()
{
    exportieren(this, QStringLiteral("Excel-Datei exportieren"), QStringLiteral("Klasse.xlsx"),
                QStringLiteral("Excel (*.xlsx)"), [this](const QString& datei) {
                    // The error picture's sheet: the pupils in the order shown.
                    const std::vector<schueler_ordner> ganz = ganz_lesen();
                    std::vector<std::pair<std::string, fehlerbild>> bilder;
                    for (const klassen_zeile& z : zeilen())
                        for (const schueler_ordner& s : ganz)
                            if (s.name == z.name)
                                bilder.emplace_back(s.name, fehlerbild_von(s));
                    return klasse_xlsx_schreiben(export_von(zeilen(), gesamt()), QFile::encodeName(datei).toStdString(),
                                                 zeichen_export(bilder));
                });
}

void TProtokolle::DruckenClick()
{
    std::string titel = "Protokoll\374bersicht  " + datpfad_;
    if (io_result r = klasse_drucken(Printer(), titel, zeilen(), gesamt(), unlesbare_zeilen(zeilen())); !r.ok())
        show_error(this, r);
}

bool TProtokolle::eventFilter(QObject* object, QEvent* event)
{
    if (object == tabelle && event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            seite_zeigen(tabelle->currentIndex().row());
            return true;
        }
    }
    return QWidget::eventFilter(object, event);
}
// The window's meta-object is compiled here rather than with the library's other windows, so
// that the main program, which links the same library, carries neither this window nor the
// spreadsheet library its export needs.
#include "moc_overview_window.cpp"
