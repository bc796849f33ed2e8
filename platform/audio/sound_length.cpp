/*
 * Asks mpg123 for a file's sample count and rate and turns them into milliseconds; a step that
 * fails gives 0.
 */
#include "platform/audio/sound_length.hpp"

#include <mpg123.h>

#include <memory>

namespace fg {

int sound_length_ms(const std::string& path)
{
    struct Closer {
        void operator()(mpg123_handle* h) const
        {
            mpg123_close(h);
            mpg123_delete(h);
        }
    };
    std::unique_ptr<mpg123_handle, Closer> handle(mpg123_new(nullptr, nullptr));
    // The scan reads through the whole file, so mpg123_length below returns a real count rather
    // than an estimate.
    if (!handle || mpg123_open(handle.get(), path.c_str()) != MPG123_OK || mpg123_scan(handle.get()) != MPG123_OK)
        return 0;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0)
        return 0;
    const off_t samples = mpg123_length(handle.get());
    return samples > 0 ? static_cast<int>(double(samples) * 1000.0 / double(rate)) : 0;
}

} // namespace fg
