#pragma once
// The class table's column heads. After any column changes its width Qt measures every head
// again, to find how tall the row of heads must be, and the table sets fifteen widths each
// time it is filled or sorted. A head's size comes from its text, the font, the style and
// the sort arrow's room, not from the widths, so each head is measured once and again only
// when one of those changes.

#include <QHeaderView>
#include <vector>

class spaltenkoepfe : public QHeaderView {
public:
    explicit spaltenkoepfe(QWidget* parent);

    void setModel(QAbstractItemModel* model) override;

protected:
    [[nodiscard]] QSize sectionSizeFromContents(int spalte) const override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void vergessen();
    void vergessen_bei(const QEvent* event);

    mutable std::vector<QSize> gemessen_;  // per head; invalid: not measured yet
    mutable bool pfeil_ = false;           // whether the sizes were taken with the sort arrow
};
