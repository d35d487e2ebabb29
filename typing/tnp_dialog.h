#pragma once
// The protocol dialog "TNP": shows the protocol record, lets the teacher choose store and
// print, print only or store only, takes the pupil's name and files and/or prints the
// protocol under it; "in den Papierkorb" (or Esc) throws it away.
//
// Glossary: Papierkorb waste bin · speichern store · drucken print · fertig done ·
// Name ohne the name box (without the characters a folder name cannot take).

#include "ui/module_dialog.h"

struct shared_state;
class window_canvas;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TTNP : public modul_dialog {
    Q_OBJECT
public:
    explicit TTNP(shared_state& state, QWidget* parent = nullptr);
    ~TTNP() override;

    // Runs each time the dialog is shown.
    void protaktiv();

    void Button6Click();  // "speichern und drucken"
    void Button2Click();  // "nur drucken"
    void Button5Click();  // "nur speichern"
    void Button7Click();  // "in den Papierkorb"
    void Button8Click();  // "fertig"
    void n_ohneChange();
    // A character typed into the name box; set to 0 when the box must not receive it.
    void n_ohnekey(char& key);

protected:
    void bauen() override;
    void aktiviert() override { protaktiv(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void auswahl(bool drucken, bool speichern);
    void ordner_voll_melden();

    shared_state& state_;
    // This showing's protocol is stored and only its printing failed: "fertig" now only
    // prints it again.
    bool gespeichert_ = false;

    window_canvas* flaeche = nullptr;  // the dialog's surface, behind every control
    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* n_ohne = nullptr;
    QPushButton* Button8 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button7 = nullptr;
    QLabel* Label18 = nullptr;
};
