/*
 * Feeds the class table to Qt's item views through klassen_modell. The pupils' rows are held in
 * zeilen_, and the class row is kept apart in gesamt_. zeile maps every row number past the pupils
 * to the class row, so the class row is the last row and is left out of any sort. data builds
 * text, tooltip, alignment, font and background per cell. headerData serves the column heads from
 * koepfe. sort orders zeilen_ by the class table's sort or by its own value for the two columns
 * the window adds. setzen replaces the rows and sorts them at once.
 */
#include "overview/table_cells.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <algorithm>

#include "overview/name_order.h"
#include "surface/qt_text.h"

namespace {

// One column head. koepfe holds one per anzeige_spalte, in the enum's order, and is indexed by
// section.
struct kopf {
    const char* text;      // two lines: the group, then the figure
    const char* erklaert;  // the tooltip
    // The order of a first click: the weakest pupils first.
    Qt::SortOrder erster_klick;
};

// Windows-1252.
const kopf koepfe[anzeige_spaltenzahl] = {
    {"\nName", "Name des Sch\xFClerordners", Qt::AscendingOrder},
    {"\nProt.", "Anzahl der lesbaren Protokolle", Qt::AscendingOrder},
    {"letztes\nam", "Datum des neuesten Protokolls", Qt::AscendingOrder},
    {"letztes\nsof.%", "letztes Protokoll: sofort richtig in % der getippten richtigen Eingaben", Qt::AscendingOrder},
    {"letztes\nfalsch",
     "letztes Protokoll: zun\xE4"
     "chst falsche Eingaben",
     Qt::DescendingOrder},
    {"letztes\ngr/kl", "letztes Protokoll: davon gro\xDF/klein-Fehler", Qt::DescendingOrder},
    {"letztes\nzeig.",
     "letztes Protokoll: wie oft die Zeigetaste gedr\xFC"
     "ckt wurde",
     Qt::DescendingOrder},
    {"letztes\nZeit", "letztes Protokoll: Arbeitszeit in Minuten:Sekunden", Qt::DescendingOrder},
    {"letztes\nr/min", "letztes Protokoll: richtige Eingaben pro Minute", Qt::AscendingOrder},
    {"letztes\nbeendet", "ob das letzte Protokoll bis zum Ende getippt oder vorher abgebrochen wurde",
     Qt::AscendingOrder},
    {"\xD8 alle\nsof.%", "Mittel aller Protokolle: sofort richtig in % der getippten richtigen Eingaben",
     Qt::AscendingOrder},
    {"\xD8 alle\nfalsch",
     "Mittel aller Protokolle: zun\xE4"
     "chst falsche Eingaben",
     Qt::DescendingOrder},
    {"\xD8 alle\ngr/kl", "Mittel aller Protokolle: gro\xDF/klein-Fehler", Qt::DescendingOrder},
    {"\xD8 alle\nzeig.",
     "Mittel aller Protokolle: Zeigetaste gedr\xFC"
     "ckt",
     Qt::DescendingOrder},
    {"\xD8 alle\nZeit", "Mittel aller Protokolle: Arbeitszeit", Qt::DescendingOrder},
    {"\xD8 alle\nr/min", "Mittel aller Protokolle: richtige Eingaben pro Minute", Qt::AscendingOrder},
    {"\nnicht lesbar", "Dateien im Ordner, die kein Protokoll sind, mit dem Grund", Qt::DescendingOrder},
};

// Background of the class row.
const QColor grau(230, 230, 230);
// Background of a pupil flagged by unter_klasse.
const QColor orange(255, 214, 153);

// How far the last protocol got, for sorting: a finished one counts as whole.
std::optional<double> getippt_anteil(const klassen_zeile& z)
{
    // No value without protocols or without a target count, so such rows sort last.
    if (z.protokolle == 0 || z.letztes_soll <= 0)
        return std::nullopt;
    // A stopped protocol with 30 of 120 right gives 0.25, and a finished one gives 1.0. Ascending
    // order therefore puts those who got least far first.
    return z.letztes_abgebrochen ? double(z.letztes_richtig) / z.letztes_soll : 1.0;
}

QString text_von(const klassen_zeile& z, anzeige_spalte s)
{
    switch (s) {
    case anzeige_spalte::name: return from_cp1252(name_sichtbar(z.name));
    case anzeige_spalte::beendet:
        // Short enough for the screen; the tooltip and the exports say it in full.
        if (z.letztes_abgebrochen && !z.gesamt)
            return QStringLiteral("abgebrochen %1/%2").arg(z.letztes_richtig).arg(z.letztes_soll);
        return from_cp1252(beendet_text(z));
    case anzeige_spalte::nicht_lesbar: {
        // The class row shows the count, and shows nothing when the count is zero. A pupil's row
        // lists the file names.
        if (z.gesamt)
            return z.nicht_lesbar ? QString::number(z.nicht_lesbar) : QString();
        QStringList namen;
        for (const auto& d : z.nicht_lesbare)
            namen << from_cp1252(d.datei);
        return namen.join(QStringLiteral(", "));
    }
    // tabellen_spalte returns a column for every shown column except the two handled above, so the
    // dereference has a value.
    default: return from_cp1252(zellen_text(z, *tabellen_spalte(s)));
    }
}

QString tooltip_von(const klassen_zeile& z, anzeige_spalte s)
{
    if (s == anzeige_spalte::name) {
        if (z.gesamt)
            return QStringLiteral("die ganze Klasse");
        QString text = QStringLiteral("Ordner \u201E") + from_cp1252(z.name) + QStringLiteral("\u201C");
        const std::string sichtbar = name_sichtbar(z.name);
        // The edge blanks are the difference between the blanks in the stored name and those in
        // the shown name.
        const auto blanks =
            std::count(z.name.begin(), z.name.end(), ' ') - std::count(sichtbar.begin(), sichtbar.end(), ' ');
        if (blanks > 0)
            text += QStringLiteral(", mit %1 Leerzeichen am Rand (als \u00B7 gezeigt)").arg(blanks);
        if (z.unter_klasse_prozent)
            text += QStringLiteral("\ndeutlich unter der Klasse: sofort richtig");
        if (z.unter_klasse_tempo)
            text += z.unter_klasse_prozent ? QStringLiteral(", richtige/min")
                                           : QStringLiteral("\ndeutlich unter der Klasse: richtige/min");
        return text;
    }
    if (s == anzeige_spalte::nicht_lesbar && !z.nicht_lesbare.empty())
        return from_cp1252(nicht_lesbar_text(z));
    if (s == anzeige_spalte::beendet && z.letztes_abgebrochen && !z.gesamt)
        return from_cp1252(beendet_text(z))
               + QStringLiteral(" richtigen Eingaben; sofort richtig % z\u00E4hlt nur den getippten Teil");
    if ((s == anzeige_spalte::letztes_tempo || s == anzeige_spalte::mittel_tempo) && z.zu_kurz)
        return QStringLiteral("%1 Protokoll(e) unter %2 s Arbeitszeit nicht gez\u00E4hlt")
            .arg(z.zu_kurz)
            .arg(kuerzeste_arbeitszeit);
    // An empty text makes data return no tooltip at all.
    return {};
}

}  // namespace

std::optional<spalte> tabellen_spalte(anzeige_spalte s)
{
    const int i = static_cast<int>(s);
    if (s == anzeige_spalte::beendet || s == anzeige_spalte::nicht_lesbar)
        return std::nullopt;
    // Shown columns before beendet keep their index, and those after it move down by one:
    // mittel_prozent (10) takes spalte 9. This relies on spalte listing its columns in the same
    // order.
    return static_cast<spalte>(i < static_cast<int>(anzeige_spalte::beendet) ? i : i - 1);
}

void klassen_modell::setzen(std::vector<klassen_zeile> zeilen, klassen_zeile gesamt, int nach,
                            Qt::SortOrder reihenfolge)
{
    // The rows are swapped between the reset signals, so the views drop everything they held.
    beginResetModel();
    zeilen_ = std::move(zeilen);
    gesamt_ = std::move(gesamt);
    endResetModel();
    // A column out of range, such as -1, leaves the rows in their given order.
    sort(nach, reihenfolge);
}

const klassen_zeile& klassen_modell::zeile(int nummer) const
{
    // Any number outside the pupils, including their count, yields the class row.
    return nummer >= 0 && nummer < static_cast<int>(zeilen_.size()) ? zeilen_[nummer] : gesamt_;
}

int klassen_modell::rowCount(const QModelIndex& parent) const
{
    // The table is flat: items have no children, and the extra row is the class row.
    return parent.isValid() ? 0 : static_cast<int>(zeilen_.size()) + 1;
}

int klassen_modell::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : anzeige_spaltenzahl; }

QVariant klassen_modell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const klassen_zeile& z = zeile(index.row());
    const auto s = static_cast<anzeige_spalte>(index.column());
    switch (role) {
    case Qt::DisplayRole: return text_von(z, s);
    case Qt::ToolTipRole: {
        const QString tip = tooltip_von(z, s);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::TextAlignmentRole:
        // Text columns are left-aligned, and figures are right-aligned.
        if (s == anzeige_spalte::name || s == anzeige_spalte::datum || s == anzeige_spalte::beendet
            || s == anzeige_spalte::nicht_lesbar)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    case Qt::FontRole:
        if (z.gesamt) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::BackgroundRole:
        // The class row is checked first, so it stays grey even if it were flagged.
        if (z.gesamt)
            return QBrush(grau);
        if (z.unter_klasse())
            return QBrush(orange);
        return {};
    default: return {};
    }
}

QVariant klassen_modell::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= anzeige_spaltenzahl)
        return QAbstractTableModel::headerData(section, orientation, role);
    const kopf& k = koepfe[section];
    switch (role) {
    case Qt::DisplayRole: return from_cp1252(k.text);
    case Qt::ToolTipRole: return from_cp1252(k.erklaert);
    // Qt's header view reads this role for the order of a first click on the section.
    case Qt::InitialSortOrderRole: return static_cast<int>(k.erster_klick);
    default: return {};
    }
}

void klassen_modell::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= anzeige_spaltenzahl)
        return;
    const auto s = static_cast<anzeige_spalte>(column);
    const bool absteigend = order == Qt::DescendingOrder;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    if (const auto nach = tabellen_spalte(s)) {
        // Only zeilen_ is sorted; gesamt_ is not in it and stays at the bottom.
        zeilen_sortieren(zeilen_, *nach, absteigend);
    } else {
        auto wert = [s](const klassen_zeile& z) -> std::optional<double> {
            if (s == anzeige_spalte::beendet)
                return getippt_anteil(z);
            // A count of zero counts as no value, so pupils without unreadable files go last.
            return z.nicht_lesbar ? std::optional<double>(z.nicht_lesbar) : std::nullopt;
        };
        std::stable_sort(zeilen_.begin(), zeilen_.end(), [&](const klassen_zeile& a, const klassen_zeile& b) {
            const auto va = wert(a), vb = wert(b);
            // A row without a value comes after one with a value in both orders, and two rows
            // without values count as equal. stable_sort keeps such rows in their previous order.
            if (!va || !vb)
                return va.has_value() && !vb.has_value();
            if (*va != *vb)
                return absteigend ? *vb < *va : *va < *vb;
            // Equal values are ordered by name, whatever the direction.
            return name_vor(a.name, b.name);
        });
    }
    // The view keeps no selection across a new order: every row may have moved.
    const QModelIndexList alt = persistentIndexList();
    // Every persistent index is mapped to an invalid index, so selection and current cell are
    // cleared rather than following rows.
    changePersistentIndexList(alt, QModelIndexList(alt.size()));
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
