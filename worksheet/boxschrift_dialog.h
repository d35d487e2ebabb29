#pragma once
// The worksheet dialog "Boxschrift Lokomotive", in two steps: step 1 (Panel1) chooses the
// script, the size, the head of the page and the letter marks; step 2 (Panel2) takes the
// text and prints the worksheet. The options come from the settings section "lok" each time
// the dialog opens and go back there with "weiter".
//
// Glossary: Schrift script · Groesse size · obendruck head of the page printed ·
// bpunkte letter marks (0: with marks) · weiter next · drucken print · abbrechen cancel.

#include "ui/module_dialog.h"

class QFrame;
class QLabel;
class QPushButton;
class line_box;
class radio_group;
struct shared_state;

class TBoxschrift : public modul_dialog {
    Q_OBJECT
public:
    explicit TBoxschrift(shared_state& state, QWidget* parent = nullptr);

    // Runs each time the dialog opens: step 1, the options from the settings file.
    void lokoaktiv();
    // Shows the four options in their radio groups and sets the measures and Memo1's font.
    void optionen_anwenden();
    void SchriftClick();
    void GroesseClick();
    void obendruckClick();
    void bpunkteClick();
    void Button5Click();
    void memo1change();
    void Button2Click();
    void Button1Click();

protected:
    void bauen() override;
    void aktiviert() override { lokoaktiv(); }

private:
    shared_state& state_;

    QPushButton* Button1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    radio_group* Schrift = nullptr;
    radio_group* Groesse = nullptr;
    QLabel* Label8 = nullptr;
    radio_group* obendruck = nullptr;
    radio_group* bpunkte = nullptr;
    QPushButton* Button5 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label6 = nullptr;
    line_box* Memo1 = nullptr;
    QPushButton* Button2 = nullptr;
};
