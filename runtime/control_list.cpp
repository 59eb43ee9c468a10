/*
 * Shows rows or lines of text in a tree view and turns keys, clicks, wheel turns and scroll-bar
 * actions into events for the procedure. setRows fills one page, cut to what fits, while setLines
 * and appendLines fill a list of lines. A paged list does not scroll by itself: it raises scroll
 * events and waits for new rows and a new thumb position, whereas other lists scroll inside the
 * view. build makes the view and the model, and the methods that fill or select rows do nothing
 * before it has run. Callers count rows from 1, with 0 for no row, and the model counts from 0.
 * The quiet_ flag keeps changes of highlight made by the code from being raised as the user's.
 */
#include "runtime/control.h"

#include "core/pictures.h"
#include "runtime/list_cell_delegate.h"
#include "runtime/list_rows_model.h"
#include "runtime/trailing_blanks.h"
#include "runtime/window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>

namespace vocalert::runtime {

namespace {

// A tree view used as a flat list whose columns may end in a separator line that runs the
// whole height of the list.
class ListView : public QTreeView {
public:
    ListView(std::vector<ListColumn> columns, QWidget* parent)
        : QTreeView(parent), columns_(std::move(columns)) {}

protected:
    // The base class paints the rows first, so the separators and the focus frame lie on top of
    // them and also cross the empty space below the last row.
    void paintEvent(QPaintEvent* event) override {
        QTreeView::paintEvent(event);
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Mid));
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (!columns_[i].separator) {
                continue;
            }
            const int column = static_cast<int>(i);
            // The section position already takes horizontal scrolling into account. The line is
            // the last pixel inside the column: one that starts at 0 and is 100 wide has its line
            // at x = 99.
            const int x =
                header()->sectionViewportPosition(column) + header()->sectionSize(column) - 1;
            painter.drawLine(x, 0, x, viewport()->height());
        }
        if (hasFocus() && !currentIndex().isValid()) {
            // No highlighted row shows where the focus is (an empty page): the list's own
            // frame does, or the keys go somewhere no one can see.
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = viewport()->rect().adjusted(1, 1, -1, -1);
            focus.state |= QStyle::State_KeyboardFocusChange;
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
    // The frame for an empty list is drawn in paintEvent alone, so the whole viewport is repainted
    // whenever the focus comes or goes; otherwise the frame could appear late or stay behind.
    void focusInEvent(QFocusEvent* event) override {
        QTreeView::focusInEvent(event);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QTreeView::focusOutEvent(event);
        viewport()->update();
    }

private:
    // Indexed like the header's sections. build forbids moving sections, so an index here and a
    // section number name the same column.
    std::vector<ListColumn> columns_;
};

// A cell's value through its column's picture: text for text pictures, numbers for the
// others; a value the picture cannot show is shown as it is.
QString cellText(const std::optional<core::Picture>& picture, const QVariant& value) {
    if (!picture) {
        return value.toString();
    }
    if (picture->kind == core::PictureKind::Text) {
        return withoutTrailingBlanks(core::formatText(*picture, value.toString()));
    }
    // Digits held as text convert too, so "12" goes through the picture as the number 12. "abc"
    // fails the conversion and is shown unchanged, and a missing value becomes an empty cell.
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? core::formatPicture(*picture, number) : value.toString();
}

} // namespace

ListControl::~ListControl() = default;

// The order matters: the model gives the header its sections, so it is set before they are sized,
// and it also brings the selection model that is connected further down.
void ListControl::build(QWidget* parent) {
    columns_ = readListFormat(description_.picture);
    // Made without a parent: the layout adopts it in a paged list, and setParent does so
    // otherwise.
    auto* view = new ListView(columns_, nullptr);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTextElideMode(Qt::ElideRight);
    // The view is the model's parent, so the model is deleted along with it.
    model_ = new ListRowsModel(paged(), columns_, view);
    view->setModel(model_);
    if (paged()) {
        // A page is painted whole at every key: each cell's text is laid out once.
        view->setItemDelegate(new ListCellDelegate(view));
    }

    QHeaderView* header = view->header();
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setStretchLastSection(false);
    const bool headings = std::any_of(columns_.begin(), columns_.end(),
                                      [](const ListColumn& c) { return !c.heading.isEmpty(); });
    // One column with a heading is enough to show the header. visibleRows takes the header's
    // height off only when it is not hidden.
    header->setVisible(headings);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const int column = static_cast<int>(i);
        header->setSectionResizeMode(column, columns_[i].resizable ? QHeaderView::Interactive
                                                                   : QHeaderView::Fixed);
        header->resizeSection(column, window_.duToPixelsX(columns_[i].width));
    }

    const bool across = description_.horizontalScrollBar;
    // In a paged list the bar keeps its space even when the columns fit, so the number of rows
    // that fit does not change with the widths of the columns.
    view->setHorizontalScrollBarPolicy(!across   ? Qt::ScrollBarAlwaysOff
                                       : paged() ? Qt::ScrollBarAlwaysOn
                                                 : Qt::ScrollBarAsNeeded);
    view_ = view;
    if (paged()) {
        // The page never scrolls inside the view: what lies beyond it is the procedure's
        // to read, and its own scroll bar says where the page stands.
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* box = new QWidget(parent);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(view, 1);
        bar_ = new QScrollBar(Qt::Vertical, box);
        bar_->setObjectName(QStringLiteral("pageScrollBar"));
        // The thumb stands for a percentage of the whole data, not for a row number;
        // setThumbPosition clamps to the same range.
        bar_->setRange(0, 100);
        bar_->setSingleStep(1);
        bar_->setPageStep(10);
        // Without tracking, value() keeps its old figure during a drag and only the slider
        // position moves. thumbPosition therefore reads the slider position.
        bar_->setTracking(false);
        bar_->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(bar_);
        bar_->setVisible(description_.verticalScrollBar);
        // The list is selected as a whole, but keys belong to its rows.
        box->setFocusPolicy(view->focusPolicy());
        box->setFocusProxy(view);
        QObject::connect(bar_, &QScrollBar::actionTriggered, context(),
                         [this](int action) { barAction(action); });
        // A drag is raised once, when the thumb is let go; barAction ignores the movements before
        // that.
        QObject::connect(bar_, &QScrollBar::sliderReleased, context(),
                         [this] { raise(EventKind::ScrollDrag); });
        setWidget(box);
    } else {
        view->setParent(parent);
        view->setVerticalScrollBarPolicy(description_.verticalScrollBar ? Qt::ScrollBarAsNeeded
                                                                        : Qt::ScrollBarAlwaysOff);
        setWidget(view);
    }
    // The view moves the highlight itself for keys that handleKey leaves to it, and this
    // connection is how such a move becomes an event. Setting another model would replace the
    // selection model and lose the connection.
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, context(),
                     [this] {
                         if (!quiet_) {
                             userMovedHighlight();
                         }
                     });
    model_->setRowHeight(rowHeight());
}

const std::vector<ListColumn>& ListControl::columns() const {
    return columns_;
}

// Measured anew at each call, so it follows the view's font. Until build has set view_, the
// application's font stands in. The 4 pixels are added to the height of the text.
int ListControl::rowHeight() const {
    const QFontMetrics metrics(view_ ? view_->font() : QApplication::font());
    return metrics.height() + 4;
}

// Counts whole rows only and never returns less than 1, so a page always has room for a row. With
// a height of 200, a frame of 1, no header, no horizontal bar and rows of 20, 198 / 20 gives 9.
int ListControl::visibleRows() const {
    QWidget* box = widget();
    if (!box || !view_) {
        return 1;
    }
    // From the list's own height, which is set at once, not from the view's, which follows
    // only when the layout runs (not before the window is shown).
    int height = box->height() - 2 * view_->frameWidth();
    if (!view_->header()->isHidden()) {
        height -= view_->header()->sizeHint().height();
    }
    QScrollBar* across = view_->horizontalScrollBar();
    if (view_->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
        (view_->horizontalScrollBarPolicy() == Qt::ScrollBarAsNeeded && across->isVisible())) {
        height -= across->sizeHint().height();
    }
    return std::max(1, height / rowHeight());
}

void ListControl::setRowsGreyed(const std::vector<bool>& greyed) {
    if (model_) {
        model_->setGreyed(greyed);
    }
}

bool ListControl::isRowGreyed(int row) const {
    return model_ && model_->isGreyed(row - 1);
}

// Replaces the whole page. Rows beyond visibleRows are dropped: of 12 rows given to a list that
// fits 9, the last three are not shown. A row with fewer values than there are columns gets empty
// values for the rest.
void ListControl::setRows(const std::vector<QVariantList>& rows) {
    if (!model_) {
        return;
    }
    // Read before the page is replaced, because the new page may take the highlight away.
    const int kept = selectedRow();
    const auto limit = static_cast<std::size_t>(visibleRows());
    // A list without described columns still gets one cell a row, with no picture, so its value is
    // shown as plain text.
    const int columns = std::max(1, static_cast<int>(columns_.size()));
    // Each column's picture read once for the page, not once a cell.
    std::vector<std::optional<core::Picture>> pictures;
    pictures.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        pictures.push_back(c < static_cast<int>(columns_.size())
                               ? core::readPicture(columns_[static_cast<std::size_t>(c)].picture)
                               : std::nullopt);
    }
    std::vector<QStringList> page;
    for (std::size_t r = 0; r < rows.size() && r < limit; ++r) {
        QStringList cells;
        cells.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            cells << cellText(pictures[static_cast<std::size_t>(c)], rows[r].value(c));
        }
        page.push_back(std::move(cells));
    }
    model_->setRowHeight(rowHeight());
    quiet_ = true; // the page changes under the highlight: no move of the user's
    model_->setPage(std::move(page));
    quiet_ = false;
    // The highlight stays on its row; on a row the page no longer has, there is none.
    selectQuietly(kept > 0 && kept <= rowCount() ? kept : 0);
}

void ListControl::setLines(const QStringList& lines) {
    if (!model_) {
        return;
    }
    // Forgets the old widest line, so the column can shrink with the new text. appendLines keeps
    // the width and can only widen it.
    linesWidth_ = 0;
    model_->setRowHeight(rowHeight());
    quiet_ = true;
    model_->setLines(lines);
    quiet_ = false;
    measureLines(0);
    fitLinesColumn();
}

void ListControl::appendLines(const QStringList& lines) {
    if (!model_) {
        return;
    }
    // Taken before the lines are added, so it is the index of the first new one and the earlier
    // lines are not measured again.
    const int first = rowCount();
    model_->appendLines(lines);
    measureLines(first);
    fitLinesColumn();
}

void ListControl::measureLines(int first) {
    if (!view_ || columns_.size() > 1) {
        return;
    }
    // Measure only lines that could be wider than the widest so far: a list of lines may
    // hold tens of thousands.
    const QFontMetrics metrics(view_->font());
    const int widest = std::max(1, metrics.maxWidth());
    const QStringList& lines = model_->lines();
    for (qsizetype i = first; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        // The number of characters times the widest character is a cheap upper bound. With a
        // widest character of 15 pixels, a line of 20 characters cannot pass 300, so it is skipped
        // once a width of 300 or more has been found.
        if (line.size() * widest > linesWidth_) {
            linesWidth_ = std::max(linesWidth_, metrics.horizontalAdvance(line) + 8);
        }
    }
}

void ListControl::fitLinesColumn() {
    if (!view_ || columns_.size() > 1) {
        return;
    }
    // As wide as the longest line, so that the horizontal bar reaches its end, and never
    // narrower than the list, so that the highlight spans it.
    view_->header()->resizeSection(0, std::max(linesWidth_, view_->viewport()->width()));
}

QString ListControl::rowText(int row) const {
    return model_ ? model_->rowText(row - 1) : QString();
}

int ListControl::rowCount() const {
    return model_ ? model_->rowCount() : 0;
}

// Counted from 1, with 0 for no highlight. setRows and handleKey both treat 0 as a case of its
// own.
int ListControl::selectedRow() const {
    if (!view_) {
        return 0;
    }
    // The highlighted row: on a real display Qt sets the current index to the first row,
    // without a highlight, when the list takes the focus; that row is not selected.
    const QItemSelectionModel* selection = view_->selectionModel();
    const QModelIndex current = selection->currentIndex();
    return current.isValid() && selection->isRowSelected(current.row(), current.parent())
               ? current.row() + 1
               : 0;
}

// Moves the highlight without raising an event; a row outside 1 to rowCount clears it. The
// selection model signals before its calls return, so quiet_ must stay set around them. It is a
// plain flag, not a count: a caller that had set it would find it cleared afterwards.
void ListControl::selectQuietly(int row) {
    if (!view_) {
        return;
    }
    QItemSelectionModel* selection = view_->selectionModel();
    quiet_ = true;
    if (row < 1 || row > rowCount()) {
        if (selection->currentIndex().isValid() || selection->hasSelection()) {
            selection->clear();
        }
    } else if (const QModelIndex target = model_->index(row - 1, 0);
               selection->currentIndex() != target || !selection->isRowSelected(row - 1)) {
        // Only a highlight that moves is selected again: each selection repaints its rows.
        selection->setCurrentIndex(target,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    quiet_ = false;
}

// Like selectQuietly, but also scrolls the row into view. A row out of range clears the highlight
// and scrolls nothing.
void ListControl::selectRow(int row) {
    selectQuietly(row);
    if (view_ && row >= 1 && row <= rowCount()) {
        view_->scrollTo(model_->index(row - 1, 0));
    }
}

bool ListControl::hasScrollBar() const {
    if (paged()) {
        // isHidden tells what was asked of the bar itself, so the answer is right even while the
        // window is not shown; isVisible would say no until then.
        return bar_ && !bar_->isHidden();
    }
    return view_ && view_->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void ListControl::setScrollBar(bool shown) {
    if (paged()) {
        if (bar_) {
            bar_->setVisible(shown);
        }
    } else if (view_) {
        view_->setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    }
}

// A percentage in both kinds of list. In one that scrolls by itself, a value of 30 out of a
// maximum of 120 gives 25, and a list with nothing to scroll gives 0.
int ListControl::thumbPosition() const {
    if (paged()) {
        return bar_ ? bar_->sliderPosition() : 0;
    }
    if (!view_) {
        return 0;
    }
    const QScrollBar* down = view_->verticalScrollBar();
    return down->maximum() > 0 ? down->value() * 100 / down->maximum() : 0;
}

// Setting a value triggers no slider action, so a procedure that places the thumb does not enter
// barAction and sets off no further scroll event.
void ListControl::setThumbPosition(int position) {
    position = std::clamp(position, 0, 100);
    if (paged()) {
        if (bar_) {
            bar_->setValue(position);
        }
    } else if (view_) {
        QScrollBar* down = view_->verticalScrollBar();
        down->setValue(down->maximum() * position / 100);
    }
}

// Replaces the earlier set of keys. handleKey and handleMouse raise Insert, Delete, Enter,
// Ctrl+Enter and the double click as alert keys only if they are in it.
void ListControl::reportKeys(const std::vector<KeyCode>& keys) {
    reported_ = keys;
}

void ListControl::setTypeAhead(bool on) {
    typeAhead_ = on;
}

bool ListControl::reports(KeyCode key) const {
    return std::find(reported_.begin(), reported_.end(), key) != reported_.end();
}

void ListControl::userMovedHighlight() {
    raise(EventKind::NewSelection);
}

void ListControl::barAction(int action) {
    EventKind kind = EventKind::ScrollUp;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        kind = EventKind::ScrollUp;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        kind = EventKind::ScrollDown;
        break;
    case QAbstractSlider::SliderPageStepSub:
        kind = EventKind::PageUp;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        kind = EventKind::PageDown;
        break;
    case QAbstractSlider::SliderToMinimum:
        kind = EventKind::ScrollTop;
        break;
    case QAbstractSlider::SliderToMaximum:
        kind = EventKind::ScrollBottom;
        break;
    default:
        return; // a drag: shown as it goes, reported when the thumb is let go
    }
    // The thumb stays until the procedure, having read the rows, places it.
    bar_->setSliderPosition(bar_->value());
    raise(kind);
}

// Returns true when the key is used up; false lets the view or the window act on it. Reported keys
// come first, then the keys that leave the page, and typed characters last.
bool ListControl::handleKey(QKeyEvent& key) {
    const auto modifiers = key.modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    const auto alert = [this](KeyCode code, const QString& text = {}) {
        Event event{EventKind::AlertKey};
        event.key = code;
        event.text = text;
        raise(event);
        return true;
    };
    switch (key.key()) {
    case Qt::Key_Insert:
        if (reports(KeyCode::Insert)) {
            return alert(KeyCode::Insert);
        }
        break;
    case Qt::Key_Delete:
        if (reports(KeyCode::Delete)) {
            return alert(KeyCode::Delete);
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl && reports(KeyCode::CtrlEnter)) {
            return alert(KeyCode::CtrlEnter);
        }
        if (!ctrl && reports(KeyCode::Enter)) {
            return alert(KeyCode::Enter);
        }
        return false; // Enter presses the window's default button
    default:
        break;
    }
    if (paged()) {
        const int row = selectedRow();
        switch (key.key()) {
        case Qt::Key_Up:
            // Covers the first row and no highlight at all. From a lower row the view moves the
            // highlight up itself, and the selection signal raises the event.
            if (row <= 1) {
                raise(EventKind::ScrollUp);
                return true;
            }
            break;
        case Qt::Key_Down:
            if (row == 0 && rowCount() > 0) {
                break; // first into the page
            }
            // True on the last row, and on an empty page too, where both numbers are 0: Down then
            // still asks the procedure for rows.
            if (row >= rowCount()) {
                raise(EventKind::ScrollDown);
                return true;
            }
            break;
        case Qt::Key_PageUp:
            raise(EventKind::PageUp);
            return true;
        case Qt::Key_PageDown:
            raise(EventKind::PageDown);
            return true;
        case Qt::Key_Home:
            if (ctrl) {
                raise(EventKind::ScrollTop);
                return true;
            }
            break;
        case Qt::Key_End:
            if (ctrl) {
                raise(EventKind::ScrollBottom);
                return true;
            }
            break;
        default:
            break;
        }
    }
    const QString text = key.text();
    // Takes one printable character, the space included, with or without Shift. Control characters
    // such as Tab fail the test and go on to the view.
    if (typeAhead_ && !ctrl && !alt && text.size() == 1 && text.front().isPrint()) {
        return alert(KeyCode::Character, text);
    }
    return false;
}

bool ListControl::handleMouse(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    // The event comes from the viewport, so its position is already in the coordinates that
    // indexAt expects.
    const QModelIndex index = view_->indexAt(at);
    const int row = index.isValid() ? index.row() + 1 : 0;
    const bool doubled = event->type() == QEvent::MouseButtonDblClick;
    if (mouse->button() == Qt::LeftButton) {
        // The row was already highlighted by the first press of the pair. A double click that is
        // not reported is handled below as one more press.
        if (doubled && reports(KeyCode::DoubleClick)) {
            Event alert{EventKind::AlertKey};
            alert.key = KeyCode::DoubleClick;
            raise(alert);
            return true;
        }
        view_->setFocus(Qt::MouseFocusReason);
        if (row > 0) {
            // Selecting quietly and then raising the event gives exactly one NewSelection for each
            // click on a row, even on the row already highlighted, where the selection model would
            // signal nothing.
            selectQuietly(row);
            raise(EventKind::NewSelection);
        }
        return true;
    }
    if (mouse->button() == Qt::RightButton) {
        view_->setFocus(Qt::MouseFocusReason);
        // A right click below the last row leaves the highlight alone but still raises the event.
        if (row > 0) {
            selectQuietly(row);
        }
        // The procedure tells a right click by the last key (its popup menu).
        setLastKeyCode(KeyCode::RightMouse);
        Event selection{EventKind::NewSelection};
        QWidget* client = widget()->parentWidget();
        // Given in the coordinates of the control's parent, so that a menu can be placed there;
        // without a parent it stays relative to the viewport.
        selection.position = client ? view_->viewport()->mapTo(client, at) : at;
        raise(selection);
        return true;
    }
    return false;
}

// Small movements add up in wheelRest_ until they make a full notch of 120, and each notch raises
// one event per line. With 3 lines a notch, three movements of 50 raise three ScrollUp events at
// the last one and leave 30.
bool ListControl::handleWheel(QEvent* event) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    wheelRest_ += wheel->angleDelta().y();
    const int lines = std::max(1, QApplication::wheelScrollLines());
    while (wheelRest_ >= 120) {
        wheelRest_ -= 120;
        for (int i = 0; i < lines; ++i) {
            raise(EventKind::ScrollUp);
        }
    }
    while (wheelRest_ <= -120) {
        wheelRest_ += 120;
        for (int i = 0; i < lines; ++i) {
            raise(EventKind::ScrollDown);
        }
    }
    return true;
}

// Returning true stops the event before the watched widget sees it. What is not used up goes to
// Control::filterEvent. The check of view_ here is what lets handleMouse use it without a check of
// its own.
bool ListControl::filterEvent(QObject* watched, QEvent* event) {
    if (view_) {
        if (watched == view_ && event->type() == QEvent::KeyPress &&
            handleKey(*static_cast<QKeyEvent*>(event))) {
            return true;
        }
        if (watched == view_->viewport()) {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (handleMouse(event)) {
                    return true;
                }
                break;
            case QEvent::MouseMove:
                if (paged()) {
                    return true; // no highlight dragged across a page that cannot scroll
                }
                break;
            case QEvent::Wheel:
                if (paged()) {
                    return handleWheel(event);
                }
                break;
            default:
                break;
            }
        }
        // Left to itself the bar would move its own thumb; handled here, the wheel raises the same
        // events as over the rows.
        if (watched == bar_ && event->type() == QEvent::Wheel) {
            return handleWheel(event);
        }
        // visibleRows follows the font by itself through rowHeight, but the model was given a
        // fixed height and has to be told.
        if (watched == view_ && event->type() == QEvent::FontChange && model_) {
            model_->setRowHeight(rowHeight());
        }
        if (watched == view_ && event->type() == QEvent::Resize && !paged()) {
            fitLinesColumn();
        }
    }
    return Control::filterEvent(watched, event);
}

} // namespace vocalert::runtime
