// Writes the game's interface pictures, drawn from code, as RGBA PNG files.
//   picgen [OUTDIR] [NAME...] [--list] [--sheet FILE [--zoom K]]
// OUTDIR defaults to content/images. slices.json beside the pictures gives the nine-slice borders.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "ContactSheet.h"
#include "Recipes.h"
#include "engine/scene/Resources.h"

namespace {

// Rewrites the whole slice table on each run, even when only some pictures were asked for. A
// failed open leaves the stream in its failed state, so the one test at the end catches that too.
bool WriteSlices(const std::string& outDir) {
    std::ofstream out(outDir + "/slices.json", std::ios::trunc);
    out << picgen::SliceTable().dump(2) << "\n";
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace picgen;
    std::string outDir;
    std::string sheetPath;
    int zoom = 1;
    std::set<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0) {
            for (const Recipe& r : Recipes())
                std::printf("%-28s %4dx%-4d %s\n", r.name.c_str(), r.width, r.height, r.description.c_str());
            return 0;
        } else if (std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc) {
            sheetPath = argv[++i];
        } else if (std::strcmp(argv[i], "--zoom") == 0 && i + 1 < argc) {
            zoom = std::atoi(argv[++i]);
        } else if (argv[i][0] == '-') {
            // A --sheet or --zoom given last, without its value, also ends up here.
            std::fprintf(stderr, "usage: picgen [OUTDIR] [NAME...] [--list] [--sheet FILE [--zoom K]]\n");
            return 2;
        } else if (outDir.empty()) {
            // The first bare argument is the folder, so names can only follow an explicit OUTDIR:
            // "picgen door" takes door as the folder and draws every recipe.
            outDir = argv[i];
        } else {
            wanted.insert(argv[i]);
        }
    }
    if (outDir.empty()) outDir = eng::Resources::ContentDir() + "/images";
    // Checked before anything is drawn, so a mistyped name writes no files at all.
    for (const std::string& w : wanted)
        if (!FindRecipe(w)) {
            std::fprintf(stderr, "picgen: no recipe named %s (see --list)\n", w.c_str());
            return 2;
        }
    // A failed write is counted and the run goes on; the exit code is then 1, against 2 for bad
    // arguments.
    int failures = 0;
    std::vector<Picture> drawn;
    for (const Recipe& r : Recipes()) {
        if (!wanted.empty() && !wanted.count(r.name)) continue;
        const Picture pic = r.Render();
        const std::string path = outDir + "/" + r.name + ".png";
        std::error_code ec;
        // Done per picture, since a slash in a recipe name would call for a subfolder. The error
        // is dropped because Save then fails and reports the path.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        if (!pic.Save(path)) {
            std::fprintf(stderr, "picgen: cannot write %s\n", path.c_str());
            ++failures;
        } else {
            std::printf("%-28s %4dx%-4d %s\n", r.name.c_str(), r.width, r.height, path.c_str());
        }
        // Kept even when its file could not be written, so the sheet still shows it.
        if (!sheetPath.empty()) drawn.push_back(pic);
    }
    if (!WriteSlices(outDir)) {
        std::fprintf(stderr, "picgen: cannot write %s/slices.json\n", outDir.c_str());
        ++failures;
    }
    if (!sheetPath.empty() && !ContactSheet::Compose(drawn, zoom > 1 ? 4 : 10, zoom).Save(sheetPath)) {
        std::fprintf(stderr, "picgen: cannot write %s\n", sheetPath.c_str());
        ++failures;
    }
    return failures ? 1 : 0;
}
