#pragma once
// The class table as Qt's item views take it: one row per pupil in the order chosen, the
// class row always last. Qt's own view, header and delegate show it; sorting goes through
// sort(), which the view calls on a click on a column head.
//
// The window shows more than the printout and the CSV: after the last protocol's figures
// whether it was finished, and at the end the files that are no protocol.

#include <QAbstractTableModel>
#include <optional>
#include <vector>

#include "overview/class_table.h"

enum class anzeige_spalte {
    name,
    protokolle,
    datum,
    letztes_prozent,
    letztes_falsch,
    letztes_grossklein,
    letztes_zeigen,
    letztes_zeit,
    letztes_tempo,
    beendet,
    mittel_prozent,
    mittel_falsch,
    mittel_grossklein,
    mittel_zeigen,
    mittel_zeit,
    mittel_tempo,
    nicht_lesbar,
};
inline constexpr int anzeige_spaltenzahl = 17;

// The column of the class table a shown column takes its figure from; none for the two the
// window adds.
[[nodiscard]] std::optional<spalte> tabellen_spalte(anzeige_spalte s);

class klassen_modell : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // New rows, sorted as the view's head says.
    void setzen(std::vector<klassen_zeile> zeilen, klassen_zeile gesamt, int nach, Qt::SortOrder reihenfolge);
    [[nodiscard]] const std::vector<klassen_zeile>& zeilen() const { return zeilen_; }
    [[nodiscard]] const klassen_zeile& gesamt() const { return gesamt_; }
    // The row of the table: a pupil's or, after them, the class row.
    [[nodiscard]] const klassen_zeile& zeile(int nummer) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Ascending: smallest first (names from A, oldest date first). Empty cells go last either
    // way and the class row stays at the bottom.
    void sort(int column, Qt::SortOrder order) override;

private:
    std::vector<klassen_zeile> zeilen_;
    klassen_zeile gesamt_;
};
