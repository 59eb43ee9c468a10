#include "runtime/list_cell_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace vocalert::runtime {

namespace {

// Enough for many pages of four columns: texts that come back (dates, times, a page
// paged back to) are found again; beyond it the cache starts afresh.
constexpr qsizetype KeptTexts = 4096;

} // namespace

const QStaticText& ListCellDelegate::prepared(const QString& text, int width,
                                              const QFont& font) const {
    if (font != font_ || texts_.size() >= KeptTexts) {
        texts_.clear();
        font_ = font;
    }
    const Key key{text, width};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        QStaticText laidOut(QFontMetrics(font).elidedText(text, Qt::ElideRight, width));
        laidOut.setTextFormat(Qt::PlainText); // a reminder text is never markup
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), font);
        it = texts_.insert(key, laidOut);
    }
    return it.value();
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QString text = cell.text;
    cell.text.clear();
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Background, highlight and focus frame as the style paints them, without the text.
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    if (text.isEmpty()) {
        return;
    }
    // A cell of the list has no icon and no check box: its text takes the whole cell
    // within the style's text margins (asking the style for the text's rectangle would
    // lay the text out again to measure it).
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = cell.rect.adjusted(margin, 0, -margin, 0);
    if (area.width() <= 0) {
        return;
    }
    const QStaticText& laidOut = prepared(text, area.width(), cell.font);
    const QSizeF size = laidOut.size();
    qreal x = area.left();
    if (cell.displayAlignment & Qt::AlignRight) {
        x = area.right() + 1 - size.width();
    } else if (cell.displayAlignment & Qt::AlignHCenter) {
        x = area.left() + (area.width() - size.width()) / 2;
    }
    const qreal y = area.top() + (area.height() - size.height()) / 2;
    const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (cell.state & QStyle::State_Active) ? QPalette::Normal
                                                                             : QPalette::Inactive;
    const QPalette::ColorRole role =
        cell.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(cell.palette.color(group, role));
    painter->setClipRect(area);
    painter->drawStaticText(QPointF(x, y), laidOut);
    painter->restore();
}

} // namespace vocalert::runtime
