#pragma once
// Paints the cells of the class table as Qt's own item painting does, only faster. Qt lays
// out a cell's text three times on every paint (for its place, for eliding, for drawing);
// with fifteen columns of a whole class that was most of the time between the filled table
// and the shown one. A plain cell whose text fits on one line, which is every cell at the
// widths the table gives its columns, is drawn here from a layout made once per text and
// kept, with the same calls Qt would make. Anything else (the selected row, the cell with
// the focus, a column narrowed by hand so that its text no longer fits) is left to Qt.

#include <QFont>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <memory>
#include <unordered_map>

class zellen_maler : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~zellen_maler() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct schluessel {
        QString text;
        QFont schrift;
        int breite = 0;
        int ausrichtung = 0;
        bool operator==(const schluessel&) const = default;
    };
    struct streuung {
        size_t operator()(const schluessel& s) const noexcept
        {
            return qHashMulti(0, s.text, s.schrift, s.breite, s.ausrichtung);
        }
    };
    struct gesetzt {
        std::unique_ptr<QTextLayout> layout;
        int hoehe = 0;       // of the laid out text, as the view rounds it
        bool passt = false;  // one line, no wider than its room
    };
    const gesetzt& setzen(const QString& text, const QFont& schrift, int breite, Qt::Alignment ausrichtung,
                          Qt::LayoutDirection richtung) const;

    // The layouts already made. A hand dragging a column's border makes new widths, so the
    // store is emptied once it has grown well beyond what a class table shows.
    mutable std::unordered_map<schluessel, gesetzt, streuung> gesetzte_;
};
