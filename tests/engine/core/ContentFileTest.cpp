/*
 * Gives content files that cannot be read to the engine's loaders and checks that the report names
 * the file and the problem. A table wraps the loaders behind one signature that returns the
 * reported text, whether it came from an error list, an out parameter or the log, and two of the
 * tests run their bad files through that table. A loader added as a new row is then covered by
 * both. The last test calls the shared text reader directly to check its size limits.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/console/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputBindings.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace {

namespace fs = std::filesystem;

// The smallest record a catalogue can be loaded for; its field is also a key in the file with the
// huge number.
struct Shelf {
    float m_Height = 1;
    static void Describe(eng::TypeBuilder<Shelf>& d) { d.Field("m_Height", &Shelf::m_Height); }
};

std::string DataDir() {
    return std::getenv("GLOAMWICK_DATA_DIR");
}

std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = DataDir() + "/" + name;
    // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
    // statement, so the file is complete before its path is handed out.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

std::string Logged(const eng::LogCapture& log) {
    std::string out;
    for (const auto& l : log.Lines()) out += l.text + "\n";
    return out;
}

class ContentFileTest : public ::testing::Test {
protected:
    // The cache is reached through static calls, not through the engine, so it is emptied after
    // each test. The engine member still exists at this point.
    void TearDown() override { eng::Resources::ClearCache(); }
    eng::Engine engine;
};

// Every reader of a content file, each returning what it reported about the file at `path`.
struct Reader {
    const char* kind;
    // False for scripts, whose text is not JSON and so has no number to parse.
    bool json;
    // Also expects the load to fail wherever the loader's result tells.
    std::function<std::string(eng::Engine&, const std::string& path)> read;
};

const Reader kReaders[] = {
    {"scene", true,
     [](eng::Engine& e, const std::string& p) {
         EXPECT_FALSE(e.Scenes().Load(p));
         return Joined(e.Scenes().LastErrors());
     }},
    {"template", true,
     [](eng::Engine& e, const std::string& p) {
         // The scene around the path is well formed, so the fault lies in the template file. The
         // path is pasted in unescaped and must hold no quote or backslash.
         EXPECT_FALSE(
             e.Scenes().LoadFromText(R"({ "objects": [ { "template": ")" + p + R"(" } ] })", "s.json"));
         return Joined(e.Scenes().LastErrors());
     }},
    {"script", false,
     [](eng::Engine&, const std::string& p) {
         std::string err;
         EXPECT_FALSE(eng::ScriptRunner::FromFile(p, err));
         return err;
     }},
    {"catalogue", true,
     [](eng::Engine&, const std::string& p) {
         // This loader reports to the log, so the capture has to be in place before the call.
         eng::LogCapture log;
         EXPECT_EQ(eng::Resources::LoadCatalogue<Shelf>(p), nullptr);
         return Logged(log);
     }},
    {"input bindings", true,
     [](eng::Engine&, const std::string& p) {
         eng::LogCapture log;
         eng::InputBindings::Load(p);
         return Logged(log);
     }},
    {"animation clip", true,
     [](eng::Engine&, const std::string& p) {
         eng::LogCapture log;
         EXPECT_EQ(eng::AnimationClip::LoadAsset(p), nullptr);
         return Logged(log);
     }},
    {"animator controller", true,
     [](eng::Engine&, const std::string& p) {
         eng::LogCapture log;
         EXPECT_EQ(eng::AnimatorController::LoadAsset(p), nullptr);
         return Logged(log);
     }},
};

// A number beyond a double's range is a parse error naming the file, from every reader.
TEST_F(ContentFileTest, NumberBeyondDoubleRangeIsAParseError) {
    // A double ends near 1.8e308. The parser gives up on the number itself, whatever key it stands
    // under, so one file serves all the JSON readers.
    const std::string path =
        WriteFile("huge.json", R"({ "objects": [], "m_Height": 1e400, "length": 1e400 })");
    for (const auto& r : kReaders) {
        if (!r.json) continue;
        SCOPED_TRACE(r.kind);
        const std::string said = r.read(engine, path);
        EXPECT_NE(said.find(path + ": parse error"), std::string::npos) << said;
    }
}

// Only regular files are read: a folder or a device is refused by name before any byte is read.
TEST_F(ContentFileTest, FoldersAndDevicesAreRefused) {
    const std::string folder = DataDir() + "/folder.json";
    fs::create_directories(folder);
    // Named .json so that a scene name reaches it as a path.
    const std::string zero = DataDir() + "/zero.json";
    std::error_code ec;
    // With an error code a link left by an earlier run is no exception, and the old link serves as
    // well. The device never reaches an end, so a loader that simply read on would not return.
    fs::create_symlink("/dev/zero", zero, ec);
    const struct {
        std::string path;
        const char* problem;
    } cases[] = {{folder, "is a folder, not a file"}, {zero, "is not a regular file"}};
    for (const auto& c : cases)
        for (const auto& r : kReaders) {
            SCOPED_TRACE(std::string(r.kind) + " " + c.path);
            const std::string said = r.read(engine, c.path);
            EXPECT_NE(said.find(c.path + ": " + c.problem), std::string::npos) << said;
        }
}

TEST_F(ContentFileTest, FilesBeyondTheirKindsLimitAreRefused) {
    // One byte more than a script may hold: 1,048,577 against 1,048,576.
    const std::string big =
        WriteFile("big.txt", std::string(eng::MaxFileBytes(eng::FileKind::Script) + 1, '#'));
    std::string err;
    EXPECT_FALSE(eng::TextFile::Read(big, eng::FileKind::Script, &err));
    EXPECT_EQ(err, big + ": larger than the 1 MiB a script may hold");
    // The same file is fine as a catalogue, as the limit belongs to the kind and not to the
    // reader.
    EXPECT_TRUE(eng::TextFile::Read(big, eng::FileKind::Catalogue, &err));
    // A file that reports no size (as /proc files do) is still cut off at the limit.
    EXPECT_FALSE(eng::TextFile::Read("/proc/self/maps", 16, "a test file", &err));
    EXPECT_EQ(err, "/proc/self/maps: larger than the 16 bytes a test file may hold");
    // The limit itself is allowed: 16 bytes pass where 16 is the most, and come back whole.
    const std::string exact = WriteFile("exact.txt", std::string(16, 'x'));
    EXPECT_EQ(eng::TextFile::Read(exact, 16, "a test file", &err), std::string(16, 'x'));
}

}  // namespace
