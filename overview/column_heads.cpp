#include "overview/column_heads.h"

#include <QEvent>

spaltenkoepfe::spaltenkoepfe(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // As a table view sets up heads of its own.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize spaltenkoepfe::sizeHint() const
{
    if (!hoehe_gemessen_.isValid())
        hoehe_gemessen_ = QHeaderView::sizeHint();
    return hoehe_gemessen_;
}

int spaltenkoepfe::breite(int spalte) const
{
    if (spalte < 0 || spalte >= count())
        return 0;
    if (breiten_.size() != static_cast<std::size_t>(count()))
        breiten_.assign(static_cast<std::size_t>(count()), -1);
    int& b = breiten_[static_cast<std::size_t>(spalte)];
    if (b < 0)
        b = sectionSizeHint(spalte);
    return b;
}

void spaltenkoepfe::setModel(QAbstractItemModel* model)
{
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QHeaderView::setModel(model);
    vergessen();
    if (model) {
        connect(model, &QAbstractItemModel::headerDataChanged, this, &spaltenkoepfe::vergessen);
        connect(model, &QAbstractItemModel::columnsInserted, this, &spaltenkoepfe::vergessen);
        connect(model, &QAbstractItemModel::columnsRemoved, this, &spaltenkoepfe::vergessen);
        connect(model, &QAbstractItemModel::modelReset, this, &spaltenkoepfe::vergessen);
    }
}

bool spaltenkoepfe::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LocaleChange:
        vergessen();
        break;
    default: break;
    }
    return QHeaderView::event(event);
}

void spaltenkoepfe::vergessen()
{
    hoehe_gemessen_ = QSize();
    breiten_.clear();
}
