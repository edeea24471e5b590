#pragma once
// A small disk of the test's own: a tmpfs of a few pages and inodes, which a
// test can fill up.
#include <QDir>
#include <string>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "mounts.h"

namespace app::testing {

// A tmpfs of the test's own, of `pages` pages and `inodes` inodes; mounting
// needs the right to mount (root): where it is missing, unavailable() says why.
class SmallDisk {
public:
    SmallDisk(int pages, int inodes) {
        std::string pattern = QDir::tempPath().toStdString() + "/vc-small-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            why_ = std::string("no folder to mount on: ") + std::strerror(errno);
            return;
        }
        folder_ = pattern;
        const std::string options = "size=" + std::to_string(pages * 4) + "k,nr_inodes=" + std::to_string(inodes);
        if (::mount("vc-small", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            why_ = std::string("a tmpfs cannot be mounted here: ") + std::strerror(errno);
        else mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        if (!folder_.empty()) ::rmdir(folder_.c_str());
    }
    const std::string& unavailable() const { return why_; }
    std::string path(const std::string& name) const { return folder_ + "/" + name; }
    const std::string& folder() const { return folder_; }
    // Every free block taken by a filler, then every free inode by empty files.
    void fill() {
        const int fd = ::open(path("filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string page(4096, 'f');
        while (fd >= 0 && ::write(fd, page.data(), page.size()) > 0) {}
        if (fd >= 0) ::close(fd);
        for (int i = 0;; ++i) {
            const int e = ::open(path("i" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (e < 0) break;
            ::close(e);
        }
    }

private:
    std::string folder_, why_;
    bool mounted_ = false;
};

}  // namespace app::testing
