#pragma once
// The class table's column heads. After any column changes its width Qt measures every head
// again, to find how tall the row of heads must be, and the table sets fifteen widths each
// time it is filled or sorted. The heads' texts, font and style decide their size, not the
// widths, so each head is measured once and again only when one of those changes. The sort
// arrow's room is part of a head's size: show it before the heads are first measured.

#include <QHeaderView>
#include <vector>

class spaltenkoepfe : public QHeaderView {
public:
    explicit spaltenkoepfe(QWidget* parent);

    [[nodiscard]] QSize sizeHint() const override;
    // The width head `spalte` needs for its text and the sort arrow.
    [[nodiscard]] int breite(int spalte) const;

    void setModel(QAbstractItemModel* model) override;

protected:
    bool event(QEvent* event) override;

private:
    void vergessen();

    mutable QSize hoehe_gemessen_;
    mutable std::vector<int> breiten_;  // -1: not measured yet
};
