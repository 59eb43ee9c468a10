#pragma once
// The floor for painting one page of the list: a plain QTreeView over a static model with
// the same columns, font, size and rows as the list's own view, each page put in by
// dataChanged and painted, as well as Qt itself paints a page.

#include <QStringList>
#include <QTreeView>

#include <vector>

namespace vocalert::bench {

// The median time from putting a page into the plain view until it is painted; `pages`
// are the rows (their cells) of the pages the list showed, in order.
double qtPageRepaintFloorMs(QTreeView* like, const std::vector<std::vector<QStringList>>& pages);

} // namespace vocalert::bench
