// Writes the game's sound clips, synthesised from code, as 16-bit mono WAV files.
//   soundgen [--out DIR] [--list] [NAME...]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Recipes.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/scene/Resources.h"

// Works in three passes: parse the arguments, check the requested names against Recipes(), then
// render, encode and write the matching clips. Returns 2 for a bad option or unknown name, 1 if a
// clip could not be written, otherwise 0.
int main(int argc, char** argv) {
    using namespace soundgen;
    std::string outDir = eng::Resources::ContentDir() + "/sounds";
    std::set<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        // A trailing --out with no value fails the i + 1 test and falls through to the '-' branch,
        // which prints the usage.
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            outDir = argv[++i];
        } else if (std::strcmp(argv[i], "--list") == 0) {
            for (const Recipe& r : Recipes())
                std::printf("%-28s %-5s %s\n", r.name.c_str(), r.loop ? "loop" : "", r.description.c_str());
            return 0;
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: soundgen [--out DIR] [--list] [NAME...]\n");
            return 2;
        } else {
            wanted.insert(argv[i]);
        }
    }
    // Names are checked before any output, so one misspelt name stops the run with nothing
    // written.
    for (const std::string& w : wanted) {
        bool known = false;
        for (const Recipe& r : Recipes()) known = known || r.name == w;
        if (!known) {
            std::fprintf(stderr, "soundgen: no recipe named %s (see --list)\n", w.c_str());
            return 2;
        }
    }
    std::error_code ec;
    // The error_code overload does not throw; if the directory is missing, the opens below fail
    // and are counted.
    std::filesystem::create_directories(outDir, ec);
    int failures = 0;
    for (const Recipe& r : Recipes()) {
        // An empty set means no names were given, so every recipe is written.
        if (!wanted.empty() && !wanted.count(r.name)) continue;
        const Signal s = Render(r);
        const auto bytes = eng::AudioDecoder::EncodeWav(synth::ToPcm(s), 1, kRate);
        const std::string path = outDir + "/" + r.name + ".wav";
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Close before testing the stream, because buffered bytes may only fail when flushed; a
        // failed open is caught here too.
        out.close();
        if (!out) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%-28s %5.2f s %7zu bytes  %s\n", r.name.c_str(), double(s.size()) / kRate, bytes.size(),
                    path.c_str());
    }
    return failures ? 1 : 0;
}
