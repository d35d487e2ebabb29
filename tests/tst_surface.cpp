// The drawing surface: the recording backend's exact operations, fonts by face and cell
// height, the window surface's pixels (dots, opaque text cells, rectangles, the caret, a
// drawing that survives a repaint), and pages written to a real PDF and measured at one
// pixel per 0.1 mm.

#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <QVBoxLayout>
#include <QtTest>

#include "ui/error_box.h"
#include "surface/canvas_widget.h"
#include "surface/painter_surface.h"
#include "tests/pdf_printer.h"
#include "surface/printer_port.h"
#include "surface/qt_font.h"
#include "surface/qt_printer.h"
#include "tests/recording_printer.h"
#include "surface/recording_surface.h"
#include "tests/cups_support.h"
#include "tests/test_support.h"

namespace {

// Turns a surface colour into a QColor with full alpha, so that colours passed to the surface can
// be compared with pixels read from a picture.
QColor qt(rgb c) { return QColor(c.r, c.g, c.b); }

// Compares only the opaque RGB value, so a pixel's alpha never decides the answer; this keeps
// pictures in different image formats comparable.
bool is(const QImage& image, int x, int y, QColor colour) { return image.pixelColor(x, y).rgb() == colour.rgb(); }

// How many pixels of `image` inside `area` have exactly `colour`.
int count(const QImage& image, const QRect& area, QColor colour)
{
    // Both bounds are inclusive because QRect's bottom() and right() are the last row and column.
    // For example, QRect(40, 50, 13, 2) visits 26 pixels.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += is(image, x, y, colour) ? 1 : 0;
    return n;
}

// The bounding box of the pixels of one colour in a window picture.
QRect box_of(const QImage& image, QColor colour)
{
    // A null QRect united with a pixel gives that pixel, so the box grows from the first match. If
    // nothing matches, it stays null, which the tests read as "nothing of that colour was drawn".
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (is(image, x, y, colour))
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// A shown window with a window surface in it; `shown()` is what its paint event paints.
struct shown_canvas {
    // The canvas is made as a child of `window`, which is declared first and so exists already;
    // the window then owns and deletes the canvas. The exposure result is kept in `exposed`, not
    // verified here, because QVERIFY can only return from a test function, so each test checks it
    // itself.
    shown_canvas(QSize size, QRect place) : canvas(new canvas_widget(&window))
    {
        window.resize(size);
        canvas->setGeometry(place);
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
    }
    // grab() renders the widget through its paint event. Converting to RGB32 gives the same format
    // as canvas.picture() and drawing(), so whole images can be compared with QCOMPARE.
    QImage shown() const { return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    QWidget window;
    canvas_widget* canvas;
    bool exposed = false;
};

// A window whose key handler draws, as the typing window does: the drawing happens outside
// any paint event.
class typing_board : public QWidget {
public:
    // The canvas takes the object name the program's windows give their drawing surface. Strong
    // focus lets QTest::keyClick reach keyPressEvent.
    typing_board()
    {
        setObjectName(QStringLiteral("board"));
        canvas = new canvas_widget(this);
        canvas->setObjectName(QStringLiteral("flaeche"));
        canvas->setGeometry(0, 0, 300, 120);
        resize(300, 120);
        setFocusPolicy(Qt::StrongFocus);
    }
    // Number of keys drawn so far; each key moves the next text cell and the caret 13 pixels to
    // the right.
    canvas_widget* canvas;
    int column = 0;

protected:
    // Every key sets the whole surface state again before drawing. It then draws the key's text at
    // x = 13 * column + 20 and puts a 13x2 caret at y 56 under the next position. After the third
    // key (column 2) the text starts at x 46 and the caret moves to x 59.
    void keyPressEvent(QKeyEvent* event) override
    {
        surface& s = canvas->Canvas();
        s.SetMapMode(map_mode::MM_TEXT);
        s.SetTextAlign(TA_LEFT);
        s.set_font_name("courier new");
        s.set_font_height(26);
        s.set_font_bold(true);
        s.set_brush_colour(colour::white);
        s.set_font_colour(colour::green);
        s.TextOut(13 * column + 20, 30, event->text().toLatin1().toStdString());
        ++column;
        s.CreateCaret(13, 2);
        s.SetCaretPos(13 * column + 20, 56);
        s.ShowCaret();
    }
};

}  // namespace

// The slots fall into groups: recording backends, font resolution, pixels of the window surface,
// PDF pages measured at 0.1 mm per pixel, and finding a printer.
class tst_surface : public QObject {
    Q_OBJECT

private slots:
    // Checks that every surface call, state setters included, becomes exactly one text entry in
    // call order.
    void recording_operations();
    void recording_printer_keeps_documents();

    // Checks that the program's Windows face names resolve to Liberation families, whatever their
    // letter case and weight.
    void fonts_resolve_to_liberation_data();
    void fonts_resolve_to_liberation();
    void font_cell_height_data();
    void font_cell_height();

    // Tests in this group draw on a canvas_widget and read its picture, often without showing it,
    // so picture() must render what a paint event would show.
    void text_advances_whole_pixels_data();
    void text_advances_whole_pixels();
    void window_starts_in_window_colour();
    void drawing_before_any_size_is_harmless();
    void zero_length_line_is_a_round_dot_data();
    void zero_length_line_is_a_round_dot();
    void line_has_pen_width();
    void rectangle_outline_inside_data();
    void rectangle_outline_inside();
    void text_cell_is_filled_with_brush();
    void text_top_left_is_cell_corner();
    void text_cell_starts_at_the_point();
    void caret_above_drawing_and_not_left_behind();
    void caret_hidden_until_shown();
    void caret_inverts_dark_pixels();
    void drawing_survives_repaint_and_resize();
    void image_holds_only_what_was_drawn_data();
    void image_holds_only_what_was_drawn();
    void fill_of_a_clear_area_repaints_nothing_data();
    void fill_of_a_clear_area_repaints_nothing();
    void keys_draw_outside_paint_event();
    void recorder_gets_every_window_operation();
    void beep_reaches_the_recorder();

    // Tests in this group print through pdf_printer and measure the rasterised sheet; a 5.0 margin
    // puts the printable origin 50 pixels in from the corner.
    void pdf_page_size_and_origin();
    void pdf_y_grows_upwards_data();
    void pdf_y_grows_upwards();
    void pdf_text_cell_and_font_height();
    void pdf_dot_of_zero_length_line();
    void pdf_defaults_at_start();
    void pdf_state_persists_between_documents();
    void page_mirror_records_exact_operations();
    void drawing_outside_document_is_ignored();

    // Failure of the system printer and how the printing module is looked up from the program's
    // place.
    void no_default_printer_reports_error();
    void printing_module_beside_the_program();
};

// Colours are recorded as r,g,b, bold as 1, and alignment as its number. A zero-length line stays
// a MoveTo/LineTo pair with equal points, so later steps see what the program asked for, not a
// dot.
void tst_surface::recording_operations()
{
    recording_surface s;
    s.SetMapMode(map_mode::MM_LOMETRIC);
    s.SetTextAlign(TA_LEFT);
    s.set_font_name("courier new");
    s.set_font_height(40);
    s.set_font_colour(colour::green);
    s.set_font_bold(true);
    s.set_pen_width(4);
    s.set_pen_colour(colour::red);
    s.set_brush_colour(colour::white);
    // The text holds a Latin-1 byte; the expected list gives the same character in UTF-8, so the
    // recording turns the 8-bit text into a QString character by character.
    s.TextOut(200, -140, "Lokomotiven f\xFC" "r:");
    s.MoveTo(238, -1240);
    s.LineTo(238, -1240);
    s.Rectangle(10, 10, 400, 450);
    s.CreateCaret(13, 2);
    s.SetCaretPos(235, 442);
    s.ShowCaret();
    s.Beep();
    s.SetMapMode(map_mode::MM_TEXT);
    // The final SetMapMode is recorded like any other call, so a mode change after drawing is not
    // lost at the end of the list.
    QCOMPARE(to_list(s.operations),
             QStringList({"SetMapMode(MM_LOMETRIC)", "SetTextAlign(0)", "font_name(courier new)",
                          "font_height(40)", "font_colour(0,128,0)", "font_bold(1)", "pen_width(4)",
                          "pen_colour(255,0,0)", "brush_colour(255,255,255)",
                          QString::fromUtf8("TextOut(200,-140,Lokomotiven f\u00fcr:)"), "MoveTo(238,-1240)",
                          "LineTo(238,-1240)", "Rectangle(10,10,400,450)", "CreateCaret(13,2)",
                          "SetCaretPos(235,442)", "ShowCaret()", "Beep()", "SetMapMode(MM_TEXT)"}));
}

void tst_surface::recording_printer_keeps_documents()
{
    // Inside the inner block, Printer() reaches this recording printer through scoped_printer.
    // Once the block ends, the counts below can be read without another document starting.
    recording_printer printer;
    {
        scoped_printer printer_in_use(printer);
        QVERIFY(Printer().BeginDoc().ok());
        Printer().Canvas().TextOut(1, -2, "a");
        QVERIFY(Printer().EndDoc().ok());
        // With fail_begin set, BeginDoc fails with no_default_printer. The checks below show that
        // this failed start adds no document and records nothing.
        printer.fail_begin = true;
        QCOMPARE(Printer().BeginDoc(), io_result{io_code::no_default_printer});
    }
    QCOMPARE(printer.documents, 1);
    // Only the first document's three entries: BeginDoc and EndDoc are recorded around the
    // drawing, and the failed start left nothing.
    QCOMPARE(to_list(printer.page.operations), QStringList({"BeginDoc()", "TextOut(1,-2,a)", "EndDoc()"}));
}

void tst_surface::fonts_resolve_to_liberation_data()
{
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<QString>("family");
    // Both spellings of the same face give the same family, so the lookup does not depend on
    // letter case.
    QTest::newRow("courier new") << QByteArray("courier new") << "Liberation Mono";
    QTest::newRow("Courier New") << QByteArray("Courier New") << "Liberation Mono";
    QTest::newRow("Arial") << QByteArray("Arial") << "Liberation Sans";
    QTest::newRow("MS Sans Serif") << QByteArray("MS Sans Serif") << "Liberation Sans";
}

void tst_surface::fonts_resolve_to_liberation()
{
    QFETCH(QByteArray, face);
    QFETCH(QString, family);
    // Each face is tried in both weights, and the resolved font must report the asked-for boldness
    // as well as the family.
    for (bool bold : {false, true}) {
        const QFont font = cell_font(face.toStdString(), 24, bold);
        const QFontInfo info(font);
        QCOMPARE(info.family(), family);
        QCOMPARE(info.bold(), bold);
    }
}

void tst_surface::font_cell_height_data()
{
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<double>("cell");
    QTest::addColumn<int>("pixel_size");
    // Liberation Mono's cell is 1.133 and Liberation Sans' 1.117 times the pixel size.
    QTest::newRow("courier 24 (model lines)") << QByteArray("courier new") << 24.0 << 21;
    QTest::newRow("courier 26 (typed keys)") << QByteArray("courier new") << 26.0 << 23;
    QTest::newRow("Arial 19 (buttons)") << QByteArray("Arial") << 19.0 << 17;
    // 40 tenths of a millimetre at 1200 dpi is 40 * 1200 / 254 = 189.0 device pixels; divided by
    // 1.133 that is 166.8, rounded to 167. The 8 mm row gives 378.0 / 1.133 = 333.6, rounded to
    // 334.
    QTest::newRow("courier 4 mm at 1200 dpi") << QByteArray("courier new") << 40 * 1200 / 254.0 << 167;
    QTest::newRow("courier 8 mm at 1200 dpi") << QByteArray("courier new") << 80 * 1200 / 254.0 << 334;
}

void tst_surface::font_cell_height()
{
    QFETCH(QByteArray, face);
    QFETCH(double, cell);
    QFETCH(int, pixel_size);
    // The cell height is given as a double, so print resolutions whose cells are not whole pixels
    // are handled the same way as screen cells.
    const QFont font = cell_font(face.toStdString(), cell, false);
    QCOMPARE(font.pixelSize(), pixel_size);
    const QFontMetricsF metrics(font);
    // Within half a pixel of size, scaled by the cell ratio.
    QVERIFY2(std::abs(metrics.ascent() + metrics.descent() - cell) <= 0.6,
             qPrintable(QString::number(metrics.ascent() + metrics.descent())));
}

void tst_surface::text_advances_whole_pixels_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("advance");
    // The windows' layouts count on these: model lines step 13 pixels, typed keys 14.
    QTest::newRow("courier 24 bold (model lines)") << 24 << true << 13;
    QTest::newRow("courier 26 bold (typed keys)") << 26 << true << 14;
    QTest::newRow("courier 24 regular") << 24 << false << 13;
}

void tst_surface::text_advances_whole_pixels()
{
    QFETCH(int, height);
    QFETCH(bool, bold);
    QFETCH(int, advance);
    canvas_widget canvas;
    canvas.resize(400, 60);
    surface& s = canvas.Canvas();
    s.set_font_name("courier new");
    s.set_font_height(height);
    s.set_font_bold(bold);
    s.set_brush_colour(colour::blue);
    s.set_font_colour(colour::white);
    // Twenty cells multiply any fractional advance: 20 * 13 = 260 only if each cell is exactly 13
    // pixels wide. A 13.2-pixel advance would already show as 264.
    const std::string twenty(20, 'x');
    s.TextOut(10, 10, twenty);
    // The glyphs are white on a blue brush, so the blue box is the text cell itself. Its left edge
    // must be exactly the TextOut x.
    const QRect cell = box_of(canvas.picture(), qt(colour::blue));
    QCOMPARE(cell.left(), 10);
    QCOMPARE(cell.width(), 20 * advance);
}

void tst_surface::window_starts_in_window_colour()
{
    QWidget window;
    window.resize(200, 100);
    canvas_widget canvas(&window);
    canvas.setGeometry(10, 10, 50, 40);
    // The canvas is never shown, yet picture() must have its size and the parent window's Window
    // colour in every pixel before anything is drawn.
    const QImage shown = canvas.picture();
    QCOMPARE(shown.size(), QSize(50, 40));
    const QColor background = window.palette().color(QPalette::Window);
    QCOMPARE(count(shown, shown.rect(), background), 50 * 40);
}

void tst_surface::drawing_before_any_size_is_harmless()
{
    // Any Qt warning fails the test, so drawing into a zero-sized surface must not produce a
    // painter or image warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QWidget window;
    canvas_widget canvas(&window);
    canvas.setGeometry(0, 0, 0, 0);
    surface& s = canvas.Canvas();
    s.Rectangle(0, 0, 10, 10);
    s.TextOut(0, 0, "x");
    s.MoveTo(1, 1);
    s.LineTo(5, 5);
    // After the resize, all 400 pixels must be window colour: drawing made at zero size is
    // dropped, not kept for later.
    canvas.setGeometry(0, 0, 20, 20);
    const QImage shown = canvas.picture();
    QCOMPARE(count(shown, shown.rect(), window.palette().color(QPalette::Window)), 20 * 20);
}

void tst_surface::zero_length_line_is_a_round_dot_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("pen 1") << 1;
    QTest::newRow("pen 4") << 4;
    QTest::newRow("pen 7") << 7;
    QTest::newRow("pen 15") << 15;
}

// A zero-length line must still leave a dot about the pen's width wide and high, covering the
// point. For 7 pixels and more it must be round: its box's corners stay empty and its area is
// within a quarter of pi * w^2 / 4, e.g. 176.7 for pen 15, so 133 to 220 pixels pass.
void tst_surface::zero_length_line_is_a_round_dot()
{
    QFETCH(int, width);
    canvas_widget canvas;
    canvas.resize(60, 60);
    surface& s = canvas.Canvas();
    s.SetMapMode(map_mode::MM_TEXT);
    s.set_pen_colour(colour::red);
    s.set_pen_width(width);
    s.MoveTo(30, 30);
    s.LineTo(30, 30);
    const QImage shown = canvas.picture();
    const QRect dot = box_of(shown, qt(colour::red));
    QVERIFY(!dot.isNull());
    QVERIFY2(std::abs(dot.width() - width) <= 1 && std::abs(dot.height() - width) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(dot.width()).arg(dot.height())));
    QVERIFY(dot.contains(30, 30));
    if (width >= 7) {
        // Round, not square: the corners of its box stay empty.
        QVERIFY(!is(shown, dot.left(), dot.top(), qt(colour::red)));
        QVERIFY(!is(shown, dot.right(), dot.bottom(), qt(colour::red)));
        const int area = count(shown, dot, qt(colour::red));
        const double circle = 3.14159 * width * width / 4;
        QVERIFY2(std::abs(area - circle) < 0.25 * circle, qPrintable(QString::number(area)));
    }
}

// A 5-pixel pen from x 20 to 80 gives a band 5 high. Its round ends reach 2 pixels past each end
// point, so 18 to 82.
void tst_surface::line_has_pen_width()
{
    canvas_widget canvas;
    canvas.resize(100, 60);
    surface& s = canvas.Canvas();
    s.set_pen_colour(colour::blue);
    s.set_pen_width(5);
    s.MoveTo(20, 30);
    s.LineTo(80, 30);
    const QRect line = box_of(canvas.picture(), qt(colour::blue));
    QCOMPARE(line.height(), 5);
    // Round ends reach half the width beyond both end points.
    QVERIFY(std::abs(line.left() - 18) <= 1);
    QVERIFY(std::abs(line.right() - 82) <= 1);
}

void tst_surface::rectangle_outline_inside_data()
{
    QTest::addColumn<int>("pen");
    QTest::addColumn<QRect>("given");
    QTest::newRow("pen 1") << 1 << QRect(QPoint(10, 10), QPoint(40, 30));
    QTest::newRow("pen 3") << 3 << QRect(QPoint(5, 8), QPoint(50, 45));
    // Given as QRect(QPoint, QPoint), left() is 30 and right() 12, so Rectangle receives x1 > x2
    // and y1 > y2; the test expects the same area as for ordered corners.
    QTest::newRow("corners swapped") << 2 << QRect(QPoint(30, 40), QPoint(12, 14));
}

void tst_surface::rectangle_outline_inside()
{
    QFETCH(int, pen);
    QFETCH(QRect, given);
    canvas_widget canvas;
    canvas.resize(70, 70);
    surface& s = canvas.Canvas();
    s.set_pen_width(pen);
    s.set_pen_colour(colour::blue);
    s.set_brush_colour(colour::green);
    s.Rectangle(given.left(), given.top(), given.right(), given.bottom());
    const QImage shown = canvas.picture();
    const int left = std::min(given.left(), given.right()), right = std::max(given.left(), given.right());
    const int top = std::min(given.top(), given.bottom()), bottom = std::max(given.top(), given.bottom());
    // The rectangle covers x1 .. x2 - 1 and y1 .. y2 - 1, as Windows' Rectangle does.
    const QRect covered(QPoint(left, top), QPoint(right - 1, bottom - 1));
    QCOMPARE(box_of(shown, qt(colour::blue)), covered);
    QCOMPARE(box_of(shown, qt(colour::green)), covered.adjusted(pen, pen, -pen, -pen));
    // Counting, not just the box, shows that no outline pixel falls inside the fill.
    QCOMPARE(count(shown, covered.adjusted(pen, pen, -pen, -pen), qt(colour::green)),
             (covered.width() - 2 * pen) * (covered.height() - 2 * pen));
}

void tst_surface::text_cell_is_filled_with_brush()
{
    canvas_widget canvas;
    canvas.resize(200, 80);
    surface& s = canvas.Canvas();
    s.set_brush_colour(colour::blue);
    s.set_font_colour(colour::white);
    s.set_font_name("courier new");
    s.set_font_height(26);
    s.set_font_bold(true);
    s.TextOut(20, 10, "klein!");
    const QImage shown = canvas.picture();
    const QFont font = cell_font("courier new", 26, true);
    const QFontMetricsF metrics(font);
    const double advance = metrics.horizontalAdvance(QStringLiteral("klein!"));
    // The cell, from its top-left corner, is advance wide and a cell high; the pixels that
    // are not glyph are the brush colour, and nothing outside it is touched.
    const QRect cell(20, 10, qRound(advance), 26);
    const QRect blue = box_of(shown, qt(colour::blue));
    // A tolerance of 0 means the cell's top-left must be exactly the TextOut point; only the size
    // may be off by a pixel.
    QVERIFY2(std::abs(blue.left() - cell.left()) <= 0 && std::abs(blue.top() - cell.top()) <= 0,
             qPrintable(QStringLiteral("%1,%2").arg(blue.left()).arg(blue.top())));
    QVERIFY(std::abs(blue.width() - cell.width()) <= 1);
    QVERIFY(std::abs(blue.height() - cell.height()) <= 1);
    QVERIFY(is(shown, 20, 10, qt(colour::blue)));
    QVERIFY(is(shown, cell.right() - 1, cell.bottom() - 1, qt(colour::blue)));
    // Text drawn in white: some pixels of the cell are white.
    QVERIFY(count(shown, cell, Qt::white) > 20);
    // An eraser of blanks, white on white, clears what a hint left there.
    s.set_brush_colour(colour::white);
    // The font is monospaced, so six blanks advance as far as the six characters of "klein!" and
    // the white brush covers the earlier cell exactly.
    s.TextOut(20, 10, "      ");
    const QImage erased = canvas.picture();
    // Every pixel of the cell must be white after erasing, which shows that blank text draws its
    // brush over the whole cell.
    QCOMPARE(count(erased, cell, Qt::white), cell.width() * cell.height());
}

void tst_surface::text_top_left_is_cell_corner()
{
    canvas_widget canvas;
    canvas.resize(200, 100);
    surface& s = canvas.Canvas();
    s.set_brush_colour(colour::white);
    s.set_font_colour(colour::black);
    s.set_font_name("courier new");
    s.set_font_height(40);
    s.TextOut(30, 20, "H");
    const QImage shown = canvas.picture();
    const QRect glyph = box_of(shown, Qt::black).isNull() ? QRect() : box_of(shown, Qt::black);
    QFont font = cell_font("courier new", 40, false);
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.tightBoundingRect(QStringLiteral("H"));
    // The glyph sits on the base line at the cell's top plus the ascent: the top of an H is
    // its cap height above the base line.
    const double base = 20 + metrics.ascent();
    QVERIFY2(!glyph.isNull(), "nothing drawn");
    QVERIFY2(std::abs(glyph.bottom() + 1 - base) <= 1.5, qPrintable(QString::number(glyph.bottom())));
    QVERIFY2(std::abs(glyph.top() - (base + ink.top())) <= 1.5, qPrintable(QString::number(glyph.top())));
    // The glyph's ink must stay within its own advance to the right of the point, so text does not
    // spill into the next cell.
    QVERIFY(glyph.left() >= 30 && glyph.right() < 30 + metrics.horizontalAdvance(QStringLiteral("H")));
}

// TA_LEFT, the only alignment the program draws with: the cell's top-left corner is the point.
void tst_surface::text_cell_starts_at_the_point()
{
    canvas_widget canvas;
    canvas.resize(240, 120);
    surface& s = canvas.Canvas();
    s.SetTextAlign(TA_LEFT);
    // Brush and font share one colour, so the whole cell shows as one red box whatever the glyphs
    // look like.
    s.set_brush_colour(colour::red);
    s.set_font_colour(colour::red);
    s.set_font_height(24);
    s.TextOut(120, 60, "abcd");
    const QRect red = box_of(canvas.picture(), qt(colour::red));
    QVERIFY(std::abs(red.left() - 120) <= 1);
    QVERIFY(std::abs(red.top() - 60) <= 1);
}

void tst_surface::caret_above_drawing_and_not_left_behind()
{
    // The window must be shown for this test, because the caret is checked in what the paint event
    // paints and not only in picture().
    shown_canvas on_screen(QSize(200, 100), QRect(0, 0, 200, 100));
    QVERIFY(on_screen.exposed);
    canvas_widget& canvas = *on_screen.canvas;
    surface& s = canvas.Canvas();
    s.set_pen_colour(colour::white);
    s.set_brush_colour(colour::white);
    s.Rectangle(0, 0, 200, 100);
    s.CreateCaret(13, 2);
    s.SetCaretPos(40, 50);
    s.ShowCaret();
    const QRect first(40, 50, 13, 2);
    QImage shown = on_screen.shown();
    // The caret inverts the white drawing, so it appears as a black 13x2 box exactly at the caret
    // position.
    QCOMPARE(box_of(shown, Qt::black), first);
    // The caret is not part of the drawing.
    QCOMPARE(count(canvas.drawing(), first, Qt::white), 13 * 2);

    s.SetCaretPos(53, 80);
    shown = on_screen.shown();
    QCOMPARE(box_of(shown, Qt::black), QRect(53, 80, 13, 2));
    // After the caret moves, its old place shows the drawing again: all 26 pixels are white.
    QCOMPARE(count(shown, first, Qt::white), 13 * 2);
    // picture() includes the caret as the screen shows it, so tests that read picture() see the
    // same pixels as a user.
    QCOMPARE(canvas.picture().convertToFormat(QImage::Format_RGB32), shown);
}

void tst_surface::caret_hidden_until_shown()
{
    canvas_widget canvas;
    canvas.resize(100, 100);
    surface& s = canvas.Canvas();
    s.set_pen_colour(colour::white);
    s.Rectangle(0, 0, 100, 100);
    s.CreateCaret(13, 2);
    s.SetCaretPos(10, 10);
    // A created and positioned caret draws nothing until ShowCaret.
    QVERIFY(box_of(canvas.picture(), Qt::black).isNull());
    s.ShowCaret();
    QCOMPARE(box_of(canvas.picture(), Qt::black), QRect(10, 10, 13, 2));
    // A new caret replaces the old and starts hidden again.
    s.CreateCaret(13, 2);
    // Creating a caret again hides the shown one: no black pixel remains.
    QVERIFY(box_of(canvas.picture(), Qt::black).isNull());
}

void tst_surface::caret_inverts_dark_pixels()
{
    canvas_widget canvas;
    canvas.resize(100, 100);
    surface& s = canvas.Canvas();
    s.set_pen_colour(colour::black);
    s.set_brush_colour(colour::black);
    s.Rectangle(0, 0, 100, 100);
    s.CreateCaret(13, 2);
    s.SetCaretPos(20, 30);
    s.ShowCaret();
    // On black the caret appears white, so it inverts what lies under it rather than drawing a
    // fixed colour.
    QCOMPARE(box_of(canvas.picture(), Qt::white), QRect(20, 30, 13, 2));
}

void tst_surface::drawing_survives_repaint_and_resize()
{
    // The canvas starts at half the window's size so that growing it later has room inside the
    // window.
    shown_canvas on_screen(QSize(240, 140), QRect(0, 0, 120, 70));
    QVERIFY(on_screen.exposed);
    QWidget& window = on_screen.window;
    canvas_widget& canvas = *on_screen.canvas;
    surface& s = canvas.Canvas();
    s.set_pen_colour(colour::red);
    s.set_brush_colour(colour::green);
    s.Rectangle(10, 10, 60, 50);

    // Another window covers it and goes away: the paint event shows the drawing again.
    QWidget cover(&window);
    cover.setAutoFillBackground(true);
    cover.setGeometry(0, 0, 240, 140);
    cover.show();
    cover.hide();
    // The paint event must redraw the kept drawing; without a kept image, the region the cover hid
    // would come back in window colour.
    canvas.repaint();
    QImage shown = on_screen.shown();
    // Rectangle(10, 10, 60, 50) covers up to x 59 and y 49, so its red outline's box ends there.
    QCOMPARE(box_of(shown, qt(colour::red)), QRect(QPoint(10, 10), QPoint(59, 49)));

    // Grown, it keeps the drawing where it was and shows its window colour around it.
    canvas.setGeometry(0, 0, 200, 120);
    shown = on_screen.shown();
    QCOMPARE(shown.size(), QSize(200, 120));
    QCOMPARE(box_of(shown, qt(colour::red)), QRect(QPoint(10, 10), QPoint(59, 49)));
    // A point in the newly added area shows window colour, not stale pixels.
    QVERIFY(is(shown, 150, 100, window.palette().color(QPalette::Window)));
}

// A surface as large as the screen behind a window's controls keeps an image only of the part
// its drawing reached, from the top-left corner on in steps of 64 pixels; the rest shows the
// window colour.
void tst_surface::image_holds_only_what_was_drawn_data()
{
    QTest::addColumn<QRect>("rectangle");
    QTest::addColumn<QRect>("held");
    QTest::newRow("nothing drawn") << QRect() << QRect();
    // The drawing reaches x 745 and y 730. Rounded up to the next multiple of 64 that is 768 both
    // ways, so the held image is 768x768 from the corner.
    QTest::newRow("the typing window's input area") << QRect(QPoint(170, 410), QPoint(745, 730))
                                                    << QRect(0, 0, 768, 768);
    QTest::newRow("a corner") << QRect(QPoint(0, 0), QPoint(10, 10)) << QRect(0, 0, 64, 64);
    // The width is capped at the widget's 1920 instead of rounding 2501 up to 2560; the height
    // rounds 31 up to 64.
    QTest::newRow("beyond the widget") << QRect(QPoint(1500, 20), QPoint(2500, 30)) << QRect(0, 0, 1920, 64);
    // A drawing operation makes the corner at least.
    QTest::newRow("wholly outside") << QRect(QPoint(2000, 2000), QPoint(2100, 2100)) << QRect(0, 0, 64, 64);
}

void tst_surface::image_holds_only_what_was_drawn()
{
    QFETCH(QRect, rectangle);
    QFETCH(QRect, held);
    shown_canvas on_screen(QSize(1920, 1080), QRect(0, 0, 1920, 1080));
    QVERIFY(on_screen.exposed);
    canvas_widget& canvas = *on_screen.canvas;
    surface& s = canvas.Canvas();
    s.set_pen_colour(colour::red);
    s.set_brush_colour(colour::green);
    if (!rectangle.isNull())
        s.Rectangle(rectangle.left(), rectangle.top(), rectangle.right() + 1, rectangle.bottom() + 1);
    QCOMPARE(canvas.drawn_area(), held);

    // Shown, and in the tests' picture, as if the image covered the whole widget.
    const QImage shown = on_screen.shown();
    // Outside the held area both images must show window colour, so comparing them checks that the
    // parts not kept are filled in the same way.
    QCOMPARE(shown, canvas.drawing());
    const QRect on_widget = rectangle.intersected(canvas.rect());
    QCOMPARE(box_of(shown, qt(colour::red)), on_widget);
    const QColor background = on_screen.window.palette().color(QPalette::Window);
    // The far corner lies outside every held area in the data, so it must show window colour.
    QVERIFY(is(shown, 1900, 1060, background));
    if (!on_widget.isEmpty())
        QVERIFY(is(shown, on_widget.left() - 1 >= 0 ? on_widget.left() - 1 : on_widget.right() + 1, on_widget.top(),
                   background));

    // Cleared, it holds nothing again.
    canvas.leeren();
    QCOMPARE(canvas.drawn_area(), QRect());
    QCOMPARE(box_of(on_screen.shown(), qt(colour::red)), QRect());
}

// Filling again an area that shows the fill's colour already changes no pixel and repaints
// nothing (the typing window clears its model box at every key); anything drawn over it, a
// new size or clearing the surface makes the next fill draw again.
void tst_surface::fill_of_a_clear_area_repaints_nothing_data()
{
    QTest::addColumn<QString>("between");
    QTest::addColumn<bool>("repainted");
    QTest::newRow("nothing between") << "" << false;
    QTest::newRow("a smaller fill inside") << "small fill" << false;
    QTest::newRow("text over the area") << "text" << true;
    QTest::newRow("a line over the area") << "line" << true;
    QTest::newRow("another colour inside") << "other colour" << true;
    QTest::newRow("text elsewhere") << "text elsewhere" << false;
    QTest::newRow("surface cleared") << "leeren" << true;
    QTest::newRow("widget grown") << "grown" << true;
}

void tst_surface::fill_of_a_clear_area_repaints_nothing()
{
    QFETCH(QString, between);
    QFETCH(bool, repainted);
    // Wider than the widget at first, as the model box's background is wider than its box.
    shown_canvas on_screen(QSize(300, 200), QRect(0, 0, 100, 100));
    QVERIFY(on_screen.exposed);
    canvas_widget& canvas = *on_screen.canvas;
    surface& s = canvas.Canvas();
    // Draws the same white box each time; the second call is the one whose repaints are counted.
    const auto white_box = [&] {
        s.set_pen_width(1);
        s.set_pen_colour(colour::white);
        s.set_brush_colour(colour::white);
        s.Rectangle(10, 10, 150, 150);
    };
    white_box();
    // Counts paint events sent to the canvas and returns false so that they are still delivered
    // and painted.
    struct paint_counter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    if (between == "small fill") {
        s.Rectangle(20, 20, 40, 40);
    } else if (between == "text") {
        s.set_font_colour(colour::black);
        s.TextOut(20, 20, "x");
    } else if (between == "line") {
        s.set_pen_colour(colour::black);
        s.MoveTo(0, 50);
        s.LineTo(99, 50);
    } else if (between == "other colour") {
        s.set_pen_colour(colour::red);
        s.set_brush_colour(colour::red);
        s.Rectangle(20, 20, 40, 40);
    } else if (between == "text elsewhere") {
        s.set_font_colour(colour::black);
        // y 160 is below the 100-pixel widget, so this text touches none of the box's visible
        // pixels and the next fill stays skippable.
        s.TextOut(0, 160, "x");
    } else if (between == "leeren") {
        canvas.leeren();
    } else if (between == "grown") {
        // After growing, the box covers pixels that were never filled, so the next fill must draw
        // again.
        canvas.resize(200, 200);
    }
    // Delivers the repaints caused by the step in between before the counter is installed, so only
    // the second fill's repaints are counted.
    QCoreApplication::processEvents();
    canvas.installEventFilter(&counter);
    white_box();
    QCoreApplication::processEvents();
    canvas.removeEventFilter(&counter);
    QCOMPARE(counter.paints > 0, repainted);
    // Whatever was skipped, the box shows white all over, as far as the widget reaches.
    const QImage shown = on_screen.shown();
    // The box is clipped to the widget: 90x90 = 8100 pixels at 100x100, or 140x140 = 19600 after
    // growing to 200x200.
    const QRect box = QRect(QPoint(10, 10), QPoint(149, 149)).intersected(canvas.rect());
    QCOMPARE(count(shown, box, Qt::white), box.width() * box.height());
}

void tst_surface::keys_draw_outside_paint_event()
{
    typing_board board;
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    board.setFocus();
    // Each click sends its text to keyPressEvent, which draws at once, outside any paint event.
    QTest::keyClick(&board, Qt::Key_A);
    QTest::keyClick(&board, Qt::Key_B);
    QTest::keyClick(&board, Qt::Key_C);
    const QImage shown = board.canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect green = box_of(shown, qt(colour::green));
    QVERIFY(!green.isNull());
    // Three keys start at x 20, 33 and 46. The last is in a 26-pixel bold font whose advance is
    // 14, so the ink ends before 20 + 3 * 13 + 14 = 73.
    QVERIFY(green.left() >= 20 && green.right() < 20 + 3 * 13 + 14);
    QVERIFY(green.top() >= 30 && green.bottom() < 30 + 26);
    // The caret stands under the fourth position, inverting the window colour there.
    const QColor background = board.canvas->palette().color(QPalette::Window);
    // The inverse of each channel gives the colour the caret turns the window background into.
    const QColor inverted(255 - background.red(), 255 - background.green(), 255 - background.blue());
    // The caret now stands under the fourth position at x 59, so all 26 of its pixels are
    // inverted. The 13x2 area under the third position at x 46 has none left over.
    QCOMPARE(count(shown, QRect(13 * 3 + 20, 56, 13, 2), inverted), 26);
    QCOMPARE(count(shown, QRect(13 * 2 + 20, 56, 13, 2), inverted), 0);
}

void tst_surface::recorder_gets_every_window_operation()
{
    canvas_widget canvas;
    canvas.resize(50, 50);
    recording_surface recorder;
    canvas.set_recorder(&recorder);
    surface& s = canvas.Canvas();
    s.SetMapMode(map_mode::MM_TEXT);
    s.set_font_height(24);
    s.TextOut(20, 13, "Ein Hut ");
    s.MoveTo(1, 2);
    s.LineTo(3, 4);
    s.CreateCaret(13, 2);
    s.SetCaretPos(235, 442);
    s.ShowCaret();
    // Once the recorder is removed, later operations such as the Rectangle are drawn but not
    // recorded.
    canvas.set_recorder(nullptr);
    s.Rectangle(0, 0, 5, 5);
    // Only calls actually made are recorded: setting the font height records that one setter, not
    // a full font state.
    QCOMPARE(to_list(recorder.operations),
             QStringList({"SetMapMode(MM_TEXT)", "font_height(24)", "TextOut(20,13,Ein Hut )", "MoveTo(1,2)",
                          "LineTo(3,4)", "CreateCaret(13,2)", "SetCaretPos(235,442)", "ShowCaret()"}));
}

void tst_surface::beep_reaches_the_recorder()
{
    canvas_widget canvas;
    recording_surface recorder;
    canvas.set_recorder(&recorder);
    canvas.Canvas().Beep();
    canvas.Canvas().Beep();
    // Every Beep is recorded, even on a canvas that was never sized or shown.
    QCOMPARE(to_list(recorder.operations), QStringList({"Beep()", "Beep()"}));
}

namespace {

// Prints one document to a PDF through the page printer and rasterises it at 0.1 mm per
// pixel; the image's (0, 0) is the sheet's corner, the printable area starts at the margin.
struct printed_page {
    // Null unless both BeginDoc and EndDoc succeeded, so tests check isNull() first.
    QImage image;
    pdf_facts facts;
};

// The printer is installed for the whole call, so the draw function reaches it through Printer().
// The file is read back only after EndDoc has finished writing it.
template <typename Draw>
printed_page print_to_pdf(pdf_printer& printer, const QString& file, Draw draw)
{
    printer.set_file_name(file);
    scoped_printer printer_in_use(printer);
    printed_page page;
    if (Printer().BeginDoc().ok()) {
        draw(Printer().Canvas());
        if (Printer().EndDoc().ok()) {
            page.image = rasterise(file);
            page.facts = pdf_info(file);
        }
    }
    return page;
}

}  // namespace

void tst_surface::pdf_page_size_and_origin()
{
    QTemporaryDir dir;
    // 5.0 sets the margin, so the printable area's origin is 50 pixels in from the sheet's corner.
    pdf_printer printer(dir.filePath("a.pdf"), 5.0);
    const printed_page page = print_to_pdf(printer, dir.filePath("a.pdf"), [](surface& s) {
        s.SetMapMode(map_mode::MM_LOMETRIC);
        s.set_pen_width(4);
        s.set_brush_colour(colour::white);
        // In MM_LOMETRIC one unit is 0.1 mm and y grows upwards, so (200, -200)-(1200, -700) lands
        // at pixels 250..1250 and 250..750 after the 50-pixel margin.
        s.Rectangle(200, -200, 1200, -700);
    });
    QVERIFY(!page.image.isNull());
    QCOMPARE(page.facts.pages, 1);
    QVERIFY(std::abs(page.facts.page_mm.width() - 210) < 0.5);
    QVERIFY(std::abs(page.facts.page_mm.height() - 297) < 0.5);
    // An A4 sheet of 210 x 297 mm at 0.1 mm per pixel is 2100 x 2970 pixels.
    QVERIFY(std::abs(page.image.width() - 2100) <= 1 && std::abs(page.image.height() - 2970) <= 1);
    // 5 mm margin: the printable area's origin is pixel (50, 50).
    const QRect box = dark_box(page.image);
    QVERIFY2(std::abs(box.left() - 250) <= 3 && std::abs(box.top() - 250) <= 3 && std::abs(box.right() + 1 - 1250) <= 3 &&
                 std::abs(box.bottom() + 1 - 750) <= 3,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(box.left()).arg(box.top()).arg(box.width()).arg(box.height())));
    // 0.4 mm frame, white inside.
    QVERIFY(dark_box(page.image, QRect(260, 260, 980, 480)).isNull());
    // A 2-pixel-high strip across the left side at y 500 cuts the frame once, so its dark width is
    // the 4-unit pen.
    QVERIFY(std::abs(dark_box(page.image, QRect(200, 500, 200, 2)).width() - 4) <= 1);
}

void tst_surface::pdf_y_grows_upwards_data()
{
    QTest::addColumn<int>("y");
    QTest::newRow("1 cm below the top") << -100;
    QTest::newRow("11 cm below the top") << -1100;
    QTest::newRow("27 cm below the top") << -2700;
}

void tst_surface::pdf_y_grows_upwards()
{
    QFETCH(int, y);
    QTemporaryDir dir;
    pdf_printer printer(dir.filePath("y.pdf"), 5.0);
    const printed_page page = print_to_pdf(printer, dir.filePath("y.pdf"), [y](surface& s) {
        s.SetMapMode(map_mode::MM_LOMETRIC);
        s.set_pen_width(10);
        s.MoveTo(200, y);
        s.LineTo(1800, y);
    });
    QVERIFY(!page.image.isNull());
    const QRect line = dark_box(page.image);
    // The line's centre in pixels is 50 - y: for y -1100 that is 1150.
    QVERIFY2(std::abs(line.center().y() - (50 - y)) <= 3, qPrintable(QString::number(line.center().y())));
    QVERIFY(std::abs(line.height() - 10) <= 2);
    // A 10-unit pen's round ends reach 5 units past each end, so the line spans 245 to 1855
    // pixels.
    QVERIFY(std::abs(line.left() - (50 + 200 - 5)) <= 3 && std::abs(line.right() + 1 - (50 + 1800 + 5)) <= 3);
}

void tst_surface::pdf_text_cell_and_font_height()
{
    QTemporaryDir dir;
    pdf_printer printer(dir.filePath("t.pdf"), 5.0);
    const printed_page page = print_to_pdf(printer, dir.filePath("t.pdf"), [](surface& s) {
        s.SetMapMode(map_mode::MM_LOMETRIC);
        s.SetTextAlign(TA_LEFT);
        s.set_font_name("courier new");
        s.set_font_height(100);
        s.set_brush_colour(colour::black);
        s.set_font_colour(colour::white);
        s.TextOut(200, -1000, "HHHH");
        s.set_brush_colour(colour::white);
        s.set_font_colour(colour::black);
        s.set_font_height(40);
        s.TextOut(1200, -80, "Name: .........................");
    });
    QVERIFY(!page.image.isNull());
    // The black cell: from (200, -1000) four Liberation Mono advances (0.6 em) wide, 10 mm
    // high.
    const QRect cell = dark_box(page.image, QRect(0, 1000, 2100, 500));
    // The font's pixel size for a 100-unit cell is the cell divided by Liberation Mono's cell
    // ratio; four 0.6 em advances then make about 211.9 pixels.
    const double em = 100 / 1.1328;
    QVERIFY2(std::abs(cell.left() - 250) <= 3 && std::abs(cell.top() - 1050) <= 3,
             qPrintable(QStringLiteral("%1,%2").arg(cell.left()).arg(cell.top())));
    QVERIFY2(std::abs(cell.height() - 100) <= 3, qPrintable(QString::number(cell.height())));
    QVERIFY2(std::abs(cell.width() - 4 * 0.6 * em) <= 3, qPrintable(QString::number(cell.width())));
    // White letters inside it.
    QVERIFY(grey(page.image, cell.left() + 2, cell.top() + 2) < 64);
    int white = 0;
    for (int x = cell.left(); x <= cell.right(); ++x)
        white += grey(page.image, x, cell.top() + 50) > 192 ? 1 : 0;
    QVERIFY(white > 20);
    // The header line at (1200, -80), 4 mm cells: its ink starts at the cell's left and lies
    // within the cell's 40 units.
    const QRect header = dark_box(page.image, QRect(0, 0, 2100, 400));
    QVERIFY2(std::abs(header.left() - (50 + 1200)) <= 8, qPrintable(QString::number(header.left())));
    QVERIFY(header.top() >= 50 + 80 - 1 && header.bottom() <= 50 + 80 + 40 + 1);
    // 31 advances of a 40-unit cell are 31 * 0.6 * 40 / 1.1328, about 657 pixels, so the ink ends
    // near 1907.
    QVERIFY2(std::abs(header.right() + 1 - (50 + 1200 + 31 * 0.6 * 40 / 1.1328)) <= 12,
             qPrintable(QString::number(header.right())));
}

void tst_surface::pdf_dot_of_zero_length_line()
{
    QTemporaryDir dir;
    pdf_printer printer(dir.filePath("d.pdf"), 5.0);
    const printed_page page = print_to_pdf(printer, dir.filePath("d.pdf"), [](surface& s) {
        s.SetMapMode(map_mode::MM_LOMETRIC);
        s.set_pen_width(40);
        s.MoveTo(500, -500);
        s.LineTo(500, -500);
        s.set_pen_width(7);
        s.MoveTo(1000, -500);
        s.LineTo(1000, -500);
    });
    QVERIFY(!page.image.isNull());
    // The 40-unit dot is centred at 50 + 500 = 550 both ways and is about 40 pixels across.
    const QRect big = dark_box(page.image, QRect(400, 400, 300, 300));
    QVERIFY2(std::abs(big.width() - 40) <= 2 && std::abs(big.height() - 40) <= 2,
             qPrintable(QStringLiteral("%1x%2").arg(big.width()).arg(big.height())));
    QVERIFY(std::abs(big.center().x() - 550) <= 2 && std::abs(big.center().y() - 550) <= 2);
    // Round: the box's corners are paper.
    QVERIFY(grey(page.image, big.left() + 2, big.top() + 2) > 192);
    const QRect small = dark_box(page.image, QRect(900, 400, 300, 300));
    // The 7-unit dot at x 1000 is centred at pixel 1050.
    QVERIFY(std::abs(small.width() - 7) <= 2 && std::abs(small.center().x() - 1050) <= 2);
}

void tst_surface::pdf_defaults_at_start()
{
    QTemporaryDir dir;
    pdf_printer printer(dir.filePath("s.pdf"), 5.0);
    // Nothing but the map mode is set, so the pen, brush and font that show are those a new
    // printer starts with.
    const printed_page page = print_to_pdf(printer, dir.filePath("s.pdf"), [](surface& s) {
        s.SetMapMode(map_mode::MM_LOMETRIC);
        s.Rectangle(200, -200, 600, -400);
        s.TextOut(200, -600, "Text");
    });
    QVERIFY(!page.image.isNull());
    // Black pen 1 unit (0.1 mm) wide, white brush inside.
    const QRect frame = dark_box(page.image, QRect(0, 0, 2100, 500));
    // The frame runs from 200 to 600 units, so pixels 250 to 650, 400 wide.
    QVERIFY(std::abs(frame.left() - 250) <= 2 && std::abs(frame.width() - 400) <= 3);
    QVERIFY(dark_box(page.image, QRect(255, 255, 390, 190)).isNull());
    // The strip crosses the left side of the frame; its dark width of about 1 shows a 1-unit pen.
    QVERIFY(std::abs(dark_box(page.image, QRect(200, 300, 200, 2)).width() - 1) <= 1);
    // Black courier new, 4 mm cells.
    const QRect text = dark_box(page.image, QRect(0, 600, 2100, 200));
    QVERIFY(!text.isNull());
    QVERIFY(text.top() >= 650 - 1 && text.bottom() <= 690 + 1);
    // Four characters of a 40-unit cell end about 4 * 0.6 * 40 / 1.1328, roughly 85 pixels, past x
    // 250.
    QVERIFY2(std::abs(text.right() + 1 - (250 + 4 * 0.6 * 40 / 1.1328)) <= 8, qPrintable(QString::number(text.right())));
}

void tst_surface::pdf_state_persists_between_documents()
{
    QTemporaryDir dir;
    pdf_printer printer(dir.filePath("1.pdf"), 5.0);
    // The first document sets a 20-unit pen and an 80-unit font, and the same printer object
    // prints both documents.
    const printed_page first = print_to_pdf(printer, dir.filePath("1.pdf"), [](surface& s) {
        s.SetMapMode(map_mode::MM_LOMETRIC);
        s.set_pen_width(20);
        s.set_font_height(80);
        s.MoveTo(200, -200);
        s.LineTo(1000, -200);
    });
    // The next document sets its map mode again but neither pen nor font.
    const printed_page second = print_to_pdf(printer, dir.filePath("2.pdf"), [](surface& s) {
        s.SetMapMode(map_mode::MM_LOMETRIC);
        s.MoveTo(200, -200);
        s.LineTo(1000, -200);
        s.TextOut(200, -500, "HH");
    });
    QVERIFY(!first.image.isNull() && !second.image.isNull());
    // The second document's line matches the first's exactly, so the pen width set in the first
    // document still holds.
    QCOMPARE(dark_box(second.image, QRect(0, 0, 2100, 400)), dark_box(first.image, QRect(0, 0, 2100, 400)));
    QVERIFY(std::abs(dark_box(second.image, QRect(0, 0, 2100, 400)).height() - 20) <= 2);
    const QRect text = dark_box(second.image, QRect(0, 500, 2100, 300));
    // An 8 mm cell: an H is most of it high.
    QVERIFY2(text.height() > 45 && text.bottom() <= 550 + 80, qPrintable(QString::number(text.height())));
}

void tst_surface::page_mirror_records_exact_operations()
{
    QTemporaryDir dir;
    // Without a margin argument; only the recorded operations and the file's existence are checked
    // here.
    pdf_printer printer(dir.filePath("m.pdf"));
    recording_surface recorder;
    printer.set_mirror(&recorder);
    QVERIFY(printer.BeginDoc().ok());
    surface& s = printer.Canvas();
    s.SetMapMode(map_mode::MM_LOMETRIC);
    s.set_pen_width(3);
    s.MoveTo(200, -1240);
    s.LineTo(238, -1240);
    s.Rectangle(1, -2, 3, -4);
    QVERIFY(printer.EndDoc().ok());
    // The mirror gets the drawing operations only: unlike the recording printer, it records no
    // BeginDoc or EndDoc entries.
    QCOMPARE(to_list(recorder.operations), QStringList({"SetMapMode(MM_LOMETRIC)", "pen_width(3)", "MoveTo(200,-1240)",
                                                        "LineTo(238,-1240)", "Rectangle(1,-2,3,-4)"}));
    QVERIFY(QFileInfo(dir.filePath("m.pdf")).size() > 0);
}

void tst_surface::drawing_outside_document_is_ignored()
{
    QTemporaryDir dir;
    pdf_printer printer(dir.filePath("o.pdf"));
    // Without a document there is no page; drawing must neither crash nor write a file.
    printer.Canvas().SetMapMode(map_mode::MM_LOMETRIC);
    printer.Canvas().TextOut(0, 0, "x");
    printer.Canvas().LineTo(10, -10);
    // EndDoc without a document still reports success and writes no file.
    QVERIFY(printer.EndDoc().ok());
    QVERIFY(!QFileInfo::exists(dir.filePath("o.pdf")));
}

void tst_surface::no_default_printer_reports_error()
{
    // main() points CUPS at a socket nobody serves, so no queue of this machine can answer.
    error_box_recorder boxes;
    // main() points CUPS_SERVER at a socket with no server, so BeginDoc fails with
    // no_default_printer instead of reaching a real printer.
    const io_result begun = system_printer().BeginDoc();
    QCOMPARE(begun, io_result{io_code::no_default_printer});
    // The error box recorder captures the message instead of showing it, so the test can compare
    // the one text the error produces.
    show_error(nullptr, begun);
    QCOMPARE(boxes.texts, QStringList{QString::fromUtf8("Zur Zeit ist kein Standarddrucker gew\u00e4hlt.")});
    // Drawing after the failed start goes nowhere, and ending it is harmless.
    system_printer().Canvas().TextOut(0, 0, "x");
    QVERIFY(system_printer().EndDoc().ok());
}

// The default printer's code is a module beside the program, found from the program's own
// place only: a program elsewhere, or in the working folder's way, finds none.
void tst_surface::printing_module_beside_the_program()
{
    const std::filesystem::path here = QCoreApplication::applicationFilePath().toStdString();
    // The module is looked up from the program's own file path, passed in explicitly.
    printer_port* beside = druckmodul_laden(here);
    QVERIFY(beside);
    // A second lookup returns the same pointer, so the module is loaded once and kept.
    QCOMPARE(druckmodul_laden(here), beside);  // one printer however often it is asked
    // From the build folder, lib/.../libzorbel05-drucker.so is a relative path that works.
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    // The working folder becomes the build folder, from which the relative module path named above
    // would resolve.
    QVERIFY(QDir::setCurrent(QString::fromStdString(here.parent_path().parent_path().string())));
    // A program path in an empty temporary folder must find no module even though the working
    // folder could reach one.
    printer_port* from_elsewhere = druckmodul_laden(std::filesystem::path(elsewhere.path().toStdString()) / "zorbel05");
    // The old working folder is restored before the check, so a failing QVERIFY cannot leave the
    // following tests in a changed folder.
    QDir::setCurrent(before);
    QVERIFY(!from_elsewhere);
}

int main(int argc, char** argv)
{
    // Before Qt or CUPS look at it: no scheduler answers here, no queue is named by default.
    const QByteArray nowhere = QDir::temp().filePath(QStringLiteral("zorbel-no-cups-%1.sock"))
                                   .arg(QCoreApplication::applicationPid())
                                   .toLocal8Bit();
    // These variables must be set before QApplication exists, since Qt's print support and CUPS
    // read them. Removing PRINTER and LPDEST leaves no queue named by default.
    qputenv("CUPS_SERVER", nowhere);
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    QApplication app(argc, argv);
    tst_surface test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_surface.moc"
