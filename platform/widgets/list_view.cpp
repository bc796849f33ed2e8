/*
 * Stacks rows of equal height in a scroll view, rebuilding them all whenever the rows are set.
 */
#include "platform/widgets/list_view.hpp"

namespace fg {

ListView::ListView(EventLoop& loop, double width, double height, double row_height)
    : m_scroll(std::make_shared<ScrollView>(loop, width, height)), m_width(width), m_row_height(row_height)
{
    m_scroll->anchor_x = m_scroll->anchor_y = 0;
    insert(m_scroll);
}

void ListView::set_rows(int count, const RowMaker& make_row)
{
    m_scroll->content().clear();
    m_rows.clear();
    m_count = count;
    for (int i = 0; i < count; ++i) {
        auto row = m_scroll->content().insert(std::make_shared<Group>());
        // With rows 40 high, row 3 starts at 120.
        row->y = i * m_row_height;
        make_row(i, *row, m_width, m_row_height);
        m_rows.push_back(row);
    }
    m_scroll->set_content_height(count * m_row_height);
    // A time of 0 jumps to the top at once and also cancels a scroll still running.
    m_scroll->scroll_to(0, 0);
}

Group* ListView::row(int index)
{
    return index >= 0 && index < m_count ? m_rows[static_cast<std::size_t>(index)].get() : nullptr;
}

} // namespace fg
