#pragma once
// The file tests' own folders, reads and writes of whole files, and the names
// a folder holds: plain C++, no Qt, for the tests that run without it too.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace app::testing {

// A folder of the test's own, removed with what it holds; its path is "" where
// none could be made.
class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vc-files-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// What bytesOf gives for a file that cannot be read (none there).
inline const std::string kUnreadable = "(unreadable)";

inline std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : kUnreadable;
}

// The file at `path` made to hold `bytes` whole; false when it cannot be.
inline bool put(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())).flush());
}

// How many times `part` stands in `text`.
inline int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Every name in the folder, hidden ones too.
inline std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(folder, error))
        names.insert(e.path().filename().string());
    return names;
}

}  // namespace app::testing
