#include "worksheet/line_box.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

#include "surface/qt_font.h"
#include "ui/placement.h"

namespace {
// Blank space between the text and the frame.
inline constexpr int rand_px = 4;
}  // namespace

line_box::line_box(QWidget* parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // A word wider than the box breaks anywhere, as the Windows box breaks it.
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    // The strip below the last line belongs to the white box.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    document()->setDocumentMargin(rand_px);
    connect(document(), &QTextDocument::contentsChanged, this, &line_box::keep_pitch);
    // The box scrolls by whole lines, as the Windows box does: an offset of a few pixels,
    // which the editor leaves when it brings the caret's line into view, would show the top
    // of the line below the last one or cut the first.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (pitch_ <= 0)
            return;
        const int ganze_zeilen = static_cast<int>(std::lround(static_cast<double>(value) / pitch_)) * pitch_;
        if (ganze_zeilen != value)
            verticalScrollBar()->setValue(ganze_zeilen);
    });
}

void line_box::set_lines(int cell, int lines)
{
    cell_ = cell;
    lines_ = lines;
    use_scale();
}

// A window scaled down to fit a small screen shows the box with the cell and pitch scaled
// alike, so that it still shows its number of whole lines.
void line_box::use_scale()
{
    scale_ = scale_of(this);
    const int cell =
        scale_ == 1.0 ? cell_ : std::max(smallest_font_pixels, static_cast<int>(std::lround(cell_ * scale_)));
    setFont(cell_font("Arial", cell, false));
    pitch_ = cell;
    keep_pitch();
    fit_viewport();
}

void line_box::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    if (cell_ > 0 && scale_of(this) != scale_)
        use_scale();
    else
        fit_viewport();
}

// A new line keeps the line's format. Qt's editor would, in an empty line with a format of
// its own, take the format away instead of starting a new line.
void line_box::keyPressEvent(QKeyEvent* event)
{
    const bool neue_zeile = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const auto andere = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (neue_zeile && andere == Qt::NoModifier && !isReadOnly()) {
        textCursor().insertBlock();
        ensureCursorVisible();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

// Text inserted as plain text through the cursor: new lines take the line's format, and
// nothing of a rich source comes along.
void line_box::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    // Text from Windows programs ends its lines in CR LF: one line break, not two.
    QString text = source->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    textCursor().insertText(text);
}

bool line_box::pitch_everywhere() const
{
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        if (format.lineHeightType() != QTextBlockFormat::FixedHeight || std::lround(format.lineHeight()) != pitch_)
            return false;
    }
    return true;
}

// Qt would space the lines by the font's cell plus its leading, rounded up; then the lines a
// page takes would not fit into the box. Every block, also one typed or pasted later, gets
// the cell as its fixed line height.
void line_box::keep_pitch()
{
    if (fixing_ || pitch_ <= 0 || pitch_everywhere())
        return;
    fixing_ = true;
    QTextBlockFormat format;
    format.setLineHeight(pitch_, QTextBlockFormat::FixedHeight);
    QTextCursor cursor(document());
    // One undo takes back the edit together with this.
    cursor.joinPreviousEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(format);
    cursor.endEditBlock();
    fixing_ = false;
}

// Where the cell (ascent plus descent) of a line ends, from the top of its pitch. Qt places a
// line taller than the fixed pitch so that its leading reaches into the line above, so the
// cell ends a little above the pitch's end.
double line_box::cell_bottom() const
{
    QTextDocument probe;
    probe.setDefaultFont(font());
    probe.setDocumentMargin(0);
    QTextCursor cursor(&probe);
    QTextBlockFormat format;
    format.setLineHeight(pitch_, QTextBlockFormat::FixedHeight);
    cursor.setBlockFormat(format);
    cursor.insertText(QStringLiteral("x"));
    (void)probe.documentLayout()->documentSize();
    const QTextLine line = probe.begin().layout()->lineAt(0);
    return std::min<double>(pitch_, line.y() + line.ascent() + line.descent());
}

// The visible area ends with the cell of the last line that counts: whatever the next line
// holds, not even the tip of an accent shows.
void line_box::fit_viewport()
{
    if (pitch_ <= 0)
        return;
    const int inner = height() - 2 * frameWidth();
    const int fitting = std::max(0, inner - 2 * rand_px) / pitch_;
    const int lines = std::min(fitting, lines_);
    if (lines <= 0)
        return;
    const int shown = rand_px + (lines - 1) * pitch_ + static_cast<int>(std::ceil(cell_bottom()));
    setViewportMargins(0, 0, 0, std::max(0, inner - shown));
}
