// Sequential binary value file: plain little-endian values one after another, no header.
//
// Writing is atomic. wOpenF writes into "<name>.tmp" beside the target; commit() (or close()
// after writes that all succeeded) flushes, syncs, renames it over the target and syncs the
// directory. Any failure removes the temporary file and leaves the old file as it was.
//
// Reading never runs past the data: a read past the end, or a string length that is negative
// or longer than what is left, yields 0 / an empty string and marks the file failed. Once
// failed, every later read yields 0 as well.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class bzFile {
public:
    // The system calls the writer goes through. Tests replace them to inject failures;
    // nothing else touches them.
    struct Hooks {
        int (*open)(const char* path, int flags, mode_t mode);
        ssize_t (*write)(int fd, const void* data, size_t n);
        int (*fsync)(int fd);
        int (*rename)(const char* from, const char* to);
        int (*unlink)(const char* path);
    };
    static Hooks hooks;
    // Also clears afterDurableChange.
    static void resetHooks();
    // Called once a change to the writable directory (a file published, removed or set
    // aside) has been made durable here; a host whose files live further away (the
    // browser's IndexedDB) writes them through from it. It returns false when the host
    // already knows the change will not be kept there (its storage refuses writes): the
    // save, removal or setting aside then reports failure although it happened here.
    // nullptr: nothing more to do.
    static bool (*afterDurableChange)(const char* path);
    // Whether a change is synced to the device (the file before its rename, the directory
    // after it). Only a host whose writable directory is thrown away unread when it ends
    // (the simulator's scratch) turns it off; the files and their order stay the same.
    static bool syncWrites;

    static constexpr const char* kTempSuffix = ".tmp";
    static constexpr const char* kAsideSuffix = ".bad";

    bzFile() = default;
    ~bzFile() { close(); }
    bzFile(const bzFile&) = delete;
    bzFile& operator=(const bzFile&) = delete;

    // Name relative to the app's writable directory.
    bool wOpenF(const char* name);
    bool rOpenF(const char* name);
    // Full paths, for tools and tests.
    bool wOpenPath(const char* path);
    bool rOpenPath(const char* path);
    bool wOpenPath(const std::string& path) { return wOpenPath(path.c_str()); }
    bool rOpenPath(const std::string& path) { return rOpenPath(path.c_str()); }

    // Publishes the written file; false (old file intact, temporary removed) on any failure.
    bool commit();
    // Drops a pending write; the old file stays as it was.
    void discard();
    // Commits a pending write, or ends a read. Safe to call any number of times.
    void close();

    bool isOpen() const { return mode_ != Mode::none; }
    bool failed() const { return failed_; }
    // The last rOpen failed because there was no file at all (as opposed to an unreadable one).
    bool missing() const { return missing_; }
    // Size of the file being read, and the bytes not read yet.
    long long size() const { return size_; }
    long long remaining() const { return size_ - consumed_; }

    // A save is hundreds of small values: these two are inline, so each is a few stores
    // into the buffer.
    void writeInt(int v)
    {
        const uint32_t u = static_cast<uint32_t>(v);
        const unsigned char b[4] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
                                    static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24)};
        putBytes(b, 4);
    }
    void writeLong(long v);  // stored as 32 bits, like an int
    void writeFloat(float v);
    void writeDouble(double v);
    void writeBool(bool v)
    {
        const unsigned char b = v ? 1 : 0;
        putBytes(&b, 1);
    }
    void writeString(const std::string& s);
    // One block of n bytes; 1 when it was accepted.
    int write(const void* data, size_t n);

    int readInt();
    long readLong();
    float readFloat();
    double readDouble();
    bool readBool();
    void readString(std::string& s);
    // One block of n bytes; 1 when it was read (else the buffer is zeroed).
    int read(void* buffer, size_t n);

    // Writable directory + name into out (kPathMax bytes); false when the platform gives no
    // writable directory or the path does not fit. Saving at a hand-over must not allocate.
    static bool pathFor(const char* name, char* out);
    // Moves a file that cannot be used out of the way ("<name>.bad"), so that the next
    // save does not destroy what may still be recovered by hand.
    static bool setAside(const char* name);
    // Deletes a file for good (unlink, then the directory synced so the deletion survives a
    // power cut); true when no file of that name is left.
    static bool removeFile(const char* name);

private:
    enum class Mode { none, reading, writing };
    static constexpr size_t kBufferSize = 4096;
public:
    static constexpr size_t kPathMax = 1024;

private:

    bool beginOpen(const char* path);
    bool putBytes(const void* data, size_t n)
    {
        // Most values fit the buffer as they are.
        if (mode_ == Mode::writing && !failed_ && n <= kBufferSize - bufLen_) {
            std::memcpy(buf_ + bufLen_, data, n);
            bufLen_ += n;
            return true;
        }
        return putBytesSlowly(data, n);
    }
    bool putBytesSlowly(const void* data, size_t n);
    bool getBytes(void* data, size_t n);
    bool flushBuffer();
    bool fillBuffer();
    void endWrite(bool publish);

    Mode mode_ = Mode::none;
    int fd_ = -1;
    bool failed_ = false;
    bool missing_ = false;
    long long size_ = 0;
    long long consumed_ = 0;
    size_t bufPos_ = 0;  // reading: next byte in buf_
    size_t bufLen_ = 0;  // bytes held in buf_
    char path_[kPathMax] = {};
    char tempPath_[kPathMax] = {};
    unsigned char buf_[kBufferSize];
};

// Adapters so that one list of fields serves both saving and loading, in the same order.
struct bzFileWriter {
    bzFile& file;
    void value(const bool& v) { file.writeBool(v); }
    void value(const int& v) { file.writeInt(v); }
    void value(const float& v) { file.writeFloat(v); }
    void reserved() { file.writeInt(0); }
};

struct bzFileReader {
    bzFile& file;
    void value(bool& v) { v = file.readBool(); }
    void value(int& v) { v = file.readInt(); }
    void value(float& v) { v = file.readFloat(); }
    void reserved() { (void)file.readInt(); }
};
