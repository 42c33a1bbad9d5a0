/*
 * Opens a folder and tries a non-blocking exclusive flock on the descriptor; the returned handle
 * owns that descriptor, and closing it is what gives the lock up.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace glimra {

FolderLock FolderLock::Take(const std::string& dir) {
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FolderLock(-1, Result::Failed, std::strerror(errno));
    int rc;
    do {
        rc = flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) return FolderLock(fd, Result::Held, "");
    // Saved first, because close may overwrite errno before it is compared and turned into text.
    const int error = errno;
    close(fd);
    return FolderLock(-1, error == EWOULDBLOCK ? Result::Busy : Result::Failed, std::strerror(error));
}

// The source is left with -1, so its destructor closes nothing and the lock keeps a single owner.
FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), result_(other.result_), error_(std::move(other.error_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        result_ = other.result_;
        error_ = std::move(other.error_);
    }
    return *this;
}

FolderLock::~FolderLock() { Release(); }

void FolderLock::Release() {
    // Closing the only descriptor of the open folder ends the lock.
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

}  // namespace glimra
