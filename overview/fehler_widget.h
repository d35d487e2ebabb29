#pragma once
// The error picture on screen, for a pupil or for the class: which protocols count (all, or
// the newest 5 or 10), the keyboard coloured by wrong first tries, the ten weakest characters
// and practice words for them with a button that copies them for "Tipp nach".

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "overview/zeichen_fehler.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class canvas_widget;

class fehlerbild_widget : public QWidget {
    Q_OBJECT
public:
    // `quelle` gives the counts over the newest `letzte` protocols (alle_protokolle: all);
    // `wortliste` is the word list the practice words come from.
    fehlerbild_widget(std::function<fehlerbild(int letzte)> quelle, std::string wortliste, QWidget* parent = nullptr);

    // The counts shown now.
    [[nodiscard]] const fehlerbild& bild() const { return bild_; }
    // The number of newest protocols the choice stands for (alle_protokolle: all).
    [[nodiscard]] int letzte() const;
    // The practice lines for the counts shown, Windows-1252 (chosen now if the picture was
    // not seen yet).
    [[nodiscard]] const std::vector<std::string>& uebungszeilen();

    void auswahlChange();
    void KopierenClick();
    // The practice words for the counts shown (done on the first showing by itself).
    void woerter_zeigen();

    QComboBox* auswahl = nullptr;
    canvas_widget* tastatur = nullptr;  // the keyboard
    QLabel* schwaechen = nullptr;
    QPlainTextEdit* woerter = nullptr;
    QPushButton* kopieren = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<fehlerbild(int)> quelle_;
    std::string wortliste_;
    fehlerbild bild_;
    bool woerter_offen_ = true;  // the words shown do not yet follow the counts
    bool liste_gelesen_ = false;
    std::optional<std::vector<std::string>> liste_;
    std::vector<std::string> zeilen_;  // the practice lines shown
};
