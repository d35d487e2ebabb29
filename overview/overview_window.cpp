#include "overview/overview_window.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "base/error_box.h"
#include "base/module_dialog.h"
#include "base/textfile.h"
#include "overview/class_csv.h"
#include "overview/class_print.h"
#include "overview/class_xlsx.h"
#include "overview/column_heads.h"
#include "overview/figure_cache.h"
#include "overview/pupil_page.h"
#include "overview/table_cells.h"
#include "surface/printer_port.h"
#include "surface/qt_text.h"

namespace {

std::function<QString()> export_name_hook;

// The size the window takes when a window manager restores it from maximised.
constexpr QSize entwurfsgroesse{1018, 640};

// A cell whose number sits right, as figures do; the name and the date sit left.
QTableWidgetItem* zelle(const klassen_zeile& z, spalte s)
{
    auto* item = new QTableWidgetItem(from_cp1252(zellen_text(z, s)));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (s != spalte::name && s != spalte::datum)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (z.gesamt) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
        item->setBackground(QColor(230, 230, 230));
    }
    return item;
}

// Every column as wide as its widest text and its head, with the room the style leaves around
// a cell's text. The cell painter measures each text once and keeps its layout for painting.
void spalten_einpassen(QTableWidget* tabelle, const zellen_maler& maler)
{
    const int rand = 2 * (tabelle->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tabelle) + 1)
                     + (tabelle->showGrid() ? 1 : 0);
    for (int spalte = 0; spalte < tabelle->columnCount(); ++spalte) {
        int breite = tabelle->horizontalHeader()->sectionSizeHint(spalte);
        for (int zeile = 0; zeile < tabelle->rowCount(); ++zeile)
            if (const QTableWidgetItem* item = tabelle->item(zeile, spalte)) {
                // As the view paints it: the item's own font settings over the table's font.
                const QFont schrift = item->font().resolve(tabelle->font());
                breite = std::max(breite, maler.textbreite(item->text(), schrift) + rand);
            }
        tabelle->setColumnWidth(spalte, breite);
    }
}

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
    const QString datei = export_name_hook
                              ? export_name_hook()
                              : QFileDialog::getSaveFileName(fenster, titel, QDir::home().filePath(name), filter);
    if (datei.isEmpty())
        return;
    if (io_result r = schreiben(datei); !r.ok()) {
        show_error(fenster, r);
        return;
    }
    fenster->status->setText(QStringLiteral("Exportiert: ") + datei);
}

}  // namespace

void set_export_name_hook(std::function<QString()> hook) { export_name_hook = std::move(hook); }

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

    status = new QLabel(this);
    status->setObjectName("status");
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    tabelle = new QTableWidget(this);
    tabelle->setHorizontalHeader(new spaltenkoepfe(tabelle));
    tabelle->setObjectName("tabelle");
    tabelle->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabelle->setSelectionMode(QAbstractItemView::SingleSelection);
    tabelle->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabelle->verticalHeader()->hide();
    // Rows as tall as their text and a little room, not the style's 30 pixels: a class of
    // thirty fits on one screen, a school laptop's included, without scrolling.
    tabelle->verticalHeader()->setDefaultSectionSize(tabelle->fontMetrics().height() + 6);
    tabelle->horizontalHeader()->setSectionsClickable(true);
    tabelle->horizontalHeader()->setSortIndicatorShown(true);
    tabelle->installEventFilter(this);
    maler_ = new zellen_maler(tabelle);
    tabelle->setItemDelegate(maler_);
    QStringList koepfe;
    for (int i = 0; i < spaltenzahl; ++i)
        koepfe << from_cp1252(spalten_titel(static_cast<spalte>(i)));
    // The table measures its heads as soon as it has columns; hidden, it waits for their texts.
    tabelle->horizontalHeader()->hide();
    tabelle->setColumnCount(spaltenzahl);
    tabelle->setHorizontalHeaderLabels(koepfe);
    tabelle->horizontalHeader()->show();
    connect(tabelle->horizontalHeader(), &QHeaderView::sectionClicked, this, &TProtokolle::spalteKlick);
    connect(tabelle, &QTableWidget::cellDoubleClicked, this, [this](int zeile, int) { seite_zeigen(zeile); });

    auto knopf = [this](const char* name, const char* text) {
        auto* b = new QPushButton(from_cp1252(text), this);
        b->setObjectName(name);
        return b;
    };
    Schueler = knopf("Schueler", "&Sch\xFClerseite");
    Export = knopf("Export", "&CSV exportieren");
    Xlsx = knopf("Xlsx", "E&xcel-Datei exportieren");
    Drucken = knopf("Drucken", "&drucken");
    Aktualisieren = knopf("Aktualisieren", "&neu einlesen");
    Ende = knopf("Ende", "&Ende");
    connect(Schueler, &QPushButton::clicked, this, &TProtokolle::SchuelerseiteClick);
    connect(Export, &QPushButton::clicked, this, &TProtokolle::ExportClick);
    connect(Xlsx, &QPushButton::clicked, this, &TProtokolle::XlsxClick);
    connect(Drucken, &QPushButton::clicked, this, &TProtokolle::DruckenClick);
    connect(Aktualisieren, &QPushButton::clicked, this, &TProtokolle::einlesen);
    connect(Ende, &QPushButton::clicked, this, &QWidget::close);
    // Esc ends the program, as in every window of Zorbel 05.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, Ende, &QPushButton::click);

    auto* knoepfe = new QHBoxLayout;
    for (QPushButton* b : {Schueler, Export, Xlsx, Drucken, Aktualisieren})
        knoepfe->addWidget(b);
    knoepfe->addStretch(1);
    knoepfe->addWidget(Ende);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status);
    layout->addWidget(tabelle, 1);
    layout->addLayout(knoepfe);
}

TProtokolle::~TProtokolle() = default;

void TProtokolle::oeffnen()
{
    fenster_platzieren(this, entwurfsgroesse);
    show();
}

void TProtokolle::einlesen() { klasse_zeigen(tabelle_von(klasse_lesen_gemerkt(datpfad_))); }

void TProtokolle::klasse_zeigen(klassen_tabelle t)
{
    datpfad_ = t.gelesen.datpfad;
    klasse_ = std::move(t.gelesen);
    zeilen_ = std::move(t.zeilen);
    gesamt_ = std::move(t.gesamt);
    zeigen();
}

void TProtokolle::zeigen()
{
    zeilen_sortieren(zeilen_, sortiert_nach_, absteigend_);

    std::string text =
        hinweis_.empty() ? "Datenordner: " + (datpfad_.empty() ? std::string("(Arbeitsordner)") : datpfad_) : hinweis_;
    if (klasse_.ordner_fehlt && hinweis_.empty())
        text += "   (noch kein Ordner TippNachProt)";
    text += "   " + std::to_string(klasse_.schueler.size()) + " Sch\xFCler, " + std::to_string(gesamt_.protokolle)
            + " Protokolle";
    if (gesamt_.nicht_lesbar)
        text += ", " + std::to_string(gesamt_.nicht_lesbar) + " nicht lesbar";
    status->setText(from_cp1252(text));
    tabelle_fuellen();
}

void TProtokolle::tabelle_fuellen()
{
    tabelle->setUpdatesEnabled(false);
    // Every cell is set anew below; an earlier class is cleared first, as a reset of the
    // table (which also measures the column heads again).
    if (tabelle->rowCount() > 0)
        tabelle->clearContents();
    tabelle->setRowCount(static_cast<int>(zeilen_.size()) + 1);
    auto fuellen = [this](int zeile, const klassen_zeile& z) {
        for (int i = 0; i < spaltenzahl; ++i)
            tabelle->setItem(zeile, i, zelle(z, static_cast<spalte>(i)));
    };
    for (std::size_t i = 0; i < zeilen_.size(); ++i)
        fuellen(static_cast<int>(i), zeilen_[i]);
    fuellen(static_cast<int>(zeilen_.size()), gesamt_);
    tabelle->horizontalHeader()->setSortIndicator(static_cast<int>(sortiert_nach_),
                                                  absteigend_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    spalten_einpassen(tabelle, *maler_);
    tabelle->setUpdatesEnabled(true);
}

void TProtokolle::spalteKlick(int spalte_nummer)
{
    const auto nach = static_cast<spalte>(spalte_nummer);
    // A second click on the same column turns the order round; a new column starts with the
    // order a teacher looks for first: names from A, figures from the largest.
    absteigend_ = nach == sortiert_nach_ ? !absteigend_ : nach != spalte::name;
    sortiert_nach_ = nach;
    zeilen_sortieren(zeilen_, sortiert_nach_, absteigend_);
    tabelle_fuellen();
}

void TProtokolle::seite_zeigen(int zeile)
{
    if (zeile < 0 || zeile >= static_cast<int>(zeilen_.size()))
        return;
    for (const auto& s : klasse_.schueler)
        if (s.name == zeilen_[zeile].name) {
            // The table holds figures only; the page reads the pupil's files again, with
            // their exercise lines, as they are now.
            seite_ = std::make_unique<TSchuelerseite>(schueler_ganz_lesen(datpfad_, s), this);
            seite_->open();
            return;
        }
}

void TProtokolle::SchuelerseiteClick() { seite_zeigen(tabelle->currentRow()); }

void TProtokolle::ExportClick()
{
    exportieren(this, QStringLiteral("CSV exportieren"), QStringLiteral("Klasse.csv"), QStringLiteral("CSV (*.csv)"),
                [this](const QString& datei) {
                    return csv_schreiben(datei, klasse_csv(export_von(klasse_, zeilen_, gesamt_)));
                });
}

void TProtokolle::XlsxClick()
{
    exportieren(this, QStringLiteral("Excel-Datei exportieren"), QStringLiteral("Klasse.xlsx"),
                QStringLiteral("Excel (*.xlsx)"), [this](const QString& datei) {
                    return klasse_xlsx_schreiben(export_von(klasse_, zeilen_, gesamt_),
                                                 QFile::encodeName(datei).toStdString());
                });
}

void TProtokolle::DruckenClick()
{
    std::string titel = "Protokoll\374bersicht  " + datpfad_;
    if (io_result r = klasse_drucken(Printer(), titel, zeilen_, gesamt_, unlesbare_zeilen(klasse_)); !r.ok())
        show_error(this, r);
}

bool TProtokolle::eventFilter(QObject* object, QEvent* event)
{
    if (object == tabelle && event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            seite_zeigen(tabelle->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(object, event);
}
// The window's meta-object is compiled here rather than with the library's other windows, so
// that the main program, which links the same library, carries neither this window nor the
// spreadsheet library its export needs.
#include "moc_overview_window.cpp"
