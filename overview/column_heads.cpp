#include "overview/column_heads.h"

#include <QEvent>

spaltenkoepfe::spaltenkoepfe(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // As a table view sets up heads of its own.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize spaltenkoepfe::sectionSizeFromContents(int spalte) const
{
    if (spalte < 0 || spalte >= count())
        return QHeaderView::sectionSizeFromContents(spalte);
    // The sort arrow's room is part of every head's size.
    if (gemessen_.size() != static_cast<std::size_t>(count()) || pfeil_ != isSortIndicatorShown()) {
        gemessen_.assign(static_cast<std::size_t>(count()), QSize());
        pfeil_ = isSortIndicatorShown();
    }
    QSize& groesse = gemessen_[static_cast<std::size_t>(spalte)];
    if (!groesse.isValid())
        groesse = QHeaderView::sectionSizeFromContents(spalte);
    return groesse;
}

void spaltenkoepfe::setModel(QAbstractItemModel* model)
{
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QHeaderView::setModel(model);
    vergessen();
    if (model) {
        connect(model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation richtung) {
            if (richtung == orientation())
                vergessen();
        });
        connect(model, &QAbstractItemModel::columnsInserted, this, &spaltenkoepfe::vergessen);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &spaltenkoepfe::vergessen);
        connect(model, &QAbstractItemModel::columnsMoved, this, &spaltenkoepfe::vergessen);
        connect(model, &QAbstractItemModel::modelReset, this, &spaltenkoepfe::vergessen);
    }
}

bool spaltenkoepfe::event(QEvent* event)
{
    vergessen_bei(event);
    return QHeaderView::event(event);
}

// A new font reaches the heads' viewport before the heads themselves, and Qt measures the
// heads again right there: the sizes are forgotten at whichever comes first.
bool spaltenkoepfe::viewportEvent(QEvent* event)
{
    vergessen_bei(event);
    return QHeaderView::viewportEvent(event);
}

void spaltenkoepfe::vergessen_bei(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LocaleChange: vergessen(); break;
    default: break;
    }
}

void spaltenkoepfe::vergessen() { gemessen_.clear(); }
