/*
 * Removal only sets a flag shared with the handle; the entry itself goes after a run.
 */
#include "platform/core/frame_callbacks.hpp"

namespace fg {

FrameCallbacks::Handle FrameCallbacks::add(Callback callback)
{
    auto removed = std::make_shared<bool>(false);
    m_entries.push_back({removed, std::move(callback)});
    return Handle(removed);
}

void FrameCallbacks::run()
{
    // Iterating a copy lets callbacks add entries, which first run next time.
    const auto current = m_entries;
    for (const auto& entry : current)
        if (!*entry.removed)
            guarded(faults, "frame", entry.callback);
    std::erase_if(m_entries, [](const Entry& entry) { return *entry.removed; });
}

} // namespace fg
