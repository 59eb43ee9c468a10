/*
 * Measures how long a plain Qt tree view takes to repaint one page of ready-made strings, as a
 * floor for the list it imitates. A model copies the headings and alignments of that list, a fresh
 * view copies its font, size and column widths, and each later page is swapped in and clocked
 * until the viewport has painted.
 */
#include "bench/repaint_floor.h"

#include "bench/list_window.h"

#include <QAbstractTableModel>
#include <QHeaderView>

namespace vocalert::bench {

namespace {

class StaticPage : public QAbstractTableModel {
public:
    StaticPage(QAbstractItemModel* like, int rows) : rows_(rows) {
        // Alignments are taken from row 0 and used for every row.
        for (int c = 0; c < like->columnCount(); ++c) {
            headings_ << like->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            alignments_ << like->index(0, c).data(Qt::TextAlignmentRole);
        }
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(headings_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole) {
            // A page shorter than the fixed row count shows blanks: with 15 rows and 12 supplied,
            // rows 12 to 14 are empty.
            const auto r = std::size_t(index.row());
            return r < page_.size() && index.column() < page_[r].size()
                       ? page_[r].at(index.column())
                       : QString();
        }
        if (role == Qt::TextAlignmentRole) {
            return alignments_.value(index.column());
        }
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        return orientation == Qt::Horizontal && role == Qt::DisplayRole ? headings_.value(section)
                                                                        : QVariant();
    }
    void setPage(std::vector<QStringList> page) {
        page_ = std::move(page);
        // The row count stays as constructed, so a data change is enough and no model reset enters
        // the timing.
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1), {Qt::DisplayRole});
    }

private:
    int rows_;
    QStringList headings_;
    QVariantList alignments_;
    std::vector<QStringList> page_;
};

} // namespace

double qtPageRepaintFloorMs(QTreeView* like, const std::vector<std::vector<QStringList>>& pages) {
    if (pages.empty()) {
        return -1;
    }
    // Declared before the view, so it is destroyed after it.
    StaticPage model(like->model(), int(pages.front().size()));
    QTreeView view;
    view.setRootIsDecorated(false);
    view.setUniformRowHeights(true);
    view.setAllColumnsShowFocus(true);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setVerticalScrollBarPolicy(like->verticalScrollBarPolicy());
    view.setHorizontalScrollBarPolicy(like->horizontalScrollBarPolicy());
    view.setFont(like->font());
    view.setModel(&model);
    for (int c = 0; c < model.columnCount(); ++c) {
        view.header()->resizeSection(c, like->header()->sectionSize(c));
    }
    view.setFixedSize(like->size());
    model.setPage(pages.front());
    view.show();
    spinUntil([&] { return view.isVisible(); }, LongWaitMs);
    // Lets pending first-show events run before any clock starts.
    QCoreApplication::processEvents();
    std::vector<double> ms;
    // Page 0 is already on show and is not timed; five pages give at most four timings.
    for (std::size_t i = 1; i < pages.size(); ++i) {
        PaintCount painted(view.viewport(), [] { return true; });
        QElapsedTimer clock;
        clock.start();
        model.setPage(pages[i]);
        // With no paint in 10 seconds the rounds stop, and the median covers those already timed.
        if (!spinUntil([&] { return painted.paints > 0; }, 10000)) {
            break;
        }
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }
    return median(ms);
}

} // namespace vocalert::bench
