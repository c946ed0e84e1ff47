/*
 * Shows a borrowed vector of code page 932 lines through a model that holds only a pointer to it.
 * Show_lines and Clear swap that pointer inside a model reset, so the view rereads the row count
 * and converts a line only when data is asked for its row.
 */
#include "gui/line_list.h"

#include <QItemSelectionModel>

#include "gui/screen_parts.h"

namespace tavrik {

void Line_list::Lines_model::Show(const std::vector<std::string>* lk_p_lines) {
    // The reset makes the view drop the rows it holds before the old vector is forgotten.
    beginResetModel();
    m_p_lines = lk_p_lines;
    endResetModel();
}

int Line_list::Lines_model::rowCount(const QModelIndex& lk_parent) const {
    if (lk_parent.isValid() || m_p_lines == nullptr) return 0;
    return static_cast<int>(m_p_lines->size());
}

QVariant Line_list::Lines_model::data(const QModelIndex& lk_index, int lk_role) const {
    // A row past the end gives an empty value. With no lines shown rowCount is 0, so the null
    // pointer is never read.
    if (lk_role != Qt::DisplayRole || !lk_index.isValid() || lk_index.row() >= rowCount()) return {};
    return Text_of((*m_p_lines)[static_cast<std::size_t>(lk_index.row())]);
}

Line_list::Line_list(QWidget* lk_p_parent) : QListView(lk_p_parent), m_model(this) {
    setModel(&m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of one height: the view lays out a list of any length at once.
    setUniformItemSizes(true);
}

void Line_list::Show_lines(const std::vector<std::string>& lk_lines) {
    m_model.Show(&lk_lines);
}

void Line_list::Clear() {
    m_model.Show(nullptr);
}

int Line_list::count() const {
    return m_model.rowCount();
}

QString Line_list::Text(int lk_row) const {
    return m_model.data(m_model.index(lk_row), Qt::DisplayRole).toString();
}

int Line_list::Selected_row() const {
    const QModelIndex wkl_current = currentIndex();
    // A current index alone is not a selection; the row counts only when the selection model also
    // marks it selected.
    return wkl_current.isValid() && selectionModel()->isSelected(wkl_current) ? wkl_current.row() : -1;
}

void Line_list::Select_row(int lk_row) {
    setCurrentIndex(m_model.index(lk_row));
}

}  // namespace tavrik
