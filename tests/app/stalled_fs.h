#pragma once
// A file system of the test's own that does not answer, as a hung network share
// does: a FUSE server on the raw /dev/fuse (no library), mounted on a folder of
// its own, holding one file, build.txt, whose reads are answered only when the
// test lets them be (or after `holdMs`), and answering a look-up of a name that
// starts with "hang" only after `holdMs` (that it is not there). It also holds
// interrupted.txt, whose every read fails with EINTR, and takes new files; the
// writes to one whose name starts with "slow" are answered as reads are, and so
// is the first read of one whose name starts with "late" (a disk spinning up, a
// network home); any other file made here is read and opened for writing at once. The whole share can also
// freeze: every request held until the test thaws it, then answered in the
// order it came, or all but its renames, held on. Mounting needs /dev/fuse and the right to mount (root); where
// either is missing, unavailable() says why and the tests skip.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "drive/lib/driver.h"
#include "fuse_server.h"

namespace app::testing {

class StalledFileSystem : public FuseServer {
public:
    explicit StalledFileSystem(std::string content, int holdMs = 20000)
        : FuseServer("stalledfs"), content_(std::move(content)), holdMs_(holdMs) {
        start();
    }
    ~StalledFileSystem() override { stop(); }

    std::string file() const { return folder() + "/build.txt"; }
    std::string interrupted() const { return folder() + "/interrupted.txt"; }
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
    // Every request from now on is held, until thaw().
    void freeze() { frozen_ = true; }
    // What is held is answered, in the order it came, and nothing more is held;
    // or, with renamesToo false, all but renames, which stay held (a share slow
    // to rename), as later ones are, until the next thaw().
    void thaw(bool renamesToo = true) {
        renamesToo_ = renamesToo;
        thawNow_ = true;
        while (thawNow_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The threads that have a request held by the freeze (a process that has
    // not started threads: its pid).
    std::set<std::uint32_t> frozenThreads() const {
        std::lock_guard<std::mutex> hold(frozenLock_);
        return frozenThreads_;
    }
    // The processes that have a request held by the freeze.
    std::set<int> frozenProcesses() const {
        std::lock_guard<std::mutex> hold(frozenLock_);
        std::set<int> processes;
        for (const std::uint32_t tid : frozenThreads_) {
            std::ifstream status("/proc/" + std::to_string(tid) + "/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("Tgid:", 0) == 0) processes.insert(std::atoi(line.c_str() + 5));
        }
        return processes;
    }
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
        std::uint64_t readFrom = 0;  // a read of this file made here, of these bytes
    };
    using Made = File;

    static constexpr std::uint64_t kFile = 2, kInterrupted = 3;

    bool isMade(std::uint64_t node) const {
        std::lock_guard<std::mutex> hold(madeLock_);
        return madeFile(node) != nullptr;
    }
    std::string bytesOf(std::uint64_t node) const {
        std::lock_guard<std::mutex> hold(madeLock_);
        const auto m = made_.find(node);
        return m == made_.end() ? std::string() : m->second.bytes;
    }
    std::string madeName(std::uint64_t node) const {
        std::lock_guard<std::mutex> hold(madeLock_);
        const Made* made = madeFile(node);
        return made ? made->name : std::string();
    }
    // Under madeLock_.
    const Made* madeFile(std::uint64_t node) const {
        const auto m = made_.find(node);
        return m == made_.end() ? nullptr : &m->second;
    }
    std::uint64_t madeNamed(const std::string& name) const { return named(made_, name); }
    fuse_attr attrOf(std::uint64_t node) const {
        std::lock_guard<std::mutex> hold(madeLock_);
        const Made* made = madeFile(node);
        // (A file removed while it is open stays a file.)
        const bool file = node != FUSE_ROOT_ID;
        fuse_attr a{};
        a.ino = node;
        a.mode = file ? S_IFREG | 0644 : S_IFDIR | 0755;
        a.nlink = file ? 1 : 2;
        a.size = made ? made->bytes.size() : file ? content_.size() : 0;
        a.blocks = (a.size + 511) / 512;
        a.uid = ::getuid();
        a.gid = ::getgid();
        a.blksize = 4096;
        return a;
    }
    void answer(const Held& h) {
        if (h.lookup) return reply(h.unique, ENOENT);
        if (h.writeTo) return write(h);
        if (h.readFrom) {
            const std::string& bytes = h.bytes;
            const std::size_t from = std::min<std::size_t>(h.offset, bytes.size());
            return reply(h.unique, 0, bytes.data() + from, std::min<std::size_t>(h.size, bytes.size() - from));
        }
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
        std::vector<std::pair<std::string, std::uint64_t>> names{{"build.txt", kFile}};
        {
            std::lock_guard<std::mutex> hold(madeLock_);
            for (const auto& [node, made] : made_) names.emplace_back(made.name, node);
        }
        FuseServer::dirEntries(unique, offset, std::move(names));
    }

    void idle() override {
        if (thawNow_) {
            frozen_ = false;
            renamesHeld_ = !renamesToo_;
            std::vector<Frozen> requests;
            {
                std::lock_guard<std::mutex> hold(frozenLock_);
                requests.swap(frozenRequests_);
                frozenThreads_.clear();
            }
            for (const Frozen& r : requests) handle(r.header, r.body.data());
            thawNow_ = false;
        }
        for (auto h = held_.begin(); h != held_.end();) {
            const bool now = h->writeTo ? answerWritesNow_.load() : answerNow_ && !h->lookup;
            if (now || std::chrono::steady_clock::now() - h->since > std::chrono::milliseconds(holdMs_)) {
                answer(*h);
                ++heldAnswered_;
                h = held_.erase(h);
            } else {
                ++h;
            }
        }
    }

    void handle(const fuse_in_header& request, const char* body) override {
        const std::uint32_t op = request.opcode;
        const bool rename = op == FUSE_RENAME || op == FUSE_RENAME2;
        if ((frozen_ && op != FUSE_FORGET && op != FUSE_BATCH_FORGET && op != FUSE_INTERRUPT) ||
            (renamesHeld_ && rename)) {
            std::lock_guard<std::mutex> hold(frozenLock_);
            frozenRequests_.push_back({request, std::string(body, request.len - sizeof request)});
            frozenThreads_.insert(request.pid);
            return;
        }
        const fuse_in_header* in = &request;
        switch (in->opcode) {
        case FUSE_LOOKUP: {
            const std::string name(body);
            if (name.rfind("hang", 0) == 0) {
                ++lookupsHeld_;
                held_.push_back({in->unique, 0, 0, std::chrono::steady_clock::now(), true});
                break;
            }
            std::uint64_t node = 0;
            if (in->nodeid == FUSE_ROOT_ID) {
                std::lock_guard<std::mutex> hold(madeLock_);
                node = name == "build.txt" ? kFile : name == "interrupted.txt" ? kInterrupted : madeNamed(name);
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
            created(in->unique, node, attrOf(node));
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
                held_.push_back(std::move(h));
            } else {
                this->write(h);
            }
            break;
        }
        case FUSE_UNLINK:
        case FUSE_RENAME: {
            std::lock_guard<std::mutex> hold(madeLock_);
            unlinkOrRename(made_, *in, body);
            break;
        }
        case FUSE_SETATTR:
        case FUSE_GETATTR: attributes(in->unique, attrOf(in->nodeid)); break;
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
        case FUSE_READ: {
            const auto* read = reinterpret_cast<const fuse_read_in*>(body);
            if (in->nodeid == kInterrupted) {
                ++interruptedReads_;
                reply(in->unique, EINTR);
                break;
            }
            // (Its first read only: the rest of the file comes at once.)
            if (in->nodeid != kFile && read->offset == 0 && madeName(in->nodeid).rfind("late", 0) == 0 &&
                !answerNow_) {
                ++readsAsked_;
                Held h{in->unique, read->offset, read->size, std::chrono::steady_clock::now()};
                h.readFrom = in->nodeid;
                // What it holds now: a file renamed over it meanwhile leaves these to the read.
                h.bytes = bytesOf(in->nodeid);
                held_.push_back(h);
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
            else held_.push_back(h);
            break;
        }
        case FUSE_READDIR: {
            const auto* read = reinterpret_cast<const fuse_read_in*>(body);
            dirEntries(in->unique, read->offset);
            break;
        }
        case FUSE_RELEASE:
            if (in->nodeid == kInterrupted) interruptedLetGo_ = true;
            answerCommon(*in);
            break;
        default: answerCommon(*in); break;
        }
    }

    // A request the freeze holds, as it came.
    struct Frozen {
        fuse_in_header header;
        std::string body;
    };

    std::string content_;
    int holdMs_;
    std::atomic<bool> frozen_{false}, thawNow_{false}, renamesToo_{true};
    bool renamesHeld_ = false;  // on the server's thread
    mutable std::mutex frozenLock_;
    std::vector<Frozen> frozenRequests_;
    std::set<std::uint32_t> frozenThreads_;
    std::vector<Held> held_;  // on the server's thread
    std::atomic<bool> answerNow_{false}, answerWritesNow_{false}, interruptedLetGo_{false};
    std::atomic<int> readsAsked_{0}, lookupsHeld_{0}, interruptedReads_{0}, writesHeld_{0}, heldAnswered_{0};
    mutable std::mutex madeLock_;
    Files made_;  // the files made here, by node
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
    waitUntil(
        [&] {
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
