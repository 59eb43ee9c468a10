#pragma once
// Internal to the runtime: the rows of a list control. A paged list holds its page's cells;
// a list of lines holds its lines as they came (a line shows its cells split at tabs), so
// that tens of thousands of lines cost little more than the text.

#include "runtime/control.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace vocalert::runtime {

class ListRowsModel : public QAbstractTableModel {
public:
    ListRowsModel(bool paged, std::vector<ListColumn> columns, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setPage(std::vector<QStringList> rows);
    void setLines(QStringList lines);
    void appendLines(const QStringList& lines);
    QString rowText(int row) const; // from 0
    QString cell(int row, int column) const;
    void setRowHeight(int height);
    // Rows drawn in the disabled text colour, from 0.
    void setGreyed(std::vector<bool> greyed);
    bool isGreyed(int row) const;
    const QStringList& lines() const { return lines_; }

private:
    bool paged_;
    std::vector<ListColumn> columns_;
    std::vector<QStringList> page_;
    QStringList lines_;
    int rowHeight_ = 0;
    std::vector<bool> greyed_;
};

} // namespace vocalert::runtime
