#pragma once
// The controls every window is built from: buttons, labels, panels, multi-line text boxes
// and radio groups, each named like the control it stands for and placed by its window's
// table. A rule about fonts, Enter or tab stops lives here once, for all windows.
//
// Fonts: a control's font is given by its character height (the em, Qt's pixel size).
// Only surfaces and the worksheet's text box count cell heights (surface/qt_font.h).

#include <QGroupBox>
#include <QStringList>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/placement.h"

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

// A control's font as a window's table gives it; the character height is in pixels.
struct schrift {
    std::string_view face;
    int hoehe;
    bool fett = false;
    bool feste_breite = false;  // fixed pitch
};

[[nodiscard]] QFont control_font(const schrift& s);

// The face most controls of the windows are set in.
inline constexpr schrift arial19{"Arial", 19};

// How a button takes Enter. On Windows Enter presses the button that has the focus; in the
// typing window Enter is a key of the exercise and presses nothing.
enum class eingabetaste { drueckt, drueckt_nicht };

// A control of any kind, named and placed as its window's table says.
template <class Widget>
Widget* make_control(QWidget* parent, const char* name, const platz& p)
{
    auto* made = new Widget(parent);
    made->setObjectName(QLatin1String(name));
    place(made, p);
    return made;
}

// A button with its caption in Windows-1252; "&" marks the access key (Alt + letter).
// Without a font it takes its parent's.
QPushButton* make_button(QWidget* parent, const char* name, const platz& p, std::string_view caption,
                         std::optional<schrift> font = std::nullopt, eingabetaste enter = eingabetaste::drueckt);

// A label. A place of width 0 lets the label take the width of its text.
QLabel* make_label(QWidget* parent, const char* name, const platz& p, std::string_view text,
                   std::optional<schrift> font = std::nullopt);

// A raised, opaque panel: one brought to the front covers the controls below it.
QFrame* make_panel(QWidget* parent, const char* name, const platz& p, std::optional<schrift> font = std::nullopt);

// A multi-line text box of plain text that wraps its lines at its width, at a blank where it
// can and anywhere in a word longer than a line; no scroll bars; Tab moves on to the next
// control.
QTextEdit* make_memo(QWidget* parent, const char* name, const platz& p, std::optional<schrift> font = std::nullopt);

// A one-line text box holding `text` (Windows-1252).
QLineEdit* make_edit(QWidget* parent, const char* name, const platz& p, std::string_view text = {},
                     std::optional<schrift> font = std::nullopt);

// Lines in Windows-1252 joined into one text for a text box.
[[nodiscard]] QString lines_text(const std::vector<std::string_view>& lines);

// A radio group whose item index the program can set: an index below 0 shows no item, one
// past the last item shows the last. `clicked` comes only when the selection really moves to
// another item, whether the user or the program moved it. The group is one stop of the Tab
// key, at its chosen item (the first while none is chosen); arrow keys move within it.
// Its items are named after the group: "<name>_0", "<name>_1", ...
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

// Tab moves from each control to the next in this order; a radio group stands for its items,
// in their order.
void tab_reihenfolge(std::initializer_list<QWidget*> reihenfolge);

// A radio group with its caption and items in Windows-1252 ("" for no caption).
radio_group* make_radio_group(QWidget* parent, const char* name, const platz& p, std::string_view caption,
                              const std::vector<std::string_view>& items, std::optional<schrift> font = std::nullopt);
