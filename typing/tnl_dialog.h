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

#include <QDialog>
#include <QGroupBox>
#include <QStringList>
#include <vector>

#include "app/window_set.h"

class QButtonGroup;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QTextEdit;
struct shared_state;

// A radio group whose item index the program can set: an index below 0 shows no item, one
// past the last item shows the last. `clicked` comes only when the selection really moves to
// another item, whether the user or the program moved it.
class radio_group : public QGroupBox {
    Q_OBJECT
public:
    radio_group(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    [[nodiscard]] int item_index() const { return index_; }
    void set_item_index(int index);
    [[nodiscard]] int item_count() const { return static_cast<int>(buttons_.size()); }
    [[nodiscard]] QRadioButton* item(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void show_tab_stop();

    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
    int index_ = -1;
};

class TTNL : public QDialog {
    Q_OBJECT
public:
    TTNL(shared_state& state, fenster& windows, QWidget* parent = nullptr);

    QPushButton* Button1 = nullptr;  // "&Ende", the cancel button
    QWidget* Panel2 = nullptr;
    QTextEdit* Memo2 = nullptr;      // instructions
    QTextEdit* Memo1 = nullptr;      // the exercise text
    QWidget* Panel1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    radio_group* textvar = nullptr;
    radio_group* Leerzeichen = nullptr;
    radio_group* Satzzeichen = nullptr;
    QPushButton* Button3 = nullptr;  // print the practice sheet, then start
    QPushButton* Button2 = nullptr;  // start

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
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] bool text_vorhanden() const;

    shared_state& state_;
    fenster& windows_;
};
