#pragma once
// A file system of a test's own: a FUSE server on the raw /dev/fuse (no
// library), mounted on a folder of its own in the machine's folder for
// temporary files, answering on a thread of its own. A test's file system
// derives from it, answers each request in handle() (the set-up is answered
// here) and calls start() once it is whole and stop() before its own parts go.
// Mounting needs /dev/fuse and the right to mount (root); where either is
// missing, unavailable() says why, which REQUIRE_MOUNT (mounts.h) tells. No Qt.
#include <linux/fuse.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "mounts.h"

namespace app::testing {

class FuseServer {
public:
    FuseServer(const FuseServer&) = delete;
    FuseServer& operator=(const FuseServer&) = delete;

    const std::string& unavailable() const { return why_; }
    std::string folder() const { return folder_; }

protected:
    // `name` is the file system's type as the mount table shows it.
    explicit FuseServer(const char* name) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("vc-" + std::string(name) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            why_ = std::string("no folder to mount on: ") + std::strerror(errno);
            return;
        }
        folder_ = pattern;
        fd_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fd_ < 0) {
            why_ = std::string("/dev/fuse cannot be opened: ") + std::strerror(errno);
            return;
        }
        const std::string options = "fd=" + std::to_string(fd_) +
                                    ",rootmode=40000,user_id=" + std::to_string(::getuid()) +
                                    ",group_id=" + std::to_string(::getgid());
        if (::mount(name, folder_.c_str(), ("fuse." + std::string(name)).c_str(), MS_NOSUID | MS_NODEV,
                    options.c_str()) != 0) {
            why_ = std::string("a FUSE file system cannot be mounted here: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
    }
    virtual ~FuseServer() {
        stop();
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        // Closing the device ends the connection: a request still held fails now.
        if (fd_ >= 0) ::close(fd_);
        for (int f : wake_)
            if (f >= 0) ::close(f);
        if (!folder_.empty()) ::rmdir(folder_.c_str());
    }

    void start() {
        if (mounted_) thread_ = std::thread([this] { serve(); });
    }
    void stop() {
        stop_ = true;
        if (wake_[1] >= 0) (void)!::write(wake_[1], "x", 1);
        if (thread_.joinable()) thread_.join();
    }

    // One request, on the server's thread; every one but FORGET, BATCH_FORGET
    // and INTERRUPT wants its reply.
    virtual void handle(const fuse_in_header& in, const char* body) = 0;
    // Between requests, at least every `pollMs`: answers a test holds.
    virtual void idle() {}

    void reply(std::uint64_t unique, int error, const void* data = nullptr, std::size_t size = 0) {
        fuse_out_header out{};
        out.len = static_cast<std::uint32_t>(sizeof out + (error ? 0 : size));
        out.error = -error;
        out.unique = unique;
        iovec parts[2] = {{&out, sizeof out}, {const_cast<void*>(data), error ? 0 : size}};
        (void)!::writev(fd_, parts, error || !size ? 1 : 2);
    }
    // A folder's entries from `offset` on: its own two, then `names` (name, node).
    void dirEntries(std::uint64_t unique, std::uint64_t offset,
                    std::vector<std::pair<std::string, std::uint64_t>> names) {
        names.insert(names.begin(), {{".", FUSE_ROOT_ID}, {"..", FUSE_ROOT_ID}});
        std::vector<char> out;
        for (std::uint64_t i = offset; i < names.size(); ++i) {
            const std::size_t len = names[i].first.size();
            std::vector<char> entry(FUSE_DIRENT_ALIGN(FUSE_NAME_OFFSET + len), 0);
            auto* d = reinterpret_cast<fuse_dirent*>(entry.data());
            d->ino = names[i].second;
            d->off = i + 1;
            d->namelen = static_cast<std::uint32_t>(len);
            d->type = i < 2 ? DT_DIR : DT_REG;
            std::memcpy(entry.data() + FUSE_NAME_OFFSET, names[i].first.data(), len);
            out.insert(out.end(), entry.begin(), entry.end());
        }
        reply(unique, 0, out.data(), out.size());
    }

    // A CREATE's answer: the new file's entry, opened with every read and write
    // coming here, none from a cache.
    void created(std::uint64_t unique, std::uint64_t node, const fuse_attr& attr) {
        struct {
            fuse_entry_out entry;
            fuse_open_out open;
        } out{};
        out.entry.nodeid = node;
        out.entry.attr = attr;
        out.open.fh = node;
        out.open.open_flags = FOPEN_DIRECT_IO;
        reply(unique, 0, &out, sizeof out);
    }
    // A GETATTR's or a SETATTR's answer.
    void attributes(std::uint64_t unique, const fuse_attr& attr) {
        fuse_attr_out out{};
        out.attr = attr;
        reply(unique, 0, &out, sizeof out);
    }

    // The files a test's file system makes, by node.
    struct File {
        std::string name, bytes;
    };
    using Files = std::map<std::uint64_t, File>;
    static std::uint64_t named(const Files& files, const std::string& name) {
        for (const auto& [node, f] : files)
            if (f.name == name) return node;
        return 0;
    }
    // An UNLINK or a RENAME among `files` (a name that is not among them is not there).
    void unlinkOrRename(Files& files, const fuse_in_header& in, const char* body) {
        const char* name = body + (in.opcode == FUSE_RENAME ? sizeof(fuse_rename_in) : 0);
        const std::uint64_t node = named(files, name);
        if (!node) return reply(in.unique, ENOENT);
        if (in.opcode == FUSE_UNLINK) {
            files.erase(node);
        } else {
            const std::string to(name + std::strlen(name) + 1);
            if (const std::uint64_t there = named(files, to)) files.erase(there);
            files[node].name = to;
        }
        reply(in.unique, 0);
    }
    // The requests every file system here answers alike: a folder opened, the
    // file system's sizes, the calls that only want their yes; anything else is
    // not done here.
    void answerCommon(const fuse_in_header& in) {
        switch (in.opcode) {
        case FUSE_OPENDIR: {
            fuse_open_out out{};
            out.fh = 1;
            return reply(in.unique, 0, &out, sizeof out);
        }
        case FUSE_STATFS: {
            fuse_statfs_out out{};
            out.st.bsize = out.st.frsize = 4096;
            out.st.namelen = 255;
            return reply(in.unique, 0, &out, sizeof out);
        }
        case FUSE_FORGET:
        case FUSE_BATCH_FORGET:
        case FUSE_INTERRUPT: return;  // no answer is wanted
        case FUSE_FSYNC:
        case FUSE_FLUSH:
        case FUSE_RELEASE:
        case FUSE_RELEASEDIR:
        case FUSE_ACCESS:
        case FUSE_DESTROY: return reply(in.unique, 0);
        default: return reply(in.unique, ENOSYS);
        }
    }

    int pollMs = 50;

private:
    void serve() {
        std::vector<char> buffer(1 << 20);
        while (!stop_) {
            idle();
            pollfd ask[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (::poll(ask, wake_[0] >= 0 ? 2 : 1, pollMs) <= 0 || !(ask[0].revents & POLLIN)) continue;
            const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
            if (n < static_cast<ssize_t>(sizeof(fuse_in_header))) {
                if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT)) continue;
                return;  // unmounted
            }
            const auto* in = reinterpret_cast<const fuse_in_header*>(buffer.data());
            const char* body = buffer.data() + sizeof(fuse_in_header);
            if (in->opcode != FUSE_INIT) {
                handle(*in, body);
                continue;
            }
            const auto* init = reinterpret_cast<const fuse_init_in*>(body);
            fuse_init_out out{};
            out.major = FUSE_KERNEL_VERSION;
            out.minor = FUSE_KERNEL_MINOR_VERSION;
            out.max_readahead = init->max_readahead;
            out.max_background = 16;
            out.congestion_threshold = 12;
            out.max_write = 4096;
            out.time_gran = 1;
            out.max_pages = 1;
            reply(in->unique, 0, &out, sizeof out);
        }
    }

    std::string folder_, why_;
    int fd_ = -1;
    int wake_[2] = {-1, -1};
    bool mounted_ = false;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

}  // namespace app::testing
