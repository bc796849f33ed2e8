// A list view: rows of one height in a vertical scroll view, each made by a callback.
#pragma once
#include "platform/widgets/scroll_view.hpp"

#include <functional>
#include <memory>

namespace fg {

class ListView final : public Group {
public:
    // `make_row(index, width, height)` draws row `index` (from 0) in a group whose origin is
    // the row's top-left corner.
    using RowMaker = std::function<void(int index, Group& row, double width, double height)>;

    ListView(EventLoop& loop, double width, double height, double row_height);
    void set_rows(int count, const RowMaker& make_row);
    int row_count() const { return m_count; }
    ScrollView& scroll() { return *m_scroll; }
    // The group of row `index`, or null.
    Group* row(int index);
    Rect local_bounds() const override { return m_scroll->local_bounds(); }

private:
    std::shared_ptr<ScrollView> m_scroll;
    double m_width, m_row_height;
    int m_count = 0;
    std::vector<std::shared_ptr<Group>> m_rows;
};

} // namespace fg
