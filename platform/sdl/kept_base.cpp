/*
 * Keeps a surface together with the list of steps it stands for, and judges from that list whether
 * a new frame can start from it. The list is recorded before the caller has painted the surface,
 * so painting must follow remake() before the base is used.
 */
#include "platform/sdl/kept_base.hpp"

#include <algorithm>

namespace fg {

std::size_t common_start(const std::vector<PaintOp>& a, const std::vector<PaintOp>& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

std::size_t KeptBase::held_in(const std::vector<PaintOp>& steps) const
{
    if (!m_surface || m_steps.empty() || m_steps.size() > steps.size())
        return 0;
    return std::equal(m_steps.begin(), m_steps.end(), steps.begin()) ? m_steps.size() : 0;
}

bool KeptBase::worth_making(std::size_t steady, const std::vector<PaintOp>& steps, long long damaged,
                            long long whole) const
{
    // The damage must be at least a quarter of the frame.
    return steady > held_in(steps) && damaged * 4 >= whole;
}

SDL_Surface* KeptBase::remake(int width, int height, const std::vector<PaintOp>& steps, std::size_t count)
{
    // A surface of the right size is reused with its old pixels still in it.
    if (!m_surface || m_surface->w != width || m_surface->h != height)
        m_surface = make_surface(width, height);
    if (!m_surface) {
        m_steps.clear();
        return nullptr;
    }
    m_steps.assign(steps.begin(), steps.begin() + std::ptrdiff_t(count));
    // Equality ignores this pointer, so clearing it does not disturb later matching.
    for (PaintOp& op : m_steps)
        op.drawn = nullptr; // kept past the frame its pictures belong to
    return m_surface.get();
}

void KeptBase::forget()
{
    m_surface.reset();
    m_steps.clear();
}

} // namespace fg
