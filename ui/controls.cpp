/*
 * Builds each control a window's table describes: the factory creates the widget under its parent,
 * names it, converts its Windows-1252 text, applies the optional font and places it. Buttons give
 * up Qt's auto-default, and on request share one application-wide filter that clicks them on
 * Enter. The radio group keeps its own index beside an exclusive QButtonGroup, so that user and
 * program changes emit clicked only on a real move, and it gives exactly one of its items the Tab
 * stop. tab_reihenfolge chains widgets pairwise and expands each radio group into its items.
 */
#include "ui/controls.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <algorithm>

#include "surface/qt_font.h"
#include "surface/qt_text.h"

// The table's fields go to character_font in the order face, height, bold, fixed pitch.
QFont control_font(const schrift& s) { return character_font(s.face, s.hoehe, s.fett, s.feste_breite); }

namespace {

// Without a font the control keeps the one it inherits from its parent.
void set_font(QWidget* widget, const std::optional<schrift>& font)
{
    if (font)
        set_design_font(widget, control_font(*font));
}

// Enter presses the focused button. Qt's way to that, an auto-default button, also makes the
// button the dialog's default while it has the focus and draws it so; no window of the
// program has a default button, so the press is done here instead.
class enter_drueckt final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Keypad Enter carries KeypadModifier, so that flag is masked off and it counts as plain
        // Enter; Shift, Ctrl or Alt with Enter passes on untouched.
        if ((key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter)
            || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        // The cast holds because only make_button installs this filter, and only on QPushButtons.
        auto* button = static_cast<QPushButton*>(watched);
        if (button->isEnabled())
            button->click();
        // The key is used up even when the button is disabled, so Enter never travels on to the
        // window.
        return true;
    }
};

QObject* enter_filter()
{
    // Made once and parented to the application instance, so one filter serves every button and is
    // deleted with the application; the application must exist before the first button that takes
    // Enter.
    static QObject* filter = new enter_drueckt(QCoreApplication::instance());
    return filter;
}

}  // namespace

QPushButton* make_button(QWidget* parent, const char* name, const platz& p, std::string_view caption,
                         std::optional<schrift> font, eingabetaste enter)
{
    auto* button = new QPushButton(from_cp1252(caption), parent);
    button->setObjectName(QLatin1String(name));
    set_font(button, font);
    // An auto-default button would become the dialog's default while focused.
    button->setAutoDefault(false);
    if (enter == eingabetaste::drueckt)
        button->installEventFilter(enter_filter());
    place(button, p);
    return button;
}

QLabel* make_label(QWidget* parent, const char* name, const platz& p, std::string_view text,
                   std::optional<schrift> font)
{
    auto* label = new QLabel(from_cp1252(text), parent);
    label->setObjectName(QLatin1String(name));
    set_font(label, font);
    // A label takes the width of its text, as its window's table measured it.
    place(label, p);
    keep_text_width(label);
    return label;
}

QFrame* make_panel(QWidget* parent, const char* name, const platz& p, std::optional<schrift> font)
{
    auto* panel = make_control<QFrame>(parent, name, p);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(1);
    panel->setAutoFillBackground(true);
    set_font(panel, font);
    return panel;
}

QTextEdit* make_memo(QWidget* parent, const char* name, const platz& p, std::optional<schrift> font)
{
    auto* memo = make_control<QTextEdit>(parent, name, p);
    memo->setAcceptRichText(false);
    memo->setLineWrapMode(QTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setTabChangesFocus(true);
    set_font(memo, font);
    return memo;
}

QLineEdit* make_edit(QWidget* parent, const char* name, const platz& p, std::string_view text,
                     std::optional<schrift> font)
{
    auto* edit = make_control<QLineEdit>(parent, name, p);
    edit->setText(from_cp1252(text));
    set_font(edit, font);
    return edit;
}

QString lines_text(const std::vector<std::string_view>& lines)
{
    QStringList list;
    // An empty list gives an empty text.
    for (std::string_view line : lines)
        list << from_cp1252(line);
    return list.join(QLatin1Char('\n'));
}

radio_group::radio_group(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
    // Each button's id is its position, so ids and item indexes agree.
    group_->setExclusive(true);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        group_->addButton(button, i);
        buttons_.push_back(button);
    }
    show_tab_stop();
    // idToggled fires for the button losing the check as well; only the newly checked one with a
    // different index counts, so clicking the chosen item again emits nothing.
    connect(group_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked && index != index_) {
            index_ = index;
            show_tab_stop();
            emit clicked();
        }
    });
}

void radio_group::set_item_index(int index)
{
    // With 3 items, 5 becomes 2 and -4 becomes -1.
    const int clamped = index < 0 ? -1 : std::min(index, item_count() - 1);
    if (clamped == index_)
        return;
    index_ = clamped;
    {
        // Signals stay blocked while the buttons change, so the idToggled handler neither runs nor
        // emits; clicked is sent once below.
        const QSignalBlocker quiet(group_);
        if (index_ >= 0) {
            buttons_[static_cast<std::size_t>(index_)]->setChecked(true);
        } else {
            // An exclusive group keeps one item checked; showing none needs it released.
            group_->setExclusive(false);
            for (QRadioButton* button : buttons_)
                button->setChecked(false);
            group_->setExclusive(true);
        }
    }
    show_tab_stop();
    // Moving to no item emits nothing.
    if (index_ >= 0)
        emit clicked();
}

void radio_group::show_tab_stop()
{
    // While no item is chosen (-1), the stop falls on item 0.
    const int stop = std::max(index_, 0);
    for (int i = 0; i < item_count(); ++i) {
        QRadioButton* button = buttons_[static_cast<std::size_t>(i)];
        const Qt::FocusPolicy policy = button->focusPolicy();
        button->setFocusPolicy(i == stop ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                         : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

void radio_group::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    // Items share the room below the caption evenly, as a Windows radio group lays them out.
    const int top = title().isEmpty() ? 4 : fontMetrics().height();
    const int room = std::max(1, height() - top - 4);
    const int count = std::max(1, item_count());
    // With a 20-pixel caption, height 100 and 3 items: room is 76, the items start at 20, 45 and
    // 70, and each is 25 high.
    for (int i = 0; i < item_count(); ++i)
        buttons_[static_cast<std::size_t>(i)]->setGeometry(8, top + room * i / count, width() - 16, room / count);
}

radio_group* make_radio_group(QWidget* parent, const char* name, const platz& p, std::string_view caption,
                              const std::vector<std::string_view>& items, std::optional<schrift> font)
{
    QStringList texts;
    for (std::string_view item : items)
        texts << from_cp1252(item);
    auto* group = new radio_group(from_cp1252(caption), texts, parent);
    group->setObjectName(QLatin1String(name));
    for (int i = 0; i < group->item_count(); ++i)
        group->item(i)->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
    set_font(group, font);
    place(group, p);
    return group;
}

void tab_reihenfolge(std::initializer_list<QWidget*> reihenfolge)
{
    QWidget* vorher = nullptr;
    // The first widget only becomes the previous one; each later widget is linked after it.
    const auto weiter = [&vorher](QWidget* naechstes) {
        if (vorher)
            QWidget::setTabOrder(vorher, naechstes);
        vorher = naechstes;
    };
    for (QWidget* widget : reihenfolge) {
        // qobject_cast gives null for any other widget, which is then chained as itself.
        if (const auto* group = qobject_cast<radio_group*>(widget))
            for (int i = 0; i < group->item_count(); ++i)
                weiter(group->item(i));
        else
            weiter(widget);
    }
}
