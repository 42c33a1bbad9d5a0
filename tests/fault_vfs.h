#pragma once
// A file layer for SQLite that fails on demand: while a FaultVfs lives it is SQLite's default, so every store the
// test opens (and the store's checkpoint worker) goes through it. It wraps the system's own layer and changes only
// what the test asks for:
// - a full disk: every write is refused with SQLITE_FULL; an almost full one also has no room for a new
//   shared-memory index;
// - a read-only file or folder: a file there opens for reading only, a new file cannot be made there
//   (SQLITE_READONLY_DIRECTORY, as the system's layer says for a folder it may not write) and none is deleted.
// It stands in for what file modes and small disks do, which the tests cannot rely on: CI runs as root.

#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace fault_vfs {

class FaultVfs {
public:
    FaultVfs() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_.iVersion = 2;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.mxPathname = base_->mxPathname;
        vfs_.zName = "glimra-fault";
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.xDelete = &Delete;
        vfs_.xAccess = &Access;
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
            return Base(v)->xFullPathname(Base(v), name, n, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs* v, const char* name) { return Base(v)->xDlOpen(Base(v), name); };
        vfs_.xDlError = [](sqlite3_vfs* v, int n, char* out) { Base(v)->xDlError(Base(v), n, out); };
        vfs_.xDlSym = [](sqlite3_vfs* v, void* lib, const char* sym) { return Base(v)->xDlSym(Base(v), lib, sym); };
        vfs_.xDlClose = [](sqlite3_vfs* v, void* lib) { Base(v)->xDlClose(Base(v), lib); };
        vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) { return Base(v)->xRandomness(Base(v), n, out); };
        vfs_.xSleep = [](sqlite3_vfs* v, int us) { return Base(v)->xSleep(Base(v), us); };
        vfs_.xCurrentTime = [](sqlite3_vfs* v, double* t) { return Base(v)->xCurrentTime(Base(v), t); };
        vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) { return Base(v)->xGetLastError(Base(v), n, out); };
        vfs_.xCurrentTimeInt64 = [](sqlite3_vfs* v, sqlite3_int64* t) {
            return Base(v)->xCurrentTimeInt64(Base(v), t);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    /// While true, every write to any file is refused as if the disk were full.
    void SetDiskFull(bool full) { full_ = full; }
    /// While true, the disk is nearly full: as with SetDiskFull every write is refused, and besides the shared-memory
    /// index a write-ahead log needs cannot be made or grown (SQLITE_IOERR_SHMSIZE, as the system's layer says
    /// when it cannot give the index its room).
    void SetDiskAlmostFull(bool almostFull) {
        full_ = almostFull;
        noShm_ = almostFull;
    }
    /// Writes refused so far.
    int refusedWrites() const { return refused_; }

    /// Makes `path` read-only: the file itself, or every file in it when it is a folder.
    void MakeReadOnly(const std::string& path) {
        std::lock_guard lock(mutex_);
        readOnly_.push_back(std::filesystem::weakly_canonical(path).string());
    }
    /// Makes every path writable again.
    void MakeAllWritable() {
        std::lock_guard lock(mutex_);
        readOnly_.clear();
    }

private:
    // Our file in front of the system's, which sits right behind it in the same block.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        FaultVfs* owner;
    };

    static sqlite3_vfs* Base(sqlite3_vfs* v) { return static_cast<FaultVfs*>(v->pAppData)->base_; }
    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return Of(f)->real; }

    bool IsReadOnly(const char* name) {
        if (!name) return false;
        const std::string_view path(name);
        std::lock_guard lock(mutex_);
        for (const std::string& p : readOnly_)
            if (path == p || (path.starts_with(p) && path.size() > p.size() && path[p.size()] == '/')) return true;
        return false;
    }

    static int Open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        auto* self = static_cast<FaultVfs*>(v->pAppData);
        File* file = Of(f);
        file->base.pMethods = nullptr;
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->owner = self;
        if ((flags & SQLITE_OPEN_READWRITE) && self->IsReadOnly(name)) {
            std::error_code ec;
            if (!std::filesystem::exists(name, ec)) return SQLITE_READONLY_DIRECTORY;
            // What the system's layer does when it may not write a file: it opens it for reading.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = self->base_->xOpen(self->base_, name, file->real, flags, outFlags);
        if (file->real->pMethods) file->base.pMethods = &kMethods;
        return rc;
    }

    static int Delete(sqlite3_vfs* v, const char* name, int syncDir) {
        auto* self = static_cast<FaultVfs*>(v->pAppData);
        if (self->IsReadOnly(name)) return SQLITE_IOERR_DELETE;
        return self->base_->xDelete(self->base_, name, syncDir);
    }

    static int Access(sqlite3_vfs* v, const char* name, int flags, int* out) {
        auto* self = static_cast<FaultVfs*>(v->pAppData);
        const int rc = self->base_->xAccess(self->base_, name, flags, out);
        if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && self->IsReadOnly(name)) *out = 0;
        return rc;
    }

    static int Write(sqlite3_file* f, const void* data, int n, sqlite3_int64 offset) {
        FaultVfs* self = Of(f)->owner;
        if (self->full_) {
            ++self->refused_;
            return SQLITE_FULL;
        }
        return Real(f)->pMethods->xWrite(Real(f), data, n, offset);
    }

    static const sqlite3_io_methods kMethods;

    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    std::atomic<bool> full_{false};
    std::atomic<bool> noShm_{false};
    std::atomic<int> refused_{0};
    std::mutex mutex_;
    std::vector<std::string> readOnly_;
};

inline const sqlite3_io_methods FaultVfs::kMethods = {
    3,
    [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); },
    [](sqlite3_file* f, void* out, int n, sqlite3_int64 offset) {
        return Real(f)->pMethods->xRead(Real(f), out, n, offset);
    },
    &Write,
    [](sqlite3_file* f, sqlite3_int64 size) {
        if (Of(f)->owner->full_) return SQLITE_FULL;
        return Real(f)->pMethods->xTruncate(Real(f), size);
    },
    [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
    [](sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); },
    [](sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); },
    [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
    [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
    [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        if (extend && Of(f)->owner->noShm_) {
            *out = nullptr;
            return SQLITE_IOERR_SHMSIZE;
        }
        return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    },
    [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
    [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
    // No memory-mapped reads: every page goes through xRead.
    [](sqlite3_file*, sqlite3_int64, int, void** out) {
        *out = nullptr;
        return SQLITE_OK;
    },
    [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
};

}  // namespace fault_vfs
