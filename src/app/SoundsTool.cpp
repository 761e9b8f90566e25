/*
 * Renders a fixed list of the game's sounds and writes each one as a stereo WAV file in the folder
 * given, printing its path and length. The files are written in list order and the first failure
 * ends the run, leaving the earlier files in place.
 */
#include "app/SoundsTool.h"
#include <cstdio>
#include <filesystem>
#include <utility>
#include "content/GameSounds.h"
#include "platform/audio/WavWriter.h"

namespace {

const char* Usage =
    "usage: coinstack sounds export DIR\n"
    "  export  write each of the game's sounds as DIR/NAME.wav (48 kHz, 16-bit; stereo, mono\n"
    "          sounds on both channels)\n";

// Rendering comes before the samples are read. The file is named after the clip, so clip names
// have to differ or a later sound would replace an earlier one.
bool Export(const AudioClip& clip, const std::filesystem::path& dir) {
    clip.Render();
    const float* s = clip.Samples();
    // Two floats for each frame, left then right: frame 3 lies at indexes 6 and 7. A mono clip has
    // one float a frame, which is copied to both.
    std::vector<float> stereo(static_cast<std::size_t>(clip.frames()) * 2);
    for (int i = 0; i < clip.frames(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        stereo[2 * at] = clip.channels() == 2 ? s[2 * at] : s[at];
        stereo[2 * at + 1] = clip.channels() == 2 ? s[2 * at + 1] : s[at];
    }
    WavWriter out;
    std::string error;
    const std::filesystem::path path = dir / (clip.name() + ".wav");
    // The steps stop at the first that fails, and closing counts as one of them. If the writer
    // gave no reason, the message names the path instead.
    if (!out.Open(path, AudioClip::kSampleRate, error) || !out.Write(stereo.data(), clip.frames()) || !out.Close()) {
        std::fprintf(stderr, "coinstack sounds: %s\n",
                     error.empty() ? ("cannot write " + path.string()).c_str() : error.c_str());
        return false;
    }
    std::printf("%s  %.2f s\n", path.string().c_str(), static_cast<double>(clip.length()));
    return true;
}

}  // namespace

int RunSoundsTool(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "export") {
        // Help goes to stdout when asked for or when no words were given, but only a lone --help
        // returns 0; an empty command still returns 2.
        std::fputs(Usage, args.empty() || args[0] == "--help" ? stdout : stderr);
        return args.size() == 1 && args[0] == "--help" ? 0 : 2;
    }
    const std::filesystem::path dir = args[1];
    std::error_code ec;
    // The error code form does not throw; whether the folder can be used is decided by writing the
    // files.
    std::filesystem::create_directories(dir, ec);
    const AudioClipRef clips[] = {GameSounds::CoinClink("Exchange"),
                                  GameSounds::CoinClink("Ethereum"),
                                  GameSounds::CoinClink("Dogecoin"),
                                  GameSounds::CoinClink("Supercoin"),
                                  GameSounds::NotesFlutter(),
                                  GameSounds::CashRegister(),
                                  GameSounds::PurchaseFanfare(),
                                  GameSounds::UpgradeChime(),
                                  GameSounds::Whoosh(),
                                  GameSounds::UiClick(),
                                  GameSounds::Rain(),
                                  GameSounds::MusicSunnyShift(),
                                  GameSounds::MusicNightShift()};
    for (const AudioClipRef& clip : clips)
        if (!Export(*clip, dir)) return 1;
    return 0;
}
