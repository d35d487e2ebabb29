#pragma once
// The overview's window: the class table, one row per pupil folder and the class row last,
// sortable by every column; a pupil's page on double click or Enter; the class's error
// picture; CSV export; printing through the default printer. It reads the data folder and never writes into it.

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "overview/class_folder.h"
#include "overview/class_table.h"

class QLabel;
class QPushButton;
class QTableView;
class QDialog;
class TKlassenfehler;
class TSchuelerseite;
class klassen_modell;

class TProtokolle : public QWidget {
    Q_OBJECT
public:
    // `hinweis`: a line for the status when the data folder could not be named.
    explicit TProtokolle(std::string datpfad, std::string hinweis = {}, QWidget* parent = nullptr);
    // With the class to come through klasse_zeigen(): the start reads it while the window
    // system starts, and the table is filled once, when it arrives.
    struct klasse_folgt {};
    TProtokolle(klasse_folgt, std::string hinweis, QWidget* parent = nullptr);
    ~TProtokolle() override;

    // Shows the window as every window of Zorbel 05 comes up: covering the screen it opens on,
    // placed before it is mapped so that the table is laid out once, at its final size.
    void oeffnen();
    // Reads the data folder again and shows the table in its current order.
    void einlesen();
    // Shows a class read elsewhere, in the table's current order.
    void klasse_zeigen(klassen_tabelle t);
    void SchuelerseiteClick();
    void FehlerbildClick();
    void ExportClick();
    void XlsxClick();
    void DruckenClick();

    // The pupils' rows in the order shown; the class row.
    [[nodiscard]] const std::vector<klassen_zeile>& zeilen() const;
    [[nodiscard]] const klassen_zeile& gesamt() const;
    [[nodiscard]] TSchuelerseite* schuelerseite() const { return seite_.get(); }
    [[nodiscard]] TKlassenfehler* klassenfehler() const { return klassenfehler_.get(); }

    QLabel* status = nullptr;
    QTableView* tabelle = nullptr;
    klassen_modell* modell = nullptr;
    QLabel* legende = nullptr;
    QPushButton* Schueler = nullptr;
    QPushButton* Fehlerbild = nullptr;
    QPushButton* Export = nullptr;
    QPushButton* Xlsx = nullptr;
    QPushButton* Drucken = nullptr;
    QPushButton* Aktualisieren = nullptr;
    QPushButton* Ende = nullptr;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void aufbauen();
    void zeigen();
    void spalten_einpassen();
    void seite_zeigen(int zeile);
    void dialog_oeffnen(QDialog* dialog);
    [[nodiscard]] std::vector<schueler_ordner> ganz_lesen() const;

    std::string datpfad_;
    std::string hinweis_;
    klasse klasse_;
    std::unique_ptr<TSchuelerseite> seite_;
    std::unique_ptr<TKlassenfehler> klassenfehler_;
};
