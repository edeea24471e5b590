#pragma once
// A file system of the test's own that does not answer, as a hung network share
// does: a FUSE server on the raw /dev/fuse (no library), mounted on a folder of
// its own, holding one file, build.txt, whose reads are answered only when the
// test lets them be (or after `holdMs`), and answering a look-up of a name that
// starts with "hang" only after `holdMs` (that it is not there). It also holds
// interrupted.txt, whose every read fails with EINTR, and takes new files; the
// writes to one whose name starts with "slow" are answered as reads are; a file
// made here is read and opened for writing at once. Mounting needs /dev/fuse and the right to mount
// (root); where either is missing, unavailable() says why and the tests skip.
#include <linux/fuse.h>

#include <QDir>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "drive/lib/driver.h"

namespace app::testing {

class StalledFileSystem {
public:
    explicit StalledFileSystem(std::string content, int holdMs = 20000)
        : content_(std::move(content)), holdMs_(holdMs) {
        // In the machine's folder for temporary files (TMPDIR, as QDir::tempPath reads it).
        std::string pattern = QDir::tempPath().toStdString() + "/vc-stalled-XXXXXX";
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
        const std::string options = "fd=" + std::to_string(fd_) + ",rootmode=40000,user_id=" +
                                    std::to_string(::getuid()) + ",group_id=" + std::to_string(::getgid());
        if (::mount("stalledfs", folder_.c_str(), "fuse.stalledfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            why_ = std::string("a FUSE file system cannot be mounted here: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        if (::pipe2(wake_, O_CLOEXEC) != 0) wake_[0] = wake_[1] = -1;
        thread_ = std::thread([this] { serve(); });
    }

    ~StalledFileSystem() {
        stop_ = true;
        if (wake_[1] >= 0) (void)!::write(wake_[1], "x", 1);
        if (thread_.joinable()) thread_.join();
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
        // Closing the device ends the connection: a read still held fails now.
        if (fd_ >= 0) ::close(fd_);
        for (int f : wake_)
            if (f >= 0) ::close(f);
        if (!folder_.empty()) ::rmdir(folder_.c_str());
    }

    const std::string& unavailable() const { return why_; }
    std::string folder() const { return folder_; }
    std::string file() const { return folder_ + "/build.txt"; }
    std::string interrupted() const { return folder_ + "/interrupted.txt"; }
    int readsAsked() const { return readsAsked_; }
    int lookupsHeld() const { return lookupsHeld_; }
    int interruptedReads() const { return interruptedReads_; }
    // Whether interrupted.txt has been let go (closed by everyone who opened it).
    bool interruptedLetGo() const { return interruptedLetGo_; }
    int writesHeld() const { return writesHeld_; }
    // How many held reads, look-ups and writes have been answered, by the test
    // or by the hold running out: a test of "before the share answered" reads it.
    int heldAnswered() const { return heldAnswered_; }
    // Every held read is answered now, and later ones at once.
    void answerReads() { answerNow_ = true; }
    // The same for writes.
    void answerWrites() { answerWritesNow_ = true; }
    // The names in the folder now, build.txt among them.
    std::vector<std::string> names() const {
        std::lock_guard<std::mutex> hold(madeLock_);
        std::vector<std::string> all{"build.txt"};
        for (const auto& [node, made] : made_) all.push_back(made.name);
        return all;
    }
    // What a file made here holds now; "" for none of that name.
    std::string bytesOf(const std::string& name) const {
        std::lock_guard<std::mutex> hold(madeLock_);
        const std::uint64_t node = madeNamed(name);
        return node ? made_.at(node).bytes : std::string();
    }
    // Whether every thread that asked for a read has ended: a late answer has
    // come back to its caller and all it posted is in the caller's queue.
    bool readersEnded() const {
        std::lock_guard<std::mutex> hold(readersLock_);
        return std::none_of(readers_.begin(), readers_.end(), [](std::uint32_t tid) {
            return ::access(("/proc/self/task/" + std::to_string(tid)).c_str(), F_OK) == 0;
        });
    }

private:
    struct Held {
        std::uint64_t unique, offset;
        std::uint32_t size;
        std::chrono::steady_clock::time_point since;
        bool lookup = false;        // answered as a name that is not there
        std::uint64_t writeTo = 0;  // a write to this file, of these bytes
        std::string bytes;
    };
    struct Made {
        std::string name, bytes;
    };

    static constexpr std::uint64_t kFile = 2, kInterrupted = 3;

    void reply(std::uint64_t unique, int error, const void* data = nullptr, std::size_t size = 0) {
        fuse_out_header out{};
        out.len = static_cast<std::uint32_t>(sizeof out + (error ? 0 : size));
        out.error = -error;
        out.unique = unique;
        iovec parts[2] = {{&out, sizeof out}, {const_cast<void*>(data), error ? 0 : size}};
        (void)!::writev(fd_, parts, error || !size ? 1 : 2);
    }
    bool isMade(std::uint64_t node) const {
        std::lock_guard<std::mutex> hold(madeLock_);
        return madeFile(node) != nullptr;
    }
    std::string bytesOf(std::uint64_t node) const {
        std::lock_guard<std::mutex> hold(madeLock_);
        const auto m = made_.find(node);
        return m == made_.end() ? std::string() : m->second.bytes;
    }
    // Under madeLock_.
    const Made* madeFile(std::uint64_t node) const {
        const auto m = made_.find(node);
        return m == made_.end() ? nullptr : &m->second;
    }
    std::uint64_t madeNamed(const std::string& name) const {
        for (const auto& [node, made] : made_)
            if (made.name == name) return node;
        return 0;
    }
    fuse_attr attrOf(std::uint64_t node) const {
        std::lock_guard<std::mutex> hold(madeLock_);
        const Made* made = madeFile(node);
        const bool file = node == kFile || node == kInterrupted || made;
        fuse_attr a{};
        a.ino = node;
        a.mode = file ? S_IFREG | 0644 : S_IFDIR | 0755;
        a.nlink = file ? 1 : 2;
        a.size = made ? made->bytes.size() : file ? content_.size()
                                                  : 0;
        a.blocks = (a.size + 511) / 512;
        a.uid = ::getuid();
        a.gid = ::getgid();
        a.blksize = 4096;
        return a;
    }
    void answer(const Held& h) {
        if (h.lookup) return reply(h.unique, ENOENT);
        if (h.writeTo) return write(h);
        const std::size_t from = std::min<std::size_t>(h.offset, content_.size());
        const std::size_t n = std::min<std::size_t>(h.size, content_.size() - from);
        reply(h.unique, 0, content_.data() + from, n);
    }
    void write(const Held& h) {
        {
            std::lock_guard<std::mutex> hold(madeLock_);
            if (const auto m = made_.find(h.writeTo); m != made_.end()) {
                std::string& bytes = m->second.bytes;
                if (bytes.size() < h.offset + h.bytes.size()) bytes.resize(h.offset + h.bytes.size());
                bytes.replace(h.offset, h.bytes.size(), h.bytes);
            }
        }
        fuse_write_out out{};
        out.size = static_cast<std::uint32_t>(h.bytes.size());
        reply(h.unique, 0, &out, sizeof out);
    }
    void dirEntries(std::uint64_t unique, std::uint64_t offset) {
        std::vector<char> out;
        std::vector<std::pair<std::string, std::uint64_t>> names{
            {".", FUSE_ROOT_ID}, {"..", FUSE_ROOT_ID}, {"build.txt", kFile}};
        {
            std::lock_guard<std::mutex> hold(madeLock_);
            for (const auto& [node, made] : made_) names.emplace_back(made.name, node);
        }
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

    void serve() {
        std::vector<char> buffer(1 << 20);
        std::vector<Held> held;
        while (!stop_) {
            for (auto h = held.begin(); h != held.end();) {
                const bool now = h->writeTo ? answerWritesNow_.load() : answerNow_ && !h->lookup;
                if (now || std::chrono::steady_clock::now() - h->since > std::chrono::milliseconds(holdMs_)) {
                    answer(*h);
                    ++heldAnswered_;
                    h = held.erase(h);
                } else {
                    ++h;
                }
            }
            pollfd ask[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (::poll(ask, wake_[0] >= 0 ? 2 : 1, 50) <= 0 || !(ask[0].revents & POLLIN)) continue;
            const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
            if (n < static_cast<ssize_t>(sizeof(fuse_in_header))) {
                if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT)) continue;
                return;  // unmounted
            }
            const auto* in = reinterpret_cast<const fuse_in_header*>(buffer.data());
            const char* body = buffer.data() + sizeof(fuse_in_header);
            switch (in->opcode) {
            case FUSE_INIT: {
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
                break;
            }
            case FUSE_LOOKUP: {
                const std::string name(body);
                if (name.rfind("hang", 0) == 0) {
                    ++lookupsHeld_;
                    held.push_back({in->unique, 0, 0, std::chrono::steady_clock::now(), true});
                    break;
                }
                std::uint64_t node = 0;
                if (in->nodeid == FUSE_ROOT_ID) {
                    std::lock_guard<std::mutex> hold(madeLock_);
                    node = name == "build.txt" ? kFile : name == "interrupted.txt" ? kInterrupted
                                                                                   : madeNamed(name);
                }
                if (!node) {
                    reply(in->unique, ENOENT);
                    break;
                }
                fuse_entry_out out{};
                out.nodeid = node;
                out.attr = attrOf(node);
                reply(in->unique, 0, &out, sizeof out);
                break;
            }
            case FUSE_CREATE: {
                const std::string name(body + sizeof(fuse_create_in));
                std::uint64_t node;
                {
                    std::lock_guard<std::mutex> hold(madeLock_);
                    node = nextNode_++;
                    made_[node] = {name, {}};
                }
                struct {
                    fuse_entry_out entry;
                    fuse_open_out open;
                } out{};
                out.entry.nodeid = node;
                out.entry.attr = attrOf(node);
                out.open.fh = node;
                out.open.open_flags = FOPEN_DIRECT_IO;
                reply(in->unique, 0, &out, sizeof out);
                break;
            }
            case FUSE_WRITE: {
                const auto* write = reinterpret_cast<const fuse_write_in*>(body);
                Held h{in->unique, write->offset, write->size, std::chrono::steady_clock::now()};
                h.writeTo = in->nodeid;
                h.bytes.assign(body + sizeof(fuse_write_in), write->size);
                bool slow;
                {
                    std::lock_guard<std::mutex> hold(madeLock_);
                    const Made* made = madeFile(in->nodeid);
                    slow = made && made->name.rfind("slow", 0) == 0;
                }
                if (slow && !answerWritesNow_) {
                    ++writesHeld_;
                    held.push_back(std::move(h));
                } else {
                    this->write(h);
                }
                break;
            }
            case FUSE_UNLINK:
            case FUSE_RENAME: {
                const char* name = body + (in->opcode == FUSE_RENAME ? sizeof(fuse_rename_in) : 0);
                std::lock_guard<std::mutex> hold(madeLock_);
                const std::uint64_t node = madeNamed(name);
                if (!node) {
                    reply(in->unique, ENOENT);
                    break;
                }
                if (in->opcode == FUSE_UNLINK) {
                    made_.erase(node);
                } else {
                    const std::string to(name + std::strlen(name) + 1);
                    if (const std::uint64_t there = madeNamed(to)) made_.erase(there);
                    made_[node].name = to;
                }
                reply(in->unique, 0);
                break;
            }
            case FUSE_SETATTR: {
                fuse_attr_out out{};
                out.attr = attrOf(in->nodeid);
                reply(in->unique, 0, &out, sizeof out);
                break;
            }
            case FUSE_GETATTR: {
                fuse_attr_out out{};
                out.attr = attrOf(in->nodeid);
                reply(in->unique, 0, &out, sizeof out);
                break;
            }
            case FUSE_OPEN: {
                const auto* open = reinterpret_cast<const fuse_open_in*>(body);
                if ((open->flags & O_ACCMODE) != O_RDONLY && !isMade(in->nodeid)) {  // only what was made here is written
                    reply(in->unique, EROFS);
                    break;
                }
                fuse_open_out out{};
                out.fh = 1;
                out.open_flags = FOPEN_DIRECT_IO;  // every read comes here, none from a cache
                reply(in->unique, 0, &out, sizeof out);
                break;
            }
            case FUSE_OPENDIR: {
                fuse_open_out out{};
                out.fh = 1;
                reply(in->unique, 0, &out, sizeof out);
                break;
            }
            case FUSE_READ: {
                const auto* read = reinterpret_cast<const fuse_read_in*>(body);
                if (in->nodeid == kInterrupted) {
                    ++interruptedReads_;
                    reply(in->unique, EINTR);
                    break;
                }
                if (in->nodeid != kFile) {  // a file made here answers at once, with what it holds
                    std::string bytes = bytesOf(in->nodeid);
                    const std::size_t from = std::min<std::size_t>(read->offset, bytes.size());
                    reply(in->unique, 0, bytes.data() + from, std::min<std::size_t>(read->size, bytes.size() - from));
                    break;
                }
                ++readsAsked_;
                if (in->pid) {  // the thread that reads
                    std::lock_guard<std::mutex> hold(readersLock_);
                    readers_.push_back(in->pid);
                }
                Held h{in->unique, read->offset, read->size, std::chrono::steady_clock::now()};
                if (answerNow_) answer(h);
                else held.push_back(h);
                break;
            }
            case FUSE_READDIR: {
                const auto* read = reinterpret_cast<const fuse_read_in*>(body);
                dirEntries(in->unique, read->offset);
                break;
            }
            case FUSE_STATFS: {
                fuse_statfs_out out{};
                out.st.bsize = out.st.frsize = 4096;
                out.st.namelen = 255;
                reply(in->unique, 0, &out, sizeof out);
                break;
            }
            case FUSE_FORGET:
            case FUSE_BATCH_FORGET:
            case FUSE_INTERRUPT: break;  // no answer is wanted
            case FUSE_RELEASE:
                if (in->nodeid == kInterrupted) interruptedLetGo_ = true;
                [[fallthrough]];
            case FUSE_FSYNC:
            case FUSE_RELEASEDIR:
            case FUSE_FLUSH:
            case FUSE_ACCESS:
            case FUSE_DESTROY: reply(in->unique, 0); break;
            default: reply(in->unique, ENOSYS); break;
            }
        }
    }

    std::string content_;
    int holdMs_;
    std::string folder_, why_;
    int fd_ = -1;
    int wake_[2] = {-1, -1};
    bool mounted_ = false;
    std::thread thread_;
    std::atomic<bool> stop_{false}, answerNow_{false}, answerWritesNow_{false}, interruptedLetGo_{false};
    std::atomic<int> readsAsked_{0}, lookupsHeld_{0}, interruptedReads_{0}, writesHeld_{0}, heldAnswered_{0};
    mutable std::mutex madeLock_;
    std::map<std::uint64_t, Made> made_;  // the files made here, by node
    std::uint64_t nextNode_ = 10;
    mutable std::mutex readersLock_;
    std::vector<std::uint32_t> readers_;
};

// Waits until `what` holds or the share answers something it held: whether
// `what` came first. The bound is the share's own answer, not a time a busy
// machine can miss; `safetyMs` only ends a wait on a share that holds nothing.
template <class What>
bool beforeTheShareAnswers(const StalledFileSystem& share, What what, int safetyMs = 300000) {
    bool first = false;
    waitUntil([&] {
        if (what()) {
            first = share.heldAnswered() == 0;
            return true;
        }
        return share.heldAnswered() > 0;
    },
              safetyMs);
    return first;
}

}  // namespace app::testing
