#pragma once
// A file system of the test's own on a dying device: a FUSE server on the raw
// /dev/fuse (no library), mounted on a folder of its own, holding old.txt with
// the test's bytes, and taking new files while it has room. Its faults:
//   room    the bytes all new files may hold together: a create is refused
//           with ENOSPC when there is none, and a write past it is cut there,
//           the next one refused with ENOSPC (a full disk); createError: every
//           create is refused with this error (a folder that takes no new file);
//   dieAt   a write to old.txt that reaches this byte is cut there and every
//           later write to old.txt fails with EIO (a failing stick, a share whose
//           connection dropped); failOnce: only the next one does, then they work;
//   fsyncError   every sync of a new file fails with this error; fsyncDirError
//           every sync of the folder; openDirError  every open of the folder
//           itself (one the process may write in but not read: a drop box);
//           dirErrors  only that many of the folder's syncs and opens fail so
//           (an interrupted call, answered when made again);
//   fallocateError  taking a file's room first fails with this error (a full
//           disk, or a file system that cannot);
//   renameError  a rename is made, then answered with this error (EIO, or
//           ENOENT as an NFS retransmit answers); renameLoses: and the name
//           renamed to is gone as well (what lies there cannot be told);
//           renameRefused: it is not made;
//   holdRenames  a rename is held, and made only when the test lets it go
//           (letRenamesGo), as a share that stopped answering does;
//   oldChanges  old.txt's last change moves on at every look, as a file
//           another program keeps writing;
//   failCalls  the calls named (Call, or-ed) answer callError (EINTR: a call a
//           signal interrupted on NFS with intr, CIFS or sshfs), callErrors times
//           each, then they work (-1: every time).
// It tells the calls that make or keep a name in the order they came (calls()). No Qt. Mounting
// needs /dev/fuse and the right to mount (root); where either is missing,
// unavailable() says why and the tests skip.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "fuse_server.h"

namespace app::testing {

class FailingFileSystem : public FuseServer {
public:
    // The calls failCalls names: a new file's create, a write to any file, a
    // new file's sync, a rename, an open of old.txt, a read of old.txt.
    enum Call : unsigned { kCreate = 1, kWrite = 2, kFsync = 4, kRename = 8, kOpen = 16, kRead = 32 };
    struct Faults {
        std::size_t room = 1 << 20;
        int createError = 0;
        std::size_t dieAt = SIZE_MAX;  // SIZE_MAX: old.txt's writes never fail
        bool failOnce = false;         // only the write that reaches dieAt fails
        int fsyncError = 0;
        int fsyncDirError = 0;
        int openDirError = 0;
        int dirErrors = -1;  // -1: every one
        int fallocateError = 0;
        int renameError = 0;
        bool renameLoses = false;
        bool renameRefused = false;
        bool holdRenames = false;
        bool oldChanges = false;
        unsigned failCalls = 0;
        int callError = EINTR;
        int callErrors = -1;
    };

    FailingFileSystem(std::string old, Faults faults) : FuseServer("failingfs"), faults_(faults) {
        files_[kOld] = {"old.txt", std::move(old)};
        start();
    }
    ~FailingFileSystem() override { stop(); }

    std::string path(const std::string& name) const { return folder() + "/" + name; }
    // The renames held now; from now on they are made and answered.
    int renamesHeld() const { return renamesHeld_; }
    void letRenamesGo() { letGo_ = true; }
    // The calls that make or keep a name, in the order they came: "create
    // NAME", "fsync NAME", "rename FROM TO", "fsyncdir".
    std::vector<std::string> calls() const {
        std::lock_guard<std::mutex> hold(lock_);
        return calls_;
    }
    // The calls failCalls made fail so far.
    int callsFailed() const { return callsFailed_; }
    // The names in the folder now, old.txt among them while it is there.
    std::map<std::string, std::string> files() const {
        std::lock_guard<std::mutex> hold(lock_);
        std::map<std::string, std::string> all;
        for (const auto& [node, f] : files_) all[f.name] = f.bytes;
        return all;
    }

private:
    static constexpr std::uint64_t kOld = 2;

    // Under lock_.
    std::size_t used() const {
        std::size_t n = 0;
        for (const auto& [node, f] : files_)
            if (node != kOld) n += f.bytes.size();
        return n;
    }
    fuse_attr attrOf(std::uint64_t node) const {
        fuse_attr a{};
        a.ino = node;
        const auto f = files_.find(node);
        a.mode = node == FUSE_ROOT_ID ? S_IFDIR | 0755 : S_IFREG | 0644;
        a.nlink = node == FUSE_ROOT_ID ? 2 : 1;
        a.size = f == files_.end() ? 0 : f->second.bytes.size();
        a.blocks = (a.size + 511) / 512;
        a.uid = ::getuid();
        a.gid = ::getgid();
        a.blksize = 4096;
        if (faults_.oldChanges && node == kOld) a.ctime = ++looks_;
        return a;
    }
    void entry(std::uint64_t unique, std::uint64_t node) {
        fuse_entry_out out{};
        out.nodeid = node;
        out.attr = attrOf(node);
        reply(unique, 0, &out, sizeof out);
    }
    // The bytes written at `offset`, as far as the faults let them; how many, or -errno.
    long write(std::uint64_t node, std::uint64_t offset, const char* data, std::size_t size) {
        const auto f = files_.find(node);
        if (f == files_.end()) return -ENOENT;
        std::string& bytes = f->second.bytes;
        std::size_t take = size;
        if (node == kOld) {
            if (dead_) return -EIO;
            if (failNext_) {
                failNext_ = false;
                dead_ = !faults_.failOnce;
                return -EIO;
            }
            if (faults_.dieAt != SIZE_MAX && offset + size > faults_.dieAt) {
                take = offset < faults_.dieAt ? faults_.dieAt - offset : 0;
                faults_.dieAt = SIZE_MAX;
                failNext_ = take > 0;
                dead_ = take == 0 && !faults_.failOnce;
                if (take == 0) return -EIO;
            }
        } else {
            const std::size_t grows = offset + size > bytes.size() ? offset + size - bytes.size() : 0;
            const std::size_t free = faults_.room > used() ? faults_.room - used() : 0;
            if (grows > free) take = size - (grows - free);
            if (take == 0) return -ENOSPC;
        }
        if (bytes.size() < offset + take) bytes.resize(offset + take);
        bytes.replace(offset, take, data, take);
        return static_cast<long>(take);
    }

    void rename(const fuse_in_header& in, const char* body) {
        const char* from = body + sizeof(fuse_rename_in);
        const std::string to(from + std::strlen(from) + 1);
        calls_.push_back("rename " + std::string(from) + " " + to);
        if (!faults_.renameError) return unlinkOrRename(files_, in, body);
        const std::uint64_t node = faults_.renameRefused ? 0 : named(files_, from);
        if (node) {
            if (const std::uint64_t there = named(files_, to)) files_.erase(there);
            files_[node].name = to;
            if (faults_.renameLoses) files_.erase(node);
        }
        reply(in.unique, faults_.renameError);
    }

    void idle() override {
        if (!letGo_) return;
        std::lock_guard<std::mutex> hold(lock_);
        for (const auto& [header, body] : held_) rename(header, body.data());
        held_.clear();
        renamesHeld_ = 0;
    }

    // The call's error, where failCalls names it and it has one left.
    int callError(unsigned call) {
        if (!(faults_.failCalls & call)) return 0;
        int& left = callErrorsLeft_.try_emplace(call, faults_.callErrors).first->second;
        if (left == 0) return 0;
        if (left > 0) --left;
        ++callsFailed_;
        return faults_.callError;
    }
    unsigned callOf(const fuse_in_header& in) const {
        switch (in.opcode) {
        case FUSE_CREATE: return kCreate;
        case FUSE_WRITE: return kWrite;
        case FUSE_FSYNC: return in.nodeid == kOld ? 0u : unsigned{kFsync};
        case FUSE_RENAME: return kRename;
        case FUSE_OPEN: return in.nodeid == kOld ? unsigned{kOpen} : 0u;
        case FUSE_READ: return in.nodeid == kOld ? unsigned{kRead} : 0u;
        default: return 0;
        }
    }

    void handle(const fuse_in_header& request, const char* body) override {
        const fuse_in_header* in = &request;
        std::lock_guard<std::mutex> hold(lock_);
        if (const int error = callError(callOf(*in))) return reply(in->unique, error);
        switch (in->opcode) {
        case FUSE_LOOKUP: {
            const std::uint64_t node = in->nodeid == FUSE_ROOT_ID ? named(files_, body) : 0;
            if (node) entry(in->unique, node);
            else reply(in->unique, ENOENT);
            break;
        }
        case FUSE_CREATE: {
            if (faults_.createError || faults_.room <= used()) {
                reply(in->unique, faults_.createError ? faults_.createError : ENOSPC);
                break;
            }
            const std::uint64_t node = nextNode_++;
            files_[node] = {body + sizeof(fuse_create_in), {}};
            calls_.push_back("create " + files_[node].name);
            created(in->unique, node, attrOf(node));
            break;
        }
        case FUSE_WRITE: {
            const auto* w = reinterpret_cast<const fuse_write_in*>(body);
            const long done = write(in->nodeid, w->offset, body + sizeof(fuse_write_in), w->size);
            if (done < 0) {
                reply(in->unique, static_cast<int>(-done));
                break;
            }
            fuse_write_out out{};
            out.size = static_cast<std::uint32_t>(done);
            reply(in->unique, 0, &out, sizeof out);
            break;
        }
        case FUSE_READ: {
            const auto* r = reinterpret_cast<const fuse_read_in*>(body);
            const auto f = files_.find(in->nodeid);
            const std::string bytes = f == files_.end() ? std::string() : f->second.bytes;
            const std::size_t from = std::min<std::size_t>(r->offset, bytes.size());
            reply(in->unique, 0, bytes.data() + from, std::min<std::size_t>(r->size, bytes.size() - from));
            break;
        }
        case FUSE_SETATTR: {
            const auto* s = reinterpret_cast<const fuse_setattr_in*>(body);
            const auto f = files_.find(in->nodeid);
            if ((s->valid & FATTR_SIZE) && f != files_.end()) {
                if (in->nodeid == kOld && dead_) {
                    reply(in->unique, EIO);
                    break;
                }
                f->second.bytes.resize(s->size);
            }
            attributes(in->unique, attrOf(in->nodeid));
            break;
        }
        case FUSE_GETATTR: attributes(in->unique, attrOf(in->nodeid)); break;
        case FUSE_OPEN: {
            fuse_open_out out{};
            out.fh = 1;
            out.open_flags = FOPEN_DIRECT_IO;
            reply(in->unique, 0, &out, sizeof out);
            break;
        }
        case FUSE_READDIR: {
            std::vector<std::pair<std::string, std::uint64_t>> names;
            for (const auto& [node, f] : files_) names.emplace_back(f.name, node);
            dirEntries(in->unique, reinterpret_cast<const fuse_read_in*>(body)->offset, std::move(names));
            break;
        }
        case FUSE_UNLINK: unlinkOrRename(files_, *in, body); break;
        case FUSE_RENAME:
            if (faults_.holdRenames && !letGo_) {
                held_.emplace_back(*in, std::string(body, in->len - sizeof *in));
                ++renamesHeld_;
            } else {
                rename(*in, body);
            }
            break;
        case FUSE_FSYNC: {
            const auto f = files_.find(in->nodeid);
            calls_.push_back("fsync " + (f == files_.end() ? std::string("?") : f->second.name));
            reply(in->unique, in->nodeid == kOld ? 0 : faults_.fsyncError);
            break;
        }
        case FUSE_FSYNCDIR:
            calls_.push_back("fsyncdir");
            reply(in->unique, dirError(faults_.fsyncDirError));
            break;
        case FUSE_FALLOCATE: reply(in->unique, faults_.fallocateError); break;
        case FUSE_OPENDIR:
            if (const int error = dirError(faults_.openDirError)) reply(in->unique, error);
            else answerCommon(*in);
            break;
        default: answerCommon(*in); break;
        }
    }

    // The folder's fault for this call, counted down.
    int dirError(int error) {
        if (!error || faults_.dirErrors == 0) return 0;
        if (faults_.dirErrors > 0) --faults_.dirErrors;
        return error;
    }

    Faults faults_;
    bool failNext_ = false;  // old.txt's next write fails (after the one cut short)
    bool dead_ = false;      // old.txt's writes all fail
    mutable std::mutex lock_;
    Files files_;
    std::vector<std::string> calls_;
    std::vector<std::pair<fuse_in_header, std::string>> held_;  // renames held
    std::atomic<int> renamesHeld_{0};
    std::atomic<bool> letGo_{false};
    std::uint64_t nextNode_ = 10;
    mutable std::uint64_t looks_ = 0;         // of old.txt (under lock_)
    std::map<unsigned, int> callErrorsLeft_;  // by call (under lock_)
    std::atomic<int> callsFailed_{0};
};

}  // namespace app::testing
