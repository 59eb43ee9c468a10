#pragma once
// The page engine's view of the list window: its paged list ?BROWSE:1 with its own scroll
// bar, the Change and Delete buttons, the window's event queue and the wait cursor.

#include "runtime/wait_cursor.h"
#include "scheduler/page_list.h"
#include "store/reminder_backend.h"

#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

namespace vocalert::runtime {
class ListControl;
class Window;
} // namespace vocalert::runtime

namespace vocalert::scheduler {

// After the text of a reminder that recurs (it has a recurrence rule): a sign a screen
// reader reads as words.
inline const QString RecurringSign = QStringLiteral("  (recurs)");

class BrowsePageList : public PageListControl {
public:
    // The rows are those of `store` (its recurrence rules give the recurring sign).
    BrowsePageList(runtime::Window& window, store::ReminderBackend& store);

    int visibleRows() const override;
    void showPage(const ListPage& page) override;
    int selectedRow() const override;
    void selectRow(int row) override;

    bool hasScrollBar() const override;
    void setScrollBar(bool shown) override;
    int thumbPosition() const override;
    void setThumbPosition(int position) override;

    void postToList(runtime::EventKind kind) override;
    void postCloseWindow() override;

    void enableChangeAndDelete(bool enabled) override;
    void setBusyCursor(bool busy) override;

    runtime::ListControl& list() const;

    // What a row of the list shows of an entry, one value per column: the reminder text and
    // the wave file as text, the date, time and repeats as numbers for their pictures.
    static QVariantList rowOf(const PageEntry& entry);

private:
    runtime::Window& window_;
    store::ReminderBackend& store_;
    int busy_ = 0;
    std::optional<runtime::WaitCursor> waitCursor_;
};

} // namespace vocalert::scheduler
