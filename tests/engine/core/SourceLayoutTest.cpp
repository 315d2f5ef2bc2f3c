/*
 * Reads the .h and .cpp files under chosen folders as plain text and searches them with regular
 * expressions, so a broken rule fails a test rather than the build. Sources loads the files and
 * BadIncludes turns each refused include into a readable line; the first test joins the two for
 * each layer, while the second runs its own search over the loaded text. Paths hang off
 * GLOAMWICK_SOURCE_DIR, which the build must define as a path string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

// Rules of how the code is arranged that the compiler does not check.
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = GLOAMWICK_SOURCE_DIR;

struct Source {
    fs::path path;
    std::string text;
};

std::vector<Source> Sources(const std::vector<std::string>& folders) {
    std::vector<Source> out;
    for (const std::string& folder : folders) {
        // A missing folder is skipped without complaint, so a caller that needs files must check
        // for an empty result.
        if (!fs::is_directory(kRoot / folder)) continue;
        for (const auto& e : fs::recursive_directory_iterator(kRoot / folder)) {
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(e.path(), std::ios::binary);
            out.push_back(
                {fs::relative(e.path(), kRoot), std::string(std::istreambuf_iterator<char>(in), {})});
        }
    }
    return out;
}

// Every `#include "..."` of one of our folders that `allowed` does not accept.
std::vector<std::string> BadIncludes(const std::vector<Source>& sources, const std::regex& allowed) {
    // Group 1 is the path without its quotes, such as engine/core/Log.h; includes of a sibling
    // like "InputFixture.h" do not match.
    static const std::regex include(R"re(#\s*include\s*"((engine|game)/[^"]*)")re");
    std::vector<std::string> bad;
    for (const Source& s : sources)
        for (std::sregex_iterator it(s.text.begin(), s.text.end(), include), end; it != end; ++it)
            if (!std::regex_match((*it)[1].str(), allowed))
                bad.push_back(s.path.string() + ": " + (*it)[1].str());
    return bad;
}

TEST(SourceLayout, EachLayerIncludesOnlyTheLayersBelowIt) {
    struct Case {
        const char* folder;
        const char* allowed;
    };
    // The folders overlap: files in engine/core go through both rows, and the first is the
    // stricter.
    const Case cases[] = {
        {"engine/core", "engine/(core|math)/.*"},
        {"engine", "engine/.*"},
    };
    for (const Case& c : cases) {
        const auto sources = Sources({c.folder});
        // Without this, a renamed folder would yield no includes and pass.
        ASSERT_FALSE(sources.empty()) << c.folder;
        const auto bad = BadIncludes(sources, std::regex(c.allowed));
        EXPECT_TRUE(bad.empty()) << c.folder << " includes " << ::testing::PrintToString(bad);
    }
}

TEST(SourceLayout, NoCodeChangesWithWhetherOneOfOurHeadersExists) {
    // Spelled in two pieces so that this file does not find itself.
    const std::regex probe(std::string("__has_") + R"re(include\s*\(\s*["<](engine|game)/)re");
    std::vector<std::string> found;
    for (const Source& s : Sources({"engine", "game", "tests", "apps", "bench", "tools"}))
        if (std::regex_search(s.text, probe)) found.push_back(s.path.string());
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

}  // namespace
