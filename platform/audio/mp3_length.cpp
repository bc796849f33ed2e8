/*
 * Measures an MP3 by walking from frame to frame, without decoding any sound. after_id3 skips a
 * leading tag, header_at reads each frame's size and sample count, and mp3_length_ms adds up the
 * samples, less what gapless_samples finds in the first frame. Bytes that form no valid header are
 * stepped over one at a time.
 */
#include "platform/audio/mp3_length.hpp"

#include <cstddef>
#include <cstdint>

namespace fg {

namespace {

struct FrameHeader {
    int length = 0;            // bytes, header included
    int samples = 0;           // per channel
    int rate = 0;              // samples per second
    std::size_t side_info = 0; // bytes between the header and a Xing or Info tag
};

unsigned byte_at(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

// The header at `at`, or a length of 0 when no valid frame starts there.
FrameHeader header_at(std::string_view b, std::size_t at)
{
    static constexpr int kbps[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static constexpr int rates[3] = {44100, 48000, 32000};
    FrameHeader h;
    if (at + 4 > b.size() || byte_at(b, at) != 0xFF || (byte_at(b, at + 1) & 0xE0) != 0xE0)
        return h;
    const unsigned version = (byte_at(b, at + 1) >> 3) & 3; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const unsigned layer = 4 - ((byte_at(b, at + 1) >> 1) & 3);
    const unsigned bitrate = byte_at(b, at + 2) >> 4, rate = (byte_at(b, at + 2) >> 2) & 3;
    // Reserved values are refused, and so is bitrate index 0 (free format), whose frame length the
    // header does not tell.
    if (version == 1 || layer == 4 || bitrate == 0 || bitrate == 15 || rate == 3)
        return h;
    const bool mpeg1 = version == 3;
    const int padding = (byte_at(b, at + 2) >> 1) & 1;
    const bool mono = (byte_at(b, at + 3) >> 6) == 3;
    // 44100 becomes 22050 for MPEG-2 and 11025 for MPEG-2.5.
    h.rate = rates[rate] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const int bps = kbps[mpeg1 ? 0 : 1][layer - 1][bitrate] * 1000;
    if (layer == 1) {
        h.samples = 384;
        // Layer 1 counts in slots of 4 bytes, so padding adds 4 bytes, not 1.
        h.length = (12 * bps / h.rate + padding) * 4;
    } else {
        h.samples = layer == 3 && !mpeg1 ? 576 : 1152;
        h.length = h.samples / 8 * bps / h.rate + padding;
    }
    h.side_info = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    return h;
}

std::size_t after_id3(std::string_view b)
{
    if (b.size() < 10 || b.substr(0, 3) != "ID3")
        return 0;
    // Each size byte carries 7 bits: 00 00 02 01 is 2 * 128 + 1 = 257. The header's own 10 bytes,
    // and 10 more for a footer, are not in that count.
    const std::size_t size = (byte_at(b, 6) & 0x7F) << 21 | (byte_at(b, 7) & 0x7F) << 14 |
                             (byte_at(b, 8) & 0x7F) << 7 | (byte_at(b, 9) & 0x7F);
    return 10 + size + ((byte_at(b, 5) & 0x10) ? 10 : 0);
}

// The samples a LAME tag says the encoder added before and after the sound.
std::int64_t gapless_samples(std::string_view b, std::size_t tag)
{
    const std::size_t delays = tag + 141;
    if (delays + 3 > b.size() || b.substr(tag + 120, 4) != "LAME")
        return 0;
    // Two 12-bit numbers share three bytes: 24 04 E5 hold 576 and 1253, together 1829.
    const unsigned d0 = byte_at(b, delays), d1 = byte_at(b, delays + 1), d2 = byte_at(b, delays + 2);
    return (d0 << 4 | d1 >> 4) + ((d1 & 0xF) << 8 | d2);
}

} // namespace

int mp3_length_ms(std::string_view bytes)
{
    std::int64_t samples = 0;
    int rate = 0;
    bool first = true;
    for (std::size_t at = after_id3(bytes); at + 4 <= bytes.size();) {
        const FrameHeader h = header_at(bytes, at);
        if (h.length <= 0) {
            ++at; // not a frame: look for the next sync
            continue;
        }
        const std::size_t tag = at + 4 + h.side_info;
        // A Xing or Info frame carries data about the stream and no sound, so its own samples are
        // not counted.
        const bool info = first && tag + 4 <= bytes.size() &&
                          (bytes.substr(tag, 4) == "Xing" || bytes.substr(tag, 4) == "Info");
        if (info)
            samples -= gapless_samples(bytes, tag);
        else
            samples += h.samples;
        rate = h.rate;
        first = false;
        at += static_cast<std::size_t>(h.length);
    }
    // An Info frame that takes off 1829 samples, then 100 frames of 1152 at 44100 Hz, leave 113371
    // samples: 2570 ms.
    return rate > 0 && samples > 0 ? static_cast<int>(double(samples) * 1000.0 / rate) : 0;
}

} // namespace fg
