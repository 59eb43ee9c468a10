/*
 * Serves a list's rows to a Qt view from one of two stores, picked at construction: a page of
 * ready-made cells, or whole lines that are split only when a cell is asked for. rowCount(),
 * cell() and rowText() choose the store by the same flag, and data() builds its texts on cell().
 * setPage() writes only the page, setLines() and appendLines() only the lines, each announcing
 * changes through the begin/end or dataChanged calls a view relies on. Grey flags and row height
 * are kept apart from the rows and survive a change of rows.
 */
#include "runtime/list_rows_model.h"

#include <QGuiApplication>
#include <QPalette>

#include <QSize>

#include <algorithm>

namespace vocalert::runtime {

ListRowsModel::ListRowsModel(bool paged, std::vector<ListColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), paged_(paged), columns_(std::move(columns)) {}

int ListRowsModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent has none.
    if (parent.isValid()) {
        return 0;
    }
    return static_cast<int>(paged_ ? page_.size() : static_cast<std::size_t>(lines_.size()));
}

int ListRowsModel::columnCount(const QModelIndex& parent) const {
    // At least one column, so that a list described without columns still has a cell to show each
    // line in.
    return parent.isValid() ? 0 : std::max(1, static_cast<int>(columns_.size()));
}

// The row is not checked here: callers must pass one below rowCount(), as data() does after its
// own test. A column past the row's last cell gives an empty string.
QString ListRowsModel::cell(int row, int column) const {
    if (paged_) {
        const QStringList& cells = page_[static_cast<std::size_t>(row)];
        return column < cells.size() ? cells.at(column) : QString();
    }
    const QString& line = lines_.at(row);
    if (columns_.size() <= 1) {
        return line;
    }
    // Sections count from 0: of "a\tb\tc", column 1 is "b" and column 5 is empty.
    return line.section(QLatin1Char('\t'), column, column);
}

QString ListRowsModel::rowText(int row) const {
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    return paged_ ? page_[static_cast<std::size_t>(row)].join(QLatin1Char('\t')) : lines_.at(row);
}

QVariant ListRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return cell(index.row(), index.column());
    case Qt::AccessibleTextRole: {
        // A screen reader reads a row cell by cell: each cell with its column's heading
        // ("Date: 10/31/96"), so that a row says what its values are; without the blanks
        // that align a number.
        const auto column = static_cast<std::size_t>(index.column());
        const QString value = cell(index.row(), index.column()).trimmed();
        if (column < columns_.size() && !columns_[column].heading.isEmpty()) {
            return QStringLiteral("%1: %2").arg(columns_[column].heading, value);
        }
        return value;
    }
    case Qt::TextAlignmentRole: {
        const auto column = static_cast<std::size_t>(index.column());
        const Qt::Alignment horizontal =
            column < columns_.size() ? columns_[column].alignment : Qt::AlignLeft;
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    case Qt::ForegroundRole:
        if (isGreyed(index.row())) {
            return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        }
        return {};
    case Qt::SizeHintRole:
        // Every row is as high as visibleRows() counts with.
        return rowHeight_ > 0 ? QVariant(QSize(0, rowHeight_)) : QVariant();
    default:
        return {};
    }
}

// Flags belong to row positions, not to contents: they do not move along when rows are inserted or
// removed.
void ListRowsModel::setGreyed(std::vector<bool> greyed) {
    if (greyed == greyed_) {
        return; // a page whose rows keep their colour repaints nothing more
    }
    greyed_ = std::move(greyed);
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::ForegroundRole});
    }
}

// The flags may be fewer than the rows; a row beyond them is not grey. With {false, true}, row 1
// is grey and row 2 is not.
bool ListRowsModel::isGreyed(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < greyed_.size() &&
           greyed_[static_cast<std::size_t>(row)];
}

QVariant ListRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        static_cast<std::size_t>(section) >= columns_.size()) {
        return {};
    }
    const ListColumn& column = columns_[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) {
        return column.heading;
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags ListRowsModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ListRowsModel::setPage(std::vector<QStringList> rows) {
    // A new page changes the rows in place: a reset would make the view lay out again,
    // ask the header for its size, drop the highlight and repaint all of it.
    const auto kept = std::min(page_.size(), rows.size());
    if (rows.size() < page_.size()) {
        // The last row is inclusive: going from 5 rows to 3 removes rows 3 to 4.
        beginRemoveRows(QModelIndex(), int(rows.size()), int(page_.size()) - 1);
        page_.resize(rows.size());
        endRemoveRows();
    }
    int first = -1;
    int last = -1;
    for (std::size_t r = 0; r < kept; ++r) {
        // Changed rows are announced as one span: if only rows 1 and 4 differ, rows 1 to 4 are
        // reported.
        if (page_[r] != rows[r]) {
            page_[r] = std::move(rows[r]);
            first = first < 0 ? int(r) : first;
            last = int(r);
        }
    }
    if (first >= 0) {
        emit dataChanged(index(first, 0), index(last, columnCount() - 1), {Qt::DisplayRole});
    }
    if (rows.size() > page_.size()) {
        beginInsertRows(QModelIndex(), int(page_.size()), int(rows.size()) - 1);
        // The start is read once, before push_back makes the page longer. Rows from there on were
        // not compared above, so none has been moved from yet.
        for (std::size_t r = page_.size(); r < rows.size(); ++r) {
            page_.push_back(std::move(rows[r]));
        }
        endInsertRows();
    }
}

void ListRowsModel::setLines(QStringList lines) {
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

void ListRowsModel::appendLines(const QStringList& lines) {
    // With nothing to add, the range below would end before it starts, which beginInsertRows does
    // not allow.
    if (lines.isEmpty()) {
        return;
    }
    const int first = static_cast<int>(lines_.size());
    // Adding 3 lines to 10 announces rows 10 to 12.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(lines.size()) - 1);
    lines_.append(lines);
    endInsertRows();
}

// A height of 0 or less gives no size hint, which leaves the height to the view.
void ListRowsModel::setRowHeight(int height) {
    if (height == rowHeight_) {
        return;
    }
    rowHeight_ = height;
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::SizeHintRole});
    }
}

} // namespace vocalert::runtime
