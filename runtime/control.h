#pragma once
// The controls of a window, one class per kind, made by one factory from their
// descriptions. A procedure speaks to a control through these classes and never sees the
// Qt widget behind it; the control turns what the user does into the window's events.
//
// Bound values. A control may be bound to a variable that it shows at every display() and
// writes back when the user has entered something. Texts bind as text; entries and spins
// whose picture holds a number, a date or a time bind as numbers. Input goes through the
// control's picture: typed text that does not read back through it (see pictures.h), or
// holds a character outside Windows-1252, raises a Rejected event for the control and
// leaves the bound variable as it was.

#include "runtime/event.h"
#include "runtime/window_description.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QEvent;
class QKeyEvent;
class QObject;
class QScrollBar;
class QTreeView;
class QWidget;

namespace vocalert::runtime {

class Window;
class ControlWatch;
class ListRowsModel;

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const ControlDescription& description() const { return description_; }
    FieldId field() const { return description_.field; }
    const QString& label() const { return description_.label; }
    ControlKind kind() const { return description_.kind; }
    Window& window() const { return window_; }

    // The text the control shows (a button's or a prompt's text, an entry's typed text).
    virtual QString text() const;
    virtual void setText(const QString& text);
    void setIcon(const QString& iconName);
    void setEnabled(bool enabled);
    bool isEnabled() const;
    void setVisible(bool visible);
    bool isVisible() const;

    // Binds the control to a text variable: `get` is shown at every display(), `set` takes
    // what the user entered.
    void bind(std::function<QString()> get, std::function<void(const QString&)> set = {});
    // Binds an entry or spin with a number, date or time picture to a number variable.
    void bindNumber(std::function<qint64()> get, std::function<void(qint64)> set = {});

    // Shows the bound value again (through the picture).
    virtual void display();
    // Takes what the user entered into the bound variable. Returns false (and changes
    // nothing) when the input does not fit the picture; the caller then raises Rejected.
    virtual bool update();

    // Whether the accept-all pass visits this control (entries, spins, check boxes,
    // option groups that are enabled).
    virtual bool isDataControl() const { return false; }

    // After a Rejected event of this control: shows it again as the user should see it.
    // An entry keeps what was typed, selected, takes the focus back and tells in zone 1 of
    // the frame's status bar what fits; other controls show their bound value again.
    virtual void showRejected();
    // Shows `message` in zone 1 of the frame's status bar as this control's, until the
    // user leaves the control or what is typed there is taken.
    void showInputMessage(const QString& message);
    void clearInputMessage();

    QWidget* widget() const;

protected:
    Control(const ControlDescription& description, Window& window);
    // Makes the Qt widget of the control on `parent`; called once, by createControl.
    virtual void build(QWidget* parent) = 0;
    void setWidget(QWidget* widget);
    // Queues an event of this control, caused by the user.
    void raise(EventKind kind) const;
    void raise(Event event) const;

    // The object every Qt connection and event filter of the control hangs on. It goes
    // before the widget does, so nothing the widget emits while it is taken down reaches a
    // control that is no longer there.
    QObject* context() const;
    // Routes the events of `widget` (and of its children) through filterEvent().
    void watch(QWidget* widget);
    // Events of the watched widgets, before they reach them; true when handled. By
    // default a control raises Selected when it gets the focus and hands Enter to
    // enterPressed().
    virtual bool filterEvent(QObject* watched, QEvent* event);
    // Enter (without Ctrl) pressed in the control: by default the window's default button
    // is pressed. Returns true when the key was used.
    virtual bool enterPressed();
    // The focus left the control, for another one or for another window, for `reason`.
    virtual void focusLeft(Qt::FocusReason reason) { (void)reason; }

    ControlDescription description_;
    Window& window_;
    QPointer<QWidget> widget_;
    std::function<QString()> getText_;
    std::function<void(const QString&)> setText_;
    std::function<qint64()> getNumber_;
    std::function<void(qint64)> setNumber_;

private:
    std::unique_ptr<ControlWatch> watch_;
    friend class ControlWatch;
    friend std::unique_ptr<Control> createControl(const ControlDescription&, QWidget*, Window&);
};

// Builds the control of a description on `parent` (the window's client area); the window
// places it in pixels afterwards.
std::unique_ptr<Control> createControl(const ControlDescription& description, QWidget* parent,
                                       Window& window);

// A push button: Accepted when pressed (by the mouse, by its accelerator, by Enter as the
// window's default button).
class ButtonControl : public Control {
public:
    // Presses the button as the user would.
    void click();
    QString text() const override;
    void setText(const QString& text) override;

protected:
    using Control::Control;
    void build(QWidget* parent) override;
    bool enterPressed() override;
    friend std::unique_ptr<Control> createControl(const ControlDescription&, QWidget*, Window&);
};

// Text, Prompt, Image and Region controls: shown, never edited.
class StaticControl : public Control {
public:
    QString text() const override;
    void setText(const QString& text) override;

protected:
    using Control::Control;
    void build(QWidget* parent) override;
    friend std::unique_ptr<Control> createControl(const ControlDescription&, QWidget*, Window&);
};

// A one-line entry with a picture. Accepted when the user leaves it or presses Enter
// after changing its text (the value is taken first); Rejected when the text does not fit.
// An s-picture limits what can be typed to its length.
class EntryControl : public Control {
public:
    bool isDataControl() const override { return isEnabled(); }
    // As if the user replaced the text with `text` and left the control: Accepted or
    // Rejected follows as for typed input.
    void enter(const QString& text);
    // Takes what is typed there now, as when the user leaves it (Accepted or Rejected
    // follow); nothing when nothing was typed. Returns false when it was rejected.
    bool takeTypedInput();
    // Whether the control holds typed text that it refused and the user has not mended.
    bool holdsRefusedInput() const { return refusedInput_ && hasTypedInput(); }
    // Calls `typed` with the text each time the user changes it (typing, pasting, cutting),
    // before anything is taken: a procedure can offer what needs a text while it is typed.
    void watchTyping(std::function<void(const QString&)> typed);
    void showRejected() override;
    // A character outside Windows-1252 was refused as it was typed (empty: a text longer
    // than the entry takes): Rejected follows, with what fits in zone 1.
    void refuseCharacter(const QString& character);
    // Part of what was typed or pasted was not kept: Rejected follows, with `message`.
    void refuseText(const QString& message);
    QString text() const override;
    // Shows `text` as the program's own (not as typed input).
    void setText(const QString& text) override;
    void display() override;
    bool update() override;

protected:
    using Control::Control;
    void build(QWidget* parent) override;
    bool enterPressed() override;
    void focusLeft(Qt::FocusReason reason) override;
    // Takes typed input if there is any: Accepted when it was taken, Rejected when it does
    // not fit. Returns false when it was rejected. `leftByKey`: the user moves on by Tab or
    // Enter (Event::leftByKey); `leftByEnter`: by Enter (Event::leftByEnter).
    bool commitInput(bool leftByKey = false, bool leftByEnter = false);

    // The bound value as the control shows it.
    QString shownValue() const;
    // Reads typed text through the picture into a number; nothing when it does not fit.
    std::optional<qint64> readNumber(const QString& typed) const;
    // Whether a number typed by the user may be taken (a spin checks its range).
    virtual bool acceptsNumber(qint64) const { return true; }
    bool hasTypedInput() const;
    void markTaken();
    // Puts the refusal of what is typed (or of one character) on record for showRejected.
    void noteRefusal(const QString& message, bool refusedInput);

    bool refusedInput_ = false;  // what is typed there was refused and is kept for mending
    bool selectRefused_ = false; // showRejected selects it (a refused character: no)
    QString refusalMessage_;
    friend std::unique_ptr<Control> createControl(const ControlDescription&, QWidget*, Window&);
};

// An entry with up and down arrows. The arrows (and the Up/Down keys) step the value by
// the description's step within its range; a bound value outside the range is shown and
// kept as it is until the user changes it, and a step from it lands inside the range. A
// time spin (picture t3/t6) steps within the day; a date spin (d1/d4) by days.
// Accepted follows each step and each entered text, as for an entry.
class SpinControl : public EntryControl {
public:
    void stepUp();
    void stepDown();
    qint64 low() const { return description_.rangeLow; }
    qint64 high() const { return description_.rangeHigh; }
    // Where `steps` steps (negative: down) from `value` land, without changing anything.
    qint64 stepped(qint64 value, int steps) const;
    // The value the spin holds now: what is typed if it reads, else the bound value.
    qint64 value() const;

    // A date spin (d1/d4) has a calendar drop-down beside its arrows; picking a day in it
    // sets the date as a step does (Accepted follows).
    bool hasCalendar() const;
    void pickDate(qint64 day);
    // Opens the drop-down as its button does (from the event loop); the calendar shown
    // while it is open, else nullptr.
    void openCalendar();
    QWidget* calendarPopup() const;

protected:
    using EntryControl::EntryControl;
    void build(QWidget* parent) override;
    bool acceptsNumber(qint64 value) const override;
    void step(int steps);
    friend std::unique_ptr<Control> createControl(const ControlDescription&, QWidget*, Window&);
    friend class SpinBox;
};

// A check box bound to text: trueValue when ticked, falseValue when cleared; any other
// bound content shows as cleared. Accepted when the user changes it (the value taken
// first).
class CheckBoxControl : public Control {
public:
    bool isDataControl() const override { return isEnabled(); }
    bool isChecked() const;
    void setChecked(bool checked);
    // Toggles it as the user would.
    void click();
    QString text() const override;
    void setText(const QString& text) override;
    void display() override;

protected:
    using Control::Control;
    void build(QWidget* parent) override;
    friend std::unique_ptr<Control> createControl(const ControlDescription&, QWidget*, Window&);
};

// A group of radio buttons bound to text: the value of the radio that is on. Accepted when
// the user picks another radio.
class OptionGroupControl : public Control {
public:
    bool isDataControl() const override { return isEnabled(); }
    QString value() const;
    void setValue(const QString& value);
    // Picks the radio with this value as the user would.
    void choose(const QString& value);
    QString text() const override;
    void setText(const QString& text) override;
    void display() override;

protected:
    using Control::Control;
    void build(QWidget* parent) override;
    friend std::unique_ptr<Control> createControl(const ControlDescription&, QWidget*, Window&);
};

// A tab sheet: the tabs of ControlDescription::items, numbered from 1. When the user picks
// another tab: TabChanging, then NewSelection, both for the sheet. Controls placed over the
// sheet stay in front of it.
class TabSheetControl : public Control {
public:
    int currentTab() const;
    void setCurrentTab(int tab);
    // Picks a tab as the user would.
    void choose(int tab);
    int tabCount() const;

protected:
    using Control::Control;
    void build(QWidget* parent) override;
    friend std::unique_ptr<Control> createControl(const ControlDescription&, QWidget*, Window&);
};

// A progress bar over the description's range.
class ProgressControl : public Control {
public:
    int value() const;
    void setValue(int value);
    QString text() const override;
    void setText(const QString& text) override;
    void display() override;

protected:
    using Control::Control;
    void build(QWidget* parent) override;
    friend std::unique_ptr<Control> createControl(const ControlDescription&, QWidget*, Window&);
};

// One column of a list format "125L|M~Reminder~@s30@": its width in dialogue units, its
// alignment (L, R, C), a separator line after it (|), whether the user may resize it (M),
// its heading (between ~) and its picture (between @).
struct ListColumn {
    int width = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool separator = false;
    bool resizable = false;
    QString heading;
    QString picture;

    bool operator==(const ListColumn&) const = default;
};
// The columns of a list format; empty for an empty or unreadable format.
std::vector<ListColumn> readListFormat(const QString& format);

// A list box. Rows are numbered from 1; 0 means none.
//
// A list of lines (description.paged false) holds every row and scrolls by itself: the
// procedure gives it the lines (setLines/appendLines), reads and sets the selected row,
// and gets NewSelection when the user moves the highlight.
//
// A paged list (description.paged true) shows one page that its procedure fills with
// setRows (never more rows than visibleRows()). Its vertical scroll bar is its own: the
// procedure shows it and places its thumb (0 to 100); what the user does at the page's
// edges comes back as events for the procedure to read the next rows:
//   Up on row 1, the wheel up, the bar's up arrow        ScrollUp
//   Down on the last row, the wheel down, its down arrow  ScrollDown
//   Page Up, a click on the bar above the thumb          PageUp
//   Page Down, a click below the thumb                   PageDown
//   Ctrl+Home                                            ScrollTop
//   Ctrl+End                                             ScrollBottom
//   the thumb dragged and let go                         ScrollDrag (thumbPosition() says where)
// Moving the highlight within the page by keys or mouse gives NewSelection. A right click
// highlights the row under the pointer, records the right button as the last key (2) and
// gives NewSelection with Event::position at the pointer.
//
// Both kinds: keys named by reportKeys() come as AlertKey events (Event::key) instead of
// being handled: DoubleClick (left button), Insert, Delete, CtrlEnter. With type-ahead on,
// a printable character typed in the list comes as AlertKey with KeyCode::Character and
// Event::text.
class ListControl : public Control {
public:
    const std::vector<ListColumn>& columns() const;

    // A paged list's rows: one value per column, shown through the column's picture (a
    // QString for text pictures, an integer for numbers, dates and times).
    void setRows(const std::vector<QVariantList>& rows);
    // A list of lines: all of its rows, or more of them at the end.
    void setLines(const QStringList& lines);
    void appendLines(const QStringList& lines);
    // The text a row shows (the cells joined by a tab in a list with columns).
    QString rowText(int row) const;
    int rowCount() const;
    // Rows drawn in grey (one flag a row, from row 1; missing flags: not grey), as the
    // procedure marks what is shown without changing it. Kept until set again.
    void setRowsGreyed(const std::vector<bool>& greyed);
    bool isRowGreyed(int row) const;

    int selectedRow() const;
    // Highlights a row (0: none) and, in a list of lines, scrolls it into view. Raises no
    // event.
    void selectRow(int row);
    // How many whole rows fit at the list's present size (at least 1).
    int visibleRows() const;

    bool hasScrollBar() const;
    void setScrollBar(bool shown);
    int thumbPosition() const;
    void setThumbPosition(int position);

    void reportKeys(const std::vector<KeyCode>& keys);
    void setTypeAhead(bool on);

    ~ListControl() override;

protected:
    using Control::Control;
    void build(QWidget* parent) override;
    bool filterEvent(QObject* watched, QEvent* event) override;
    friend std::unique_ptr<Control> createControl(const ControlDescription&, QWidget*, Window&);

private:
    bool paged() const { return description_.paged; }
    bool reports(KeyCode key) const;
    bool handleKey(QKeyEvent& key);
    bool handleMouse(QEvent* event);
    bool handleWheel(QEvent* event);
    void barAction(int action);
    void userMovedHighlight();
    int rowHeight() const;
    void measureLines(int first);
    void fitLinesColumn();
    void selectQuietly(int row);

    std::vector<ListColumn> columns_;
    std::vector<KeyCode> reported_;
    bool typeAhead_ = false;
    bool quiet_ = false;        // the program, not the user, moves the highlight
    int wheelRest_ = 0;         // wheel turns not yet a whole step
    int linesWidth_ = 0;        // a list of lines: the width its longest line needs
    QTreeView* view_ = nullptr; // owned by the widget
    QScrollBar* bar_ = nullptr; // a paged list's own scroll bar
    ListRowsModel* model_ = nullptr;
};

} // namespace vocalert::runtime
