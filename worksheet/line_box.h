#pragma once
// A multi-line text box that shows a fixed number of whole lines, as the worksheet's text
// box must: every line is as high as the font's cell, and the visible area ends right below
// the last line that counts, so not even part of the next one shows.

#include <QTextEdit>

class line_box : public QTextEdit {
public:
    explicit line_box(QWidget* parent = nullptr);

    // The font of `cell` pixels (ascent plus descent, "Arial") and the number of lines to show.
    void set_lines(int cell, int lines);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void use_scale();
    void keep_pitch();
    [[nodiscard]] bool pitch_everywhere() const;
    void fit_viewport();
    [[nodiscard]] double cell_bottom() const;

    int cell_ = 0;  // as designed; `pitch_` is the cell at the window's scale
    double scale_ = 1.0;
    int pitch_ = 0;
    int lines_ = 0;
    bool fixing_ = false;
};
