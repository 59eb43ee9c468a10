#include "runtime/text_columns.h"

#include "runtime/fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

namespace vocalert::runtime {

int listWidthForColumns(const FontDescription& textFont, const FontDescription& windowFont,
                        int columns) {
    const QFontMetrics text(fontFor(textFont, QApplication::font()));
    const QFontMetrics window(fontFor(windowFont, QApplication::font()));
    const QStyle* style = QApplication::style();
    // A row's text: the widest character of a fixed pitch is every character's width.
    int pixels = text.horizontalAdvance(QString(columns, QLatin1Char('W')));
    // The item view's margins either side of the text, and the room the list keeps beside
    // its longest line (runtime/control_list.cpp).
    pixels += 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 8;
    pixels += 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    pixels += style->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Dialogue units: x = du * average character width / 4, rounded up.
    const int unit = std::max(1, window.averageCharWidth());
    return (pixels * 4 + unit - 1) / unit;
}

} // namespace vocalert::runtime
