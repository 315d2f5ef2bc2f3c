/*
 * Reads, replaces and deletes a save as one block of text, without looking at its contents. Write
 * uses POSIX calls because it needs fsync, which the standard streams do not offer. Read tests the
 * file's kind and size before loading it into memory.
 */
#include "game/save/SaveFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/platform/DataDirectory.h"

namespace Tavrin {
namespace fs = std::filesystem;

namespace {
// Returns false in all cases, so a caller can report and leave in one statement.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}
}  // namespace

fs::path SaveFile::DefaultPath() {
    return eng::DataDirectory::Path() / "level.save";
}

bool SaveFile::Write(const fs::path& file, const std::string& text, std::string* error) {
    std::error_code ec;
    // A failure here is not reported by itself; it shows when the open below fails.
    fs::create_directories(file.parent_path(), ec);
    // Kept in the same directory because rename cannot replace a file across file systems.
    const fs::path temp = file.string() + ".new";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create " + temp.string());
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(temp.c_str());
            return Fail(error, "cannot write " + temp.string());
        }
        // A write may take less than asked: of 10000 bytes it may accept 4096, and the loop goes
        // on with the remaining 5904.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data must be on the disk before the name points at it.
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return Fail(error, "cannot flush " + temp.string());
    }
    ::close(fd);
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return Fail(error, "cannot replace " + file.string());
    }
    // The rename is a change to the directory, so that is flushed too. Its failure is ignored, as
    // the new file is already in place.
    if (const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::string> SaveFile::Read(const fs::path& file, std::string* error) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        if (error) *error = file.string() + ": no save";
        return std::nullopt;
    }
    const auto size = fs::file_size(file, ec);
    if (ec || size > kMaxBytes) {
        if (error) *error = file.string() + ": too large for a save";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        if (error) *error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    return text.str();
}

// A file that is not there is no error, and no failure is reported.
void SaveFile::Remove(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
}

}  // namespace Tavrin
