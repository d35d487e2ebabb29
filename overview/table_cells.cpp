#include "overview/table_cells.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <climits>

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

const zellen_maler::gesetzt& zellen_maler::setzen(const QString& text, const QFont& schrift) const
{
    schluessel s{text, schrift};
    if (const auto it = gesetzte_.find(s); it != gesetzte_.end())
        return it->second;
    if (gesetzte_.size() >= hoechstens_gesetzt)
        gesetzte_.clear();

    // Laid out without a width to wrap at: the line is as wide as the text. Where a cell's
    // room is narrower, Qt paints it.
    gesetzt g;
    g.layout = std::make_unique<QTextLayout>(text, schrift);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setAlignment(Qt::AlignLeft);
    g.layout->setTextOption(option);
    g.layout->setCacheEnabled(true);
    g.layout->beginLayout();
    QTextLine zeile = g.layout->createLine();
    if (zeile.isValid()) {
        zeile.setNumColumns(INT_MAX);
        zeile.setPosition(QPointF(0, 0));
        g.breite64 = qRound64(zeile.naturalTextWidth() * 64);
        g.einzeilig = !g.layout->createLine().isValid() && !text.front().isSpace() && !text.back().isSpace();
    }
    g.layout->endLayout();
    g.hoehe = g.layout->boundingRect().size().toSize().height();
    return gesetzte_.emplace(std::move(s), std::move(g)).first->second;
}

int zellen_maler::textbreite(const QString& text, const QFont& schrift) const
{
    return text.isEmpty() ? 0 : int((setzen(text, schrift).breite64 + 63) / 64);
}

void zellen_maler::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const Qt::Alignment waagrecht =
        QStyle::visualAlignment(o.direction, o.displayAlignment) & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    if (!schlicht(o) || (waagrecht != Qt::AlignLeft && waagrecht != Qt::AlignRight)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QStyle* stil = o.widget ? o.widget->style() : QApplication::style();
    const int rand = stil->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, o.widget) + 1;
    const QRect raum = o.rect.adjusted(rand, 0, -rand, 0);
    const gesetzt* g = nullptr;
    if (!o.text.isEmpty()) {
        g = &setzen(o.text, o.font);
        if (!g->einzeilig || g->breite64 > qint64{raum.width()} * 64) {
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
        const QRect platz =
            QStyle::alignedRect(Qt::LayoutDirectionAuto, o.displayAlignment, QSize(raum.width(), g->hoehe), raum);
        // Right-aligned text starts where Qt's aligning of a line puts it, to the 64th of a
        // pixel: the room's width less the text's.
        const qint64 einzug64 = waagrecht == Qt::AlignRight ? qint64{raum.width()} * 64 - g->breite64 : 0;
        g->layout->draw(painter, QPointF(raum.x() + double(einzug64) / 64, platz.top()));
    }
    painter->restore();
}
