#include "overview/table_cells.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace {

// Far more than the cells of a class, few enough to be nothing in memory.
constexpr std::size_t hoechstens_gesetzt = 4096;

// A cell Qt paints differently from plain text on its background: selected, with the focus
// or the mouse, being edited, with an icon or a check box, or written right to left.
bool schlicht(const QStyleOptionViewItem& o)
{
    const auto besonders =
        QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Editing;
    const auto beiwerk = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator;
    return !(o.state & besonders) && !(o.features & beiwerk) && o.direction == Qt::LeftToRight;
}

}  // namespace

zellen_maler::~zellen_maler() = default;

const zellen_maler::gesetzt& zellen_maler::setzen(const QString& text, const QFont& schrift, int breite,
                                                  Qt::Alignment ausrichtung, Qt::LayoutDirection richtung) const
{
    schluessel s{text, schrift, breite, int(ausrichtung)};
    if (const auto it = gesetzte_.find(s); it != gesetzte_.end())
        return it->second;
    if (gesetzte_.size() >= hoechstens_gesetzt)
        gesetzte_.clear();

    // As an item view lays out a cell's text: wrapped at the room's width, aligned within it.
    gesetzt g;
    g.layout = std::make_unique<QTextLayout>(text, schrift);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(richtung);
    option.setAlignment(QStyle::visualAlignment(richtung, ausrichtung));
    g.layout->setTextOption(option);
    g.layout->setCacheEnabled(true);
    g.layout->beginLayout();
    QTextLine zeile = g.layout->createLine();
    if (zeile.isValid()) {
        zeile.setLineWidth(breite);
        zeile.setPosition(QPointF(0, 0));
        g.passt = zeile.naturalTextWidth() <= breite && !g.layout->createLine().isValid();
    }
    g.layout->endLayout();
    g.hoehe = g.layout->boundingRect().size().toSize().height();
    return gesetzte_.emplace(std::move(s), std::move(g)).first->second;
}

void zellen_maler::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    if (!schlicht(o)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QStyle* stil = o.widget ? o.widget->style() : QApplication::style();
    const int rand = stil->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1;
    const QRect raum = o.rect.adjusted(rand, 0, -rand, 0);
    const gesetzt* g = nullptr;
    if (!o.text.isEmpty()) {
        g = &setzen(o.text, o.font, raum.width(), o.displayAlignment, o.direction);
        if (!g->passt) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
    }

    painter->save();
    painter->setClipRect(o.rect);
    if (o.backgroundBrush.style() != Qt::NoBrush) {
        painter->setBrushOrigin(o.rect.topLeft());
        painter->fillRect(o.rect, o.backgroundBrush);
    }
    if (g) {
        QPalette::ColorGroup gruppe = o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (gruppe == QPalette::Normal && !(o.state & QStyle::State_Active))
            gruppe = QPalette::Inactive;
        painter->setPen(o.palette.color(gruppe, QPalette::Text));
        const QRect platz = QStyle::alignedRect(Qt::LayoutDirectionAuto, o.displayAlignment,
                                                QSize(raum.width(), g->hoehe), raum);
        g->layout->draw(painter, QPointF(raum.x(), platz.top()));
    }
    painter->restore();
}
