/*
 * Reads and writes binary files in the writable directory through a buffer, with numbers stored
 * lowest byte first. A write fills a temporary file beside the target; commit flushes it, syncs it
 * when syncWrites is on, and renames it over the target, so a failure before the rename leaves the
 * old file whole. Errors stick in failed_ until the next open, so a caller can move a run of
 * values and check once at the end. An object holds one file at a time, and opening another closes
 * the first, which commits a pending write.
 */
#include "persistence/bzFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/WritablePath.h"

#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

namespace {

int sysOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t sysWrite(int fd, const void* data, size_t n) { return ::write(fd, data, n); }
int sysFsync(int fd) { return ::fsync(fd); }
int sysRename(const char* from, const char* to) { return ::rename(from, to); }
int sysUnlink(const char* path) { return ::unlink(path); }

// Joins a and b, or returns false with dst untouched when they do not fit. Lengths 3 and 4 need a
// cap of 8, counting the terminator.
bool copyPath(char* dst, size_t cap, const char* a, const char* b)
{
    const size_t la = std::strlen(a);
    const size_t lb = std::strlen(b);
    if (la + lb + 1 > cap) return false;
    std::memcpy(dst, a, la);
    std::memcpy(dst + la, b, lb + 1);
    return true;
}

// Makes a finished rename durable. Some file systems refuse to sync a directory; the rename
// has happened by then, so that is not treated as a failed save. False when the host says
// the change will not be kept beyond here.
bool syncDirectoryOf(const char* path)
{
    char dir[1024];
    const char* slash = std::strrchr(path, '/');
    if (!slash) {
        std::strcpy(dir, ".");
    } else {
        size_t n = static_cast<size_t>(slash - path);
        if (n == 0) n = 1;  // file in "/"
        if (n >= sizeof dir) return true;
        std::memcpy(dir, path, n);
        dir[n] = '\0';
    }
    // With syncWrites off, or when the directory cannot be opened, only the sync is skipped; the
    // callback below still decides the result.
    int fd = bzFile::syncWrites ? ::open(dir, O_RDONLY | O_CLOEXEC
#ifdef O_DIRECTORY
                                                  | O_DIRECTORY
#endif
                                          )
                                : -1;
    if (fd >= 0) {
        (void)bzFile::hooks.fsync(fd);
        ::close(fd);
    }
    return !bzFile::afterDurableChange || bzFile::afterDurableChange(path);
}

void putLe32(unsigned char* b, uint32_t u)
{
    b[0] = static_cast<unsigned char>(u);
    b[1] = static_cast<unsigned char>(u >> 8);
    b[2] = static_cast<unsigned char>(u >> 16);
    b[3] = static_cast<unsigned char>(u >> 24);
}

// The casts come before the shifts so that a top byte of 0x80 or more does not shift into the sign
// bit of an int.
uint32_t getLe32(const unsigned char* b)
{
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

}  // namespace

bzFile::Hooks bzFile::hooks = {sysOpen, sysWrite, sysFsync, sysRename, sysUnlink};
bool (*bzFile::afterDurableChange)(const char* path) = nullptr;
bool bzFile::syncWrites = true;

// Leaves syncWrites as it is.
void bzFile::resetHooks()
{
    hooks = {sysOpen, sysWrite, sysFsync, sysRename, sysUnlink};
    afterDurableChange = nullptr;
}

bool bzFile::pathFor(const char* name, char* out)
{
    const std::string& dir = engine::getWritablePath();
    // Without a writable directory the name would land wherever the process happens to run.
    if (dir.empty()) return false;
    return copyPath(out, kPathMax, dir.c_str(), name);
}

// False can also mean that the file was moved but afterDurableChange turned the change down.
bool bzFile::setAside(const char* name)
{
    char path[kPathMax];
    char aside[kPathMax];
    if (!pathFor(name, path) || !copyPath(aside, kPathMax, path, kAsideSuffix)) return false;
    if (hooks.rename(path, aside) != 0) return false;
    return syncDirectoryOf(aside);
}

bool bzFile::removeFile(const char* name)
{
    char path[kPathMax];
    if (!pathFor(name, path)) return false;
    // A file that was already gone counts as removed.
    if (hooks.unlink(path) != 0) return errno == ENOENT;
    return syncDirectoryOf(path);
}

// ---- opening and closing ---------------------------------------------------------

bool bzFile::wOpenF(const char* name)
{
    // Runs before the path is built, so a write still pending here is committed even if the new
    // name then fails.
    close();
    char path[kPathMax];
    if (!pathFor(name, path)) {
        failed_ = true;
        return false;
    }
    return wOpenPath(path);
}

bool bzFile::rOpenF(const char* name)
{
    close();
    char path[kPathMax];
    if (!pathFor(name, path)) {
        failed_ = true;
        // Without a usable path there is nothing to keep, and reporting the file as missing stops
        // loadConfig from trying to set it aside.
        missing_ = true;
        return false;
    }
    return rOpenPath(path);
}

// Forgets the previous file and takes the target and temporary paths; false when they do not fit.
bool bzFile::beginOpen(const char* path)
{
    // Must precede the resets and the new paths: closing may still commit the earlier file, which
    // needs its own path_, tempPath_ and buffer.
    close();
    failed_ = false;
    missing_ = false;
    size_ = consumed_ = 0;
    bufPos_ = bufLen_ = 0;
    if (!copyPath(path_, kPathMax, path, "") || !copyPath(tempPath_, kPathMax, path, kTempSuffix)) {
        failed_ = true;
        return false;
    }
    return true;
}

bool bzFile::wOpenPath(const char* path)
{
    if (!beginOpen(path)) return false;
    fd_ = hooks.open(tempPath_, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        failed_ = true;
        return false;
    }
    mode_ = Mode::writing;
    return true;
}

bool bzFile::rOpenPath(const char* path)
{
    if (!beginOpen(path)) return false;
    // A temporary file is only ever complete once renamed; one still lying here was left by
    // a save that died half-way.
    ::unlink(tempPath_);

    fd_ = ::open(path_, O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        // Only ENOENT means missing. A file that exists but will not open stays distinct, so
        // loadConfig sets it aside.
        missing_ = errno == ENOENT;
        failed_ = true;
        return false;
    }
    struct stat st;
    // Only a regular file has an st_size that can bound the reads.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        failed_ = true;
        return false;
    }
    size_ = static_cast<long long>(st.st_size);
    mode_ = Mode::reading;
    return true;
}

bool bzFile::commit()
{
    if (mode_ != Mode::writing) return false;
    // The order matters: the bytes are flushed and synced before the rename, or a crash could
    // leave the target's name on incomplete data. After a failure the remaining steps are skipped,
    // yet endWrite still runs to release the descriptor.
    const bool ok = !failed_ && flushBuffer() && (!syncWrites || hooks.fsync(fd_) == 0);
    endWrite(ok);
    return !failed_;
}

// The way to abandon a write, because close would publish it. failed_ stays set afterwards.
void bzFile::discard()
{
    if (mode_ != Mode::writing) return;
    failed_ = true;
    endWrite(false);
}

void bzFile::close()
{
    if (mode_ == Mode::writing) {
        // The result is dropped here, so a caller who needs to know whether the save worked calls
        // commit itself.
        commit();
    } else if (mode_ == Mode::reading) {
        ::close(fd_);
        fd_ = -1;
        mode_ = Mode::none;
    }
}

void bzFile::endWrite(bool publish)
{
    // Some file systems report a late write error only on close, so a failure here also stops the
    // rename.
    if (::close(fd_) != 0) publish = false;
    fd_ = -1;
    mode_ = Mode::none;
    if (publish && hooks.rename(tempPath_, path_) == 0) {
        // Published here; what the host cannot keep further still counts as not saved.
        if (!syncDirectoryOf(path_)) failed_ = true;
        return;
    }
    // Reached when publishing was ruled out or the rename failed; the target still holds its old
    // content.
    failed_ = true;
    ::unlink(tempPath_);
}

// ---- buffered bytes ------------------------------------------------------------

bool bzFile::flushBuffer()
{
    size_t done = 0;
    while (done < bufLen_) {
        // A write may take fewer bytes than offered: if 60 of 100 go out, the next turn sends the
        // other 40 from buf_ + 60.
        ssize_t n = hooks.write(fd_, buf_ + done, bufLen_ - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, since retrying without progress could loop forever.
        if (n <= 0) {
            failed_ = true;
            bufLen_ = 0;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    bufLen_ = 0;
    return true;
}

bool bzFile::putBytesSlowly(const void* data, size_t n)
{
    if (mode_ != Mode::writing) {
        failed_ = true;
        return false;
    }
    if (failed_) return false;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
        // Flushes only when the buffer is full and more bytes wait, so the last ones stay in
        // memory until commit.
        if (bufLen_ == kBufferSize && !flushBuffer()) return false;
        size_t chunk = kBufferSize - bufLen_;
        if (chunk > n) chunk = n;
        std::memcpy(buf_ + bufLen_, p, chunk);
        bufLen_ += chunk;
        p += chunk;
        n -= chunk;
    }
    return true;
}

// Overwrites the buffer, so it may be called only once bufPos_ has reached bufLen_. False means
// end of file or a read error.
bool bzFile::fillBuffer()
{
    for (;;) {
        ssize_t n = ::read(fd_, buf_, kBufferSize);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bufPos_ = 0;
        bufLen_ = static_cast<size_t>(n);
        return true;
    }
}

// All or nothing: on failure the whole request is zeroed, including parts already copied, so no
// caller sees half a value or stale memory.
bool bzFile::getBytes(void* data, size_t n)
{
    unsigned char* p = static_cast<unsigned char*>(data);
    if (mode_ != Mode::reading || failed_ || static_cast<unsigned long long>(remaining()) < n) {
        failed_ = true;
        if (n) std::memset(p, 0, n);
        return false;
    }
    size_t got = 0;
    while (got < n) {
        if (bufPos_ == bufLen_ && !fillBuffer()) {
            // The file shrank under us.
            failed_ = true;
            std::memset(p, 0, n);
            return false;
        }
        size_t chunk = bufLen_ - bufPos_;
        if (chunk > n - got) chunk = n - got;
        std::memcpy(p + got, buf_ + bufPos_, chunk);
        bufPos_ += chunk;
        got += chunk;
    }
    consumed_ += static_cast<long long>(n);
    return true;
}

// ---- values ----------------------------------------------------------------------

void bzFile::writeLong(long v) { writeInt(static_cast<int>(static_cast<int32_t>(v))); }

void bzFile::writeFloat(float v)
{
    static_assert(sizeof(float) == 4, "float must be IEEE single precision");
    uint32_t u;
    std::memcpy(&u, &v, 4);
    unsigned char b[4];
    putLe32(b, u);
    putBytes(b, 4);
}

// The low half goes first, so all eight bytes run from lowest to highest: 1.0 is stored as six
// zero bytes, then F0 3F.
void bzFile::writeDouble(double v)
{
    static_assert(sizeof(double) == 8, "double must be IEEE double precision");
    uint64_t u;
    std::memcpy(&u, &v, 8);
    unsigned char b[8];
    putLe32(b, static_cast<uint32_t>(u));
    putLe32(b + 4, static_cast<uint32_t>(u >> 32));
    putBytes(b, 8);
}

// Stores the length as an int, then the bytes without a terminator, so "abc" takes 4 + 3 = 7
// bytes. The length must fit the signed int that readString reads back.
void bzFile::writeString(const std::string& s)
{
    if (s.size() > 0x7fffffffu) {
        failed_ = true;
        return;
    }
    writeInt(static_cast<int>(s.size()));
    putBytes(s.data(), s.size());
}

int bzFile::write(const void* data, size_t n) { return putBytes(data, n) ? 1 : 0; }

// A failed read gives 0, which looks like a stored 0; only failed_ tells them apart.
int bzFile::readInt()
{
    unsigned char b[4];
    getBytes(b, 4);
    return static_cast<int>(static_cast<int32_t>(getLe32(b)));
}

// Four bytes even where long has eight, matching writeLong.
long bzFile::readLong() { return readInt(); }

float bzFile::readFloat()
{
    unsigned char b[4];
    getBytes(b, 4);
    const uint32_t u = getLe32(b);
    float v;
    std::memcpy(&v, &u, 4);
    return v;
}

double bzFile::readDouble()
{
    unsigned char b[8];
    getBytes(b, 8);
    const uint64_t u = static_cast<uint64_t>(getLe32(b)) | static_cast<uint64_t>(getLe32(b + 4)) << 32;
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

bool bzFile::readBool()
{
    unsigned char b = 0;
    getBytes(&b, 1);
    return b != 0;
}

void bzFile::readString(std::string& s)
{
    s.clear();
    const int n = readInt();
    if (failed_) return;
    // Checked before the resize, so a damaged length cannot ask for a huge allocation: 1000 with
    // 20 bytes left fails here.
    if (n < 0 || n > remaining()) {
        failed_ = true;
        return;
    }
    s.resize(static_cast<size_t>(n));
    if (n > 0 && !getBytes(&s[0], static_cast<size_t>(n))) s.clear();
}

int bzFile::read(void* buffer, size_t n) { return getBytes(buffer, n) ? 1 : 0; }
