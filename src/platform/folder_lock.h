#pragma once
// One process at a time in a folder: an exclusive lock on the folder itself, held while its handle lives.

#include <string>

namespace glimra {

class FolderLock {
public:
    enum class Result {
        Held,    // this process holds the folder
        Busy,    // another process holds it
        Failed,  // the lock could not be tried (no such folder, a file system without locks); see error()
    };

    /// Tries once, without waiting, to lock folder `dir`, which must exist. The lock is an flock on the folder
    /// opened read-only, so a folder that cannot be written can be locked too; it ends with the handle or the
    /// process, however that ends, and no child process inherits it.
    static FolderLock Take(const std::string& dir);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    /// Releases the lock if held.
    ~FolderLock();

    Result result() const { return result_; }
    /// What went wrong, for Busy and Failed; "" when held.
    const std::string& error() const { return error_; }

private:
    FolderLock(int fd, Result result, std::string error) : fd_(fd), result_(result), error_(std::move(error)) {}
    void Release();

    int fd_ = -1;
    Result result_ = Result::Failed;
    std::string error_;
};

}  // namespace glimra
