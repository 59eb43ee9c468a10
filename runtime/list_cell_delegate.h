#pragma once
// Internal to the runtime: paints the cells of a paged list with their text laid out
// once. Qt's own item painting lays out and shapes the text of every cell on every paint;
// a page of the reminder list repaints every cell at each key. Here each text (elided to
// its column's width, in the list's font) is prepared once as a QStaticText and kept, and
// a cell paints its background, highlight and focus as Qt's style does, then that text.

#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace vocalert::runtime {

class ListCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    struct Key {
        QString text;
        int width;
        bool operator==(const Key& other) const {
            return width == other.width && text == other.text;
        }
    };
    friend size_t qHash(const Key& key, size_t seed) {
        return qHashMulti(seed, key.text, key.width);
    }

    const QStaticText& prepared(const QString& text, int width, const QFont& font) const;

    mutable QHash<Key, QStaticText> texts_;
    mutable QFont font_; // the font the kept texts were prepared in
};

} // namespace vocalert::runtime
