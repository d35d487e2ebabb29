/*
 * Writes the exported class table, and when given the per-character figures a second sheet, as an
 * .xlsx workbook through libxlsxwriter. klasse_xlsx_schreiben creates a temporary file beside the
 * target, lets blatt_fuellen and zeichen_blatt_fuellen fill the workbook, and renames it over the
 * target only after workbook_close succeeded, so a failed export leaves an earlier file at that
 * path as it was. The table's last row is taken as the class row: it gets bold formats and stays
 * outside the autofilter. xlsx_spaltenbreiten estimates the column widths from character counts,
 * and blatt_fuellen also sizes the head row from them.
 */
#include "overview/class_xlsx.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include "base/cp1252.h"

namespace {

// Row 0 holds the group titles, row 1 the column heads, the data follow from row 2 with the class
// row last.
constexpr lxw_row_t gruppen_zeile = 0, kopf_zeile = 1, erste_datenzeile = 2;
// Widths in characters of the default font.
constexpr double schmalste_spalte = 5, breiteste_spalte = 40;
constexpr double zeilen_punkte = 15;  // the height of a line of the default font

// The cell formats of one workbook, made once for each kind of cell that occurs.
class formate {
public:
    explicit formate(lxw_workbook* buch) : buch_(buch) {}

    // Returns one format per pair of number format and class row, created on first use and reused
    // after, so the workbook does not gain a format per cell.
    lxw_format* fuer(const export_zelle& z, bool gesamt)
    {
        using art = export_zelle::art;
        std::string zahlformat;
        switch (z.was) {
        // The number format follows the decimals: 2 gives "0.00", 0 gives "0"; text and empty
        // cells share the format without a number format.
        case art::zahl: zahlformat = z.stellen > 0 ? "0." + std::string(std::size_t(z.stellen), '0') : "0"; break;
        case art::datum: zahlformat = "dd.mm.yyyy"; break;
        case art::dauer: zahlformat = "[m]:ss"; break;
        default: break;
        }
        // A reference into the map: a new key starts as nullptr, which the next line tests.
        lxw_format*& f = formate_[{zahlformat, gesamt}];
        if (!f) {
            f = workbook_add_format(buch_);
            if (!zahlformat.empty())
                format_set_num_format(f, zahlformat.c_str());
            // The class row stands apart as on the printed table: bold, under a rule.
            if (gesamt) {
                format_set_bold(f);
                format_set_top(f, LXW_BORDER_THIN);
            }
        }
        return f;
    }

private:
    lxw_workbook* buch_;
    std::map<std::pair<std::string, bool>, lxw_format*> formate_;
};

// Texts are Windows-1252 inside the program and libxlsxwriter takes UTF-8, so every string passes
// here on its way out.
std::string utf8(const std::string& cp1252) { return cp1252_to_utf8(cp1252); }

std::string kopf_text(const export_spalte& s) { return s.dauer ? s.kopf + " (min:s)" : s.kopf; }

// The characters a cell shows in the spreadsheet.
std::size_t zeichen(const export_zelle& z)
{
    using art = export_zelle::art;
    switch (z.was) {
    case art::leer: return 0;
    // The length in bytes, which for Windows-1252 is one per character.
    case art::text: return z.text.size();
    // A date shows as dd.mm.yyyy, ten characters.
    case art::datum: return 10;
    case art::zahl: return dezimal(z.zahl, z.stellen).size();
    case art::dauer: return minuten_sekunden(z.zahl).size();
    }
    return 0;
}

std::size_t laengstes_wort(const std::string& text)
{
    std::size_t laengstes = 0, wort = 0;
    for (char c : text) {
        // A blank ends the current word; the longest run without a blank is the least width a
        // wrapped head needs.
        wort = c == ' ' ? 0 : wort + 1;
        laengstes = std::max(laengstes, wort);
    }
    return laengstes;
}

// The lines a text takes when it wraps at blanks within `breite` characters.
int umgebrochene_zeilen(const std::string& text, double breite)
{
    // Greedy wrapping: a word that does not fit after the current line starts a new one, and a
    // word longer than the width stands alone rather than being split. "Mittel Arbeitszeit" at
    // width 10 gives "Mittel", then "Arbeitszeit": 2 lines. An empty text counts as one line.
    int zeilen = 1;
    double zeile = 0;
    std::size_t anfang = 0;
    // The <= lets the word after the last blank be measured too, with ende at text.size().
    while (anfang <= text.size()) {
        const std::size_t ende = std::min(text.find(' ', anfang), text.size());
        const double wort = double(ende - anfang);
        if (zeile > 0 && zeile + 1 + wort > breite) {
            ++zeilen;
            zeile = wort;
        } else {
            zeile += (zeile > 0 ? 1 : 0) + wort;
        }
        anfang = ende + 1;
    }
    return zeilen;
}

void zelle_schreiben(lxw_worksheet* blatt, lxw_row_t zeile, lxw_col_t spalte, const export_zelle& z, lxw_format* f)
{
    using art = export_zelle::art;
    switch (z.was) {
    case art::leer: worksheet_write_blank(blatt, zeile, spalte, f); break;
    case art::text: worksheet_write_string(blatt, zeile, spalte, utf8(z.text).c_str(), f); break;
    case art::zahl: worksheet_write_number(blatt, zeile, spalte, z.zahl, f); break;
    // Spreadsheets count time in days, so seconds become a fraction of a day, which [m]:ss shows
    // as total minutes: 187 s as 3:07.
    case art::dauer: worksheet_write_number(blatt, zeile, spalte, z.zahl / 86400.0, f); break;
    case art::datum: {
        // z.datum packs year * 10000 + month * 100 + day; the time of day stays zero.
        lxw_datetime d{};
        d.year = z.datum / 10000;
        d.month = z.datum / 100 % 100;
        d.day = z.datum % 100;
        worksheet_write_datetime(blatt, zeile, spalte, &d, f);
        break;
    }
    }
}

void blatt_fuellen(lxw_workbook* buch, const export_tabelle& t)
{
    lxw_worksheet* blatt = workbook_add_worksheet(buch, "Klasse");
    const auto spalten = static_cast<lxw_col_t>(t.spalten.size());

    lxw_format* gruppe = workbook_add_format(buch);
    format_set_bold(gruppe);
    format_set_align(gruppe, LXW_ALIGN_CENTER);
    format_set_bottom(gruppe, LXW_BORDER_THIN);
    lxw_format* kopf = workbook_add_format(buch);
    format_set_bold(kopf);
    format_set_text_wrap(kopf);
    format_set_align(kopf, LXW_ALIGN_VERTICAL_TOP);
    format_set_bottom(kopf, LXW_BORDER_THIN);

    // Each group title over the run of columns it heads.
    for (lxw_col_t von = 0; von < spalten;) {
        lxw_col_t bis = von;
        // A run is the longest stretch of neighbouring columns with the same group title; equal
        // titles that are not neighbours get runs of their own.
        while (bis + 1 < spalten && t.spalten[bis + 1].gruppe == t.spalten[von].gruppe)
            ++bis;
        // Columns without a group title leave row 0 blank; a run of one column is written, not
        // merged.
        if (!t.spalten[von].gruppe.empty()) {
            const std::string titel = utf8(t.spalten[von].gruppe);
            if (bis > von)
                worksheet_merge_range(blatt, gruppen_zeile, von, gruppen_zeile, bis, titel.c_str(), gruppe);
            else
                worksheet_write_string(blatt, gruppen_zeile, von, titel.c_str(), gruppe);
        }
        von = bis + 1;
    }
    for (lxw_col_t i = 0; i < spalten; ++i)
        worksheet_write_string(blatt, kopf_zeile, i, utf8(kopf_text(t.spalten[i])).c_str(), kopf);

    formate f(buch);
    for (std::size_t r = 0; r < t.zeilen.size(); ++r) {
        // Takes the last of t.zeilen as the class row.
        const bool gesamt = r + 1 == t.zeilen.size();
        const auto zeile = static_cast<lxw_row_t>(erste_datenzeile + r);
        // A row shorter than the columns leaves the rest blank; cells beyond the columns are
        // dropped.
        for (lxw_col_t i = 0; i < spalten && i < t.zeilen[r].size(); ++i)
            zelle_schreiben(blatt, zeile, i, t.zeilen[r][i], f.fuer(t.zeilen[r][i], gesamt));
    }

    // The heads wrap within their columns; a spreadsheet does not always grow the row for
    // them, so it is given the height of its longest head.
    const std::vector<double> breiten = xlsx_spaltenbreiten(t);
    int kopf_zeilen = 1;
    for (lxw_col_t i = 0; i < spalten; ++i) {
        worksheet_set_column(blatt, i, i, breiten[i], nullptr);
        // Wrapping is measured against one character less than the column's width.
        kopf_zeilen = std::max(kopf_zeilen, umgebrochene_zeilen(kopf_text(t.spalten[i]), breiten[i] - 1));
    }
    worksheet_set_row(blatt, kopf_zeile, zeilen_punkte * kopf_zeilen, kopf);
    // The heads and the name column stay in view while scrolling.
    worksheet_freeze_panes(blatt, erste_datenzeile, 1);
    // The filter ends at the row above the class row, so filtering or sorting leaves the class row
    // last; with the class row alone there is no filter.
    if (t.zeilen.size() > 1)
        worksheet_autofilter(blatt, kopf_zeile, 0, static_cast<lxw_row_t>(erste_datenzeile + t.zeilen.size() - 2),
                             spalten - 1);
    worksheet_set_paper(blatt, 9);  // A4
    worksheet_set_landscape(blatt);
    // One page wide and as many pages tall as needed, with rows 0 and 1 repeated at the top of
    // each.
    worksheet_fit_to_pages(blatt, 1, 0);
    worksheet_repeat_rows(blatt, gruppen_zeile, kopf_zeile);
}

// The error picture's sheet: a head row, then the rows as given, a filter over them.
void zeichen_blatt_fuellen(lxw_workbook* buch, const std::vector<zeichen_zeile>& zeilen)
{
    lxw_worksheet* blatt = workbook_add_worksheet(buch, zeichen_blatt);
    lxw_format* kopf = workbook_add_format(buch);
    format_set_bold(kopf);
    format_set_text_wrap(kopf);
    format_set_align(kopf, LXW_ALIGN_VERTICAL_TOP);
    format_set_bottom(kopf, LXW_BORDER_THIN);
    const char* koepfe[] = {"Sch\xFCler",         "Zeichen", "Vorkommen", "zun\344chst falsch", "davon gro\xDF/klein",
                            "Text zuerst gezeigt"};
    const double breiten[] = {16, 10, 11, 11, 11, 11};
    for (lxw_col_t i = 0; i < 6; ++i) {
        worksheet_write_string(blatt, 0, i, utf8(koepfe[i]).c_str(), kopf);
        worksheet_set_column(blatt, i, i, breiten[i], nullptr);
    }
    // The head row is two lines high for the wrapped heads.
    worksheet_set_row(blatt, 0, 2 * zeilen_punkte, kopf);
    lxw_row_t r = 1;
    for (const zeichen_zeile& z : zeilen) {
        worksheet_write_string(blatt, r, 0, utf8(z.schueler).c_str(), nullptr);
        worksheet_write_string(blatt, r, 1, utf8(zeichen_name(z.zeichen)).c_str(), nullptr);
        worksheet_write_number(blatt, r, 2, double(z.zahlen.vorkommen), nullptr);
        worksheet_write_number(blatt, r, 3, double(z.zahlen.falsch), nullptr);
        worksheet_write_number(blatt, r, 4, double(z.zahlen.grossklein), nullptr);
        worksheet_write_number(blatt, r, 5, double(z.zahlen.gezeigt), nullptr);
        ++r;
    }
    worksheet_freeze_panes(blatt, 1, 0);
    // With no data rows r is 1, and the filter still spans one row under the head.
    worksheet_autofilter(blatt, 0, 0, std::max<lxw_row_t>(r - 1, 1), 5);
    worksheet_set_paper(blatt, 9);  // A4
    worksheet_fit_to_pages(blatt, 1, 0);
    worksheet_repeat_rows(blatt, 0, 0);
}

bool ordner_da(const std::string& pfad)
{
    // The folder part of the path with its '/', or the current folder for a bare name; it tells a
    // missing folder apart from other failures of mkstemp.
    const auto schnitt = pfad.find_last_of('/');
    const std::string ordner = schnitt == std::string::npos ? "." : pfad.substr(0, schnitt + 1);
    struct stat st {};
    return ::stat(ordner.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A new file gets the permissions a new file of the user gets anywhere else.
mode_t neue_datei_rechte()
{
    // umask can only be read by setting it, so it is set to 0 and put back at once; mkstemp's file
    // starts as owner-only.
    const mode_t maske = ::umask(0);
    ::umask(maske);
    return 0666 & ~maske;
}

}  // namespace

std::vector<double> xlsx_spaltenbreiten(const export_tabelle& t)
{
    std::vector<double> breiten;
    for (std::size_t i = 0; i < t.spalten.size(); ++i) {
        // A head takes at most about three lines.
        const std::string kopf = kopf_text(t.spalten[i]);
        // A head may wrap into about three lines but no word is broken: "Arbeitszeit (min:s)" has
        // 19 characters and a longest word of 11, so 11 beats 19 / 3 + 2 = 8; with cells like
        // "3:07" it stays 11, and the margin below makes 13.
        std::size_t b = std::max(laengstes_wort(kopf), kopf.size() / 3 + 2);
        for (const auto& zeile : t.zeilen)
            if (i < zeile.size())
                b = std::max(b, zeichen(zeile[i]));
        // Two characters of margin, then held between 5 and 40.
        breiten.push_back(std::clamp(double(b) + 2, schmalste_spalte, breiteste_spalte));
    }
    return breiten;
}

io_result klasse_xlsx_schreiben(const export_tabelle& tabelle, const std::string& pfad,
                                const std::vector<zeichen_zeile>& zeichen)
{
    // The temporary file sits in the target's folder, so the final rename stays within one file
    // system and replaces the target in one step.
    std::string vorlaeufig = pfad + ".zorbel~XXXXXX";
    // mkstemp replaces the XXXXXX in place and creates the file, so the name is one no other file
    // has.
    const int fd = ::mkstemp(vorlaeufig.data());
    if (fd < 0)
        return io_result_from_errno(errno, !ordner_da(pfad));
    const bool rechte_gesetzt = ::fchmod(fd, neue_datei_rechte()) == 0;
    ::close(fd);
    if (!rechte_gesetzt) {
        const int fehler = errno;
        ::unlink(vorlaeufig.c_str());
        return io_result_from_errno(fehler);
    }

    lxw_workbook* buch = workbook_new(vorlaeufig.c_str());
    if (!buch) {
        ::unlink(vorlaeufig.c_str());
        return {io_code::other_base + ENOMEM};
    }
    blatt_fuellen(buch, tabelle);
    if (!zeichen.empty())
        zeichen_blatt_fuellen(buch, zeichen);
    // Cleared so that an errno found after a failed close comes from it; without one the failure
    // is reported as EIO.
    errno = 0;
    if (const lxw_error fehler = workbook_close(buch); fehler != LXW_NO_ERROR) {
        const int nummer = errno ? errno : EIO;
        ::unlink(vorlaeufig.c_str());
        return io_result_from_errno(nummer);
    }
    // An existing file at pfad is replaced only now, after the workbook was written in full.
    if (::rename(vorlaeufig.c_str(), pfad.c_str()) != 0) {
        const int fehler = errno;
        ::unlink(vorlaeufig.c_str());
        return io_result_from_errno(fehler);
    }
    return {};
}
