/*
 * Streams float samples into a WAV file whose length is unknown until the end. Open writes a
 * 44-byte header with both size fields left at zero, each Write appends samples and adds to the
 * frame count, and Close seeks back to fill in the sizes from that count. A failed write is
 * remembered until a later Open succeeds, so Close reports it too.
 */
#include "platform/audio/WavWriter.h"
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
// WAV fields are little-endian; taking the bytes by shifts gives that order on any machine.
void Put16(unsigned char* p, std::uint16_t v) {
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void Put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}
constexpr int kHeaderBytes = 44;
constexpr int kChannels = 2;
}  // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::filesystem::path& path, int sampleRate, std::string& error) {
    Close();
    _file = std::fopen(path.c_str(), "wb");
    if (!_file) {
        error = "cannot write '" + path.string() + "': " + std::strerror(errno);
        return false;
    }
    _path = path;
    _frames = 0;
    _failed = false;
    std::array<unsigned char, kHeaderBytes> h{};
    std::memcpy(h.data(), "RIFF", 4);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    Put32(h.data() + 16, 16);
    Put16(h.data() + 20, 1);  // PCM
    Put16(h.data() + 22, kChannels);
    Put32(h.data() + 24, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: 48000 Hz x 2 channels x 2 bytes gives 192000.
    Put32(h.data() + 28, static_cast<std::uint32_t>(sampleRate * kChannels * 2));
    Put16(h.data() + 32, kChannels * 2);
    Put16(h.data() + 34, 16);
    std::memcpy(h.data() + 36, "data", 4);
    if (std::fwrite(h.data(), 1, h.size(), _file) != h.size()) {
        error = "cannot write '" + path.string() + "'";
        std::fclose(_file);
        _file = nullptr;
        return false;
    }
    return true;
}

bool WavWriter::Write(const float* stereo, int frames) {
    if (!_file || frames <= 0) return _file != nullptr;
    unsigned char buf[1024 * 4];
    int done = 0;
    while (done < frames) {
        const int n = std::min(frames - done, 1024);
        for (int i = 0; i < n * kChannels; ++i) {
            float s = stereo[static_cast<std::ptrdiff_t>(done) * kChannels + i];
            s = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
            // Scaling by 32767 keeps both ends symmetric: 1.0 gives 32767, -1.0 gives -32767, and
            // 0.5 gives 16383.5, rounded to 16384.
            const long v = std::lround(s * 32767.0f);
            Put16(buf + 2 * i, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
        }
        if (std::fwrite(buf, 1, static_cast<std::size_t>(n) * kChannels * 2, _file) !=
            static_cast<std::size_t>(n) * kChannels * 2)
            _failed = true;
        done += n;
    }
    _frames += frames;
    return !_failed;
}

bool WavWriter::Close() {
    if (!_file) return true;
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(_frames) * kChannels * 2;
    unsigned char size[4];
    bool ok = !_failed;
    // A file past 4 GiB cannot say its size; players of such files read to the end.
    const std::uint32_t data32 = dataBytes > 0xFFFFFFF0ull ? 0xFFFFFFF0u : static_cast<std::uint32_t>(dataBytes);
    // The RIFF size leaves out the file's first 8 bytes: 100 frames are 400 data bytes, so 436
    // goes here and 400 at offset 40.
    Put32(size, data32 + kHeaderBytes - 8);
    ok = ok && std::fseek(_file, 4, SEEK_SET) == 0 && std::fwrite(size, 1, 4, _file) == 4;
    Put32(size, data32);
    ok = ok && std::fseek(_file, 40, SEEK_SET) == 0 && std::fwrite(size, 1, 4, _file) == 4;
    // fclose stands first so the file is closed even after an earlier failure; it also flushes, so
    // its result counts.
    ok = std::fclose(_file) == 0 && ok;
    _file = nullptr;
    return ok;
}
