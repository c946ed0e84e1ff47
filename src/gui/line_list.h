// The list control of the inquiry screens. A frequent key lists hundreds of thousands of lines: a list
// widget would make an item of each before the screen shows anything, where this list converts a line
// (code page 932) only when its row is drawn.
#pragma once

#include <QAbstractListModel>
#include <QListView>

#include <string>
#include <vector>

namespace tavrik {

class Line_list final : public QListView {
public:
    explicit Line_list(QWidget* lk_p_parent);

    // Shows lk_lines, which must stay as they are until the next call or the list's end.
    void Show_lines(const std::vector<std::string>& lk_lines);
    // Shows no lines.
    void Clear();
    int count() const;
    // The text of row lk_row.
    QString Text(int lk_row) const;
    // The row the user selected, or -1.
    int Selected_row() const;
    // Makes row lk_row the current and selected one, as a click does.
    void Select_row(int lk_row);

private:
    class Lines_model final : public QAbstractListModel {
    public:
        using QAbstractListModel::QAbstractListModel;
        void Show(const std::vector<std::string>* lk_p_lines);
        int rowCount(const QModelIndex& lk_parent = QModelIndex()) const override;
        QVariant data(const QModelIndex& lk_index, int lk_role) const override;

    private:
        const std::vector<std::string>* m_p_lines = nullptr;
    };

    Lines_model m_model;
};

}  // namespace tavrik
