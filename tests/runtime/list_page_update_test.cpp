// A paged list shows a new page by changing its rows in place: no model reset, only the
// rows that changed are repainted, the header stays as it is painted, and the highlight
// is selected again only when it moves.
#include "core/date_time.h"
#include "tests/runtime/control_window_fixture.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace vocalert;
using runtime::ControlKind;
using vocalert::testing::ControlWindow;

namespace {

runtime::WindowDescription listWindow() {
    return {
        .label = QStringLiteral("LIST$WINDOW"),
        .at = {-1, -1, 358, 191},
        .controls = {{.field = 1,
                      .label = QStringLiteral("?BROWSE:1"),
                      .kind = ControlKind::List,
                      .at = {8, 20, 342, 124},
                      .picture = QStringLiteral("125L|M~Reminder~@s30@40L|M~Date~@d1@36L|M~"
                                                "Time~@t3@27L|M~Repeat~@n3@60L|M~WaveFile~@s50@"),
                      .paged = true}}};
}

// Reminders first..first+count-1, as the page engine hands them over.
std::vector<QVariantList> rowsFrom(int first, int count) {
    std::vector<QVariantList> all;
    for (int n = first; n < first + count; ++n) {
        all.push_back({QStringLiteral("Reminder %1").arg(n), core::dayNumber(QDate(1996, 10, 31)),
                       core::timeValue(QTime(17, 30)), n, QStringLiteral("REM%1.WAV").arg(n)});
    }
    return all;
}

// Counts paint events of one widget.
class Paints : public QObject {
public:
    explicit Paints(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// What the view's model and selection said while a page went in.
struct Signals {
    int resets = 0;
    int layouts = 0;
    int removed = 0;
    int inserted = 0;
    int selections = 0;
    std::vector<std::pair<int, int>> changed; // first and last row of each dataChanged
    QObject context;                          // the connections end with this object

    explicit Signals(QTreeView* view) {
        QAbstractItemModel* model = view->model();
        QObject::connect(model, &QAbstractItemModel::modelReset, &context, [this] { ++resets; });
        QObject::connect(model, &QAbstractItemModel::layoutChanged, &context,
                         [this] { ++layouts; });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &context, [this] { ++removed; });
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &context,
                         [this] { ++inserted; });
        QObject::connect(model, &QAbstractItemModel::dataChanged, &context,
                         [this](const QModelIndex& from, const QModelIndex& to) {
                             changed.emplace_back(from.row(), to.row());
                         });
        QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, &context,
                         [this] { ++selections; });
    }
};

} // namespace

TEST(PagedListPageUpdate, ANewPageChangesItsRowsInPlaceAndKeepsTheHighlight) {
    ControlWindow w(listWindow());
    runtime::ListControl* list = w.window().list(1);
    QTreeView* view = w.widgetOf(1)->findChild<QTreeView*>();
    ASSERT_NE(view, nullptr);
    const int page = list->visibleRows();
    ASSERT_GT(page, 4);
    list->setRows(rowsFrom(1, page));
    list->selectRow(3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->uniformRowHeights());

    // One row further down: every row changes in place.
    {
        Signals seen(view);
        Paints header(view->header()->viewport());
        Paints rows(view->viewport());
        list->setRows(rowsFrom(2, page));
        QCoreApplication::processEvents();
        EXPECT_EQ(seen.resets, 0);
        EXPECT_EQ(seen.layouts, 0);
        EXPECT_EQ(seen.removed + seen.inserted, 0);
        EXPECT_EQ(seen.changed, (std::vector<std::pair<int, int>>{{0, page - 1}}));
        EXPECT_EQ(seen.selections, 0) << "the highlight stayed on its row";
        EXPECT_EQ(list->selectedRow(), 3);
        EXPECT_EQ(list->rowText(1), QStringLiteral("Reminder 2\t10/31/96\t5:30PM\t  2\tREM2.WAV"));
        EXPECT_GT(rows.count, 0) << "the new rows were painted";
        EXPECT_EQ(header.count, 0) << "the header was painted again";
    }
    // The same page again changes nothing; a page with one row changed changes that row.
    {
        Signals seen(view);
        list->setRows(rowsFrom(2, page));
        EXPECT_TRUE(seen.changed.empty());
        std::vector<QVariantList> changed = rowsFrom(2, page);
        changed[4][0] = QStringLiteral("Changed by another station");
        list->setRows(changed);
        EXPECT_EQ(seen.changed, (std::vector<std::pair<int, int>>{{4, 4}}));
        EXPECT_EQ(seen.selections, 0);
    }
    // The end of the file: a short page drops the rows beyond it, and the highlight that
    // stood on one of them; a full page brings them back.
    {
        list->selectRow(5);
        Signals seen(view);
        list->setRows(rowsFrom(10, 3));
        EXPECT_EQ(seen.resets, 0);
        EXPECT_EQ(seen.removed, 1);
        EXPECT_EQ(list->rowCount(), 3);
        EXPECT_EQ(list->selectedRow(), 0);
        list->setRows(rowsFrom(10, page));
        EXPECT_EQ(seen.resets, 0);
        EXPECT_EQ(seen.inserted, 1);
        EXPECT_EQ(list->rowCount(), page);
        EXPECT_EQ(list->rowText(page),
                  QStringLiteral("Reminder %1\t10/31/96\t5:30PM\t %2\tREM%1.WAV")
                      .arg(9 + page)
                      .arg(9 + page, 2));
    }
}
