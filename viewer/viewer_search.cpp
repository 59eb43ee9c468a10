#include "viewer/viewer_search.h"

#include "core/text_file.h"
#include "runtime/message_box.h"
#include "runtime/trailing_blanks.h"
#include "runtime/wait_cursor.h"
#include "warnings/show_warning.h"

#include <optional>

namespace vocalert::viewer {

namespace {

using runtime::lengthWithoutTrailingBlanks;

// Upper case one character at a time, so that positions in the result are positions in the
// original (a whole-string conversion may turn one character into two).
QString upperCase(const QString& text) {
    QString upper = text;
    for (QChar& c : upper) {
        c = c.toUpper();
    }
    return upper;
}

bool isBlank(const QString& text, qsizetype index) {
    return text.at(index) == u' ';
}

} // namespace

bool lineMatches(const QString& line, const SearchSettings& settings) {
    if (settings.searchText.isEmpty()) {
        return false;
    }
    const QString lineText = line.leftJustified(core::TextFile::LineWidth, u' ');
    const qsizetype found = settings.matchCase
                                ? lineText.indexOf(settings.searchText)
                                : upperCase(lineText).indexOf(upperCase(settings.searchText));
    if (found < 0) {
        return false;
    }
    if (settings.wholeWordOnly) {
        // `found` is 0-based: the character before the match is at found - 1, the one after
        // it at found + L.
        if (found > 0 && !isBlank(lineText, found - 1)) {
            return false;
        }
        const qsizetype l = lengthWithoutTrailingBlanks(settings.searchText);
        const qsizetype m = lengthWithoutTrailingBlanks(lineText);
        if (found + l < m && !isBlank(lineText, found + l)) {
            return false;
        }
    }
    return true;
}

QCoro::Task<> Search(const QStringList& lines, SearchableList& list, SearchSettings settings) {
    const int count = static_cast<int>(lines.size());
    const bool up =
        settings.searchDirection.left(lengthWithoutTrailingBlanks(settings.searchDirection)) !=
        QLatin1String("Down");
    int lineIndex = list.selectedRow();
    std::optional<runtime::WaitCursor> wait(std::in_place);
    // Asks whether to go on from the other end; the normal cursor shows while the box waits.
    auto goOn = [&wait](warnings::SearchDirection direction) -> QCoro::Task<bool> {
        wait.reset();
        const runtime::Button answer =
            co_await warnings::showWarning(warnings::Warning::ViewedFileEnd, direction);
        wait.emplace();
        co_return answer == runtime::Button::Yes;
    };
    for (;;) {
        if (up) {
            --lineIndex;
            if (lineIndex < 1) {
                const bool wrap = co_await goOn(warnings::SearchDirection::Up);
                if (!wrap) {
                    break;
                }
                lineIndex = count;
            }
        } else {
            ++lineIndex;
            if (lineIndex > count) {
                const bool wrap = co_await goOn(warnings::SearchDirection::Down);
                if (!wrap) {
                    break;
                }
                lineIndex = 1;
            }
        }
        // An empty list has no line to look at: the next step asks again.
        if (lineIndex < 1 || lineIndex > count) {
            continue;
        }
        if (lineMatches(lines[lineIndex - 1], settings)) {
            list.selectRow(lineIndex);
            break;
        }
    }
}

} // namespace vocalert::viewer
