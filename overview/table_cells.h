#pragma once
// Paints the cells of the class table as Qt's own item painting does, only faster. Qt lays
// out a cell's text three times on every paint (for its place, for eliding, for drawing);
// with fifteen columns of a whole class that was most of the time between the filled table
// and the shown one. Here each text is laid out once, for measuring its column and for every
// later paint. A plain cell whose text fits on one line, which is every cell at the widths the
// table gives its columns, is drawn from that layout with the same calls Qt would make.
// Anything else (the selected row, the cell with the focus, a column narrowed by hand so that
// its text no longer fits) is left to Qt.

#include <QFont>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <memory>
#include <unordered_map>

class zellen_maler : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~zellen_maler() override;

    // The width a cell's text takes in that font, as the view measures it for a column.
    [[nodiscard]] int textbreite(const QString& text, const QFont& schrift) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct schluessel {
        QString text;
        QFont schrift;
        bool operator==(const schluessel&) const = default;
    };
    struct streuung {
        size_t operator()(const schluessel& s) const noexcept { return qHashMulti(0, s.text, s.schrift); }
    };
    struct gesetzt {
        std::unique_ptr<QTextLayout> layout;  // one line, as wide as its text
        qint64 breite64 = 0;                  // its width in 64ths of a pixel, as Qt counts it
        int hoehe = 0;                        // its height, as the view rounds it
        bool einzeilig = false;               // one line, no white space at either end
    };
    const gesetzt& setzen(const QString& text, const QFont& schrift) const;

    // The layouts already made. Sorting and filling again bring the same texts back; the
    // store is emptied once it has grown well beyond what a class table shows.
    mutable std::unordered_map<schluessel, gesetzt, streuung> gesetzte_;
};
