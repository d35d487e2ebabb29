#pragma once
// The exercise set-up dialog: the teacher types or pastes the text of a copy-typing exercise
// (only the first ten displayed lines count), chooses the changes the pupil sees (letter
// case, blanks, punctuation) and starts the exercise, with or without a printed practice
// sheet. A start stores the options in the settings section "tn", prepares the exercise
// lines, prints the sheet on request, takes the start time and shows the typing window;
// when that returns, the dialog closes itself.
//
// Glossary: textvar letter case change · Leerzeichen blanks · Satzzeichen punctuation ·
// veraenderung a change is chosen · vorlagedrucken print the practice sheet ·
// uebung_starten start the exercise · tnaktiv the dialog becomes active.

#include <QStringList>

#include "app/window_set.h"
#include "ui/module_dialog.h"

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;
class radio_group;
struct shared_state;

class TTNL : public modul_dialog {
    Q_OBJECT
public:
    TTNL(shared_state& state, fenster& windows, QWidget* parent = nullptr);

    // True only while a start asked for with the practice sheet runs.
    bool vorlagedrucken = false;

    void tnaktiv();
    void veraenderung_pruefen();
    void textvarClick();
    void LeerzeichenClick();
    void SatzzeichenClick();
    void Memo1Change();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void uebung_starten();

protected:
    void bauen() override;
    void aktiviert() override { tnaktiv(); }

private:
    [[nodiscard]] bool text_vorhanden() const;

    shared_state& state_;
    fenster& windows_;

    QPushButton* Button1 = nullptr;  // "&Ende", the cancel button
    QFrame* Panel2 = nullptr;
    QTextEdit* Memo2 = nullptr;  // instructions
    QTextEdit* Memo1 = nullptr;  // the exercise text
    QFrame* Panel1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    radio_group* textvar = nullptr;
    radio_group* Leerzeichen = nullptr;
    radio_group* Satzzeichen = nullptr;
    QPushButton* Button3 = nullptr;  // print the practice sheet, then start
    QPushButton* Button2 = nullptr;  // start
};
