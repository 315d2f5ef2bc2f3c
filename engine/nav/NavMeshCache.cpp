/*
 * Keeps built meshes on disk under a key made from everything that went into them, so that a
 * changed level simply misses. FileFor turns the key into a path, and Load and Store meet at that
 * path. Load also compares the key inside the file with the one asked for, and removes a file it
 * cannot use. Without a data directory the path is empty and both give up quietly.
 */
#include "engine/nav/NavMeshCache.h"

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/nav/NavMeshFile.h"
#include "engine/nav/detail/ContentHash.h"
#include "engine/platform/DataDirectory.h"

namespace eng {

namespace fs = std::filesystem;

std::uint64_t NavMeshCache::Hash(const NavGeometry& g, const NavSettings& s) {
    using navdetail::HashBytes;
    // Bump the salt when the build itself changes, so old files are not mistaken for new ones.
    std::uint64_t h = HashBytes(navdetail::kHashSeed, "gloamwick-nav-2", 15);
    // Copied field by field, so padding inside NavSettings never reaches the hash.
    const float f[] = {s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope, s.cellSize, s.cellHeight};
    const int i[] = {s.tileSize, s.maxObstacles};
    h = HashBytes(h, f, sizeof f);
    h = HashBytes(h, i, sizeof i);
    // The counts mark where the vertices end. Without them, 3 vertices with 3 indices and 4
    // vertices with none would both be 48 bytes of input and could collide.
    const std::uint64_t counts[] = {g.vertices.size(), g.indices.size()};
    h = HashBytes(h, counts, sizeof counts);
    if (!g.vertices.empty()) h = HashBytes(h, g.vertices.data(), g.vertices.size() * sizeof(Vector3));
    if (!g.indices.empty()) h = HashBytes(h, g.indices.data(), g.indices.size() * sizeof(int));
    return h;
}

fs::path NavMeshCache::Directory() {
    fs::path base = DataDirectory::Path();
    if (base.empty()) return {};
    return base / "navcache";
}

fs::path NavMeshCache::FileFor(std::uint64_t hash) {
    fs::path dir = Directory();
    if (dir.empty()) return {};
    // Padded to 16 hex digits: a hash of 255 gives 00000000000000ff.navmesh.
    return dir / fmt::format("{:016x}.navmesh", hash);
}

std::unique_ptr<NavMesh> NavMeshCache::Load(std::uint64_t hash) {
    const fs::path file = FileFor(hash);
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec)) return nullptr;
    std::string why;
    std::unique_ptr<NavMesh> mesh;
    // Far larger than any level's mesh: not something to read into memory.
    constexpr std::uintmax_t kMaxBytes = 256u << 20;
    // When the size cannot be read, file_size returns the largest possible value, so that case
    // ends here too.
    if (fs::file_size(file, ec) > kMaxBytes) {
        Log::Warning("nav mesh cache {}: implausibly large; building the mesh again", file.string());
        fs::remove(file, ec);
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        why = "could not be read";
    else
        mesh = NavMeshFile::Read(bytes.data(), bytes.size(), &why);
    // Catches an intact file that was renamed or copied under another key.
    if (mesh && mesh->ContentHash() != hash) {
        mesh.reset();
        why = "belongs to other geometry";
    }
    if (!mesh) {
        Log::Warning("nav mesh cache {}: {}; building the mesh again", file.string(), why);
        fs::remove(file, ec);
    }
    return mesh;
}

bool NavMeshCache::Store(const NavMesh& mesh) {
    const fs::path file = FileFor(mesh.ContentHash());
    if (file.empty()) return false;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const std::vector<std::uint8_t> bytes = NavMeshFile::Write(mesh);
    // The process id keeps two running games from writing the same temporary file. It sits beside
    // the target because a rename works only within one file system.
    const fs::path tmp = file.string() + fmt::format(".{}.tmp", ::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing before the check brings out errors such as a full disk; the block then closes
        // the file before it is renamed.
        out.flush();
        if (!out) {
            Log::Warning("nav mesh cache: could not write {}", tmp.string());
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, file, ec);
    if (ec) {
        Log::Warning("nav mesh cache: could not write {}: {}", file.string(), ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace eng
