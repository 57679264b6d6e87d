// A fresh writable directory behind a headless backend, and the global records put back
// as they were after each test.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "host/headless/HeadlessBackend.h"
#include "persistence/ProfileFile.h"
#include "persistence/bzFile.h"
#include "state/GameState.h"

using Bytes = std::vector<unsigned char>;

// Puts the value together from single bytes, lowest first, so the result does not depend on the
// host's byte order: 2C 01 00 00 reads as 300. A read past the end throws from at() and fails the
// test.
inline uint32_t le32At(const Bytes& b, size_t off)
{
    return static_cast<uint32_t>(b.at(off)) | static_cast<uint32_t>(b.at(off + 1)) << 8 |
           static_cast<uint32_t>(b.at(off + 2)) << 16 | static_cast<uint32_t>(b.at(off + 3)) << 24;
}

// The same bits taken as signed, so FF FF FF FF reads as -1.
inline int intAt(const Bytes& b, size_t off) { return static_cast<int>(le32At(b, off)); }

inline float floatAt(const Bytes& b, size_t off)
{
    const uint32_t u = le32At(b, off);
    float f;
    // Copies the bit pattern; a cast would convert the number instead.
    std::memcpy(&f, &u, 4);
    return f;
}

// Overwrites four bytes in place, the inverse of intAt. It never lengthens the buffer: an offset
// too close to the end throws, possibly after some bytes were changed.
inline void putIntAt(Bytes& b, size_t off, int v)
{
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b.at(off + i) = static_cast<unsigned char>(u >> (8 * i));
}

class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/tradavoro-persist-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = std::string(tmpl) + "/";
        backend_ = std::make_unique<engine::HeadlessBackend>(dir_);
        // Remembered before the switch so that TearDown can put it back. The Director gets a bare
        // pointer, while this fixture keeps ownership of the new backend.
        previousBackend_ = engine::Director::getInstance().getBackend();
        engine::Director::getInstance().setBackend(backend_.get());
        // Hooks and an owed profile save outlive a single test, so what an earlier one left behind
        // is dropped before this one begins.
        bzFile::resetHooks();
        forgetOwedProfileSave();
        saved_ = std::make_unique<Globals>();
        saved_->capture();
    }

    void TearDown() override
    {
        bzFile::resetHooks();
        saved_->restore();
        // Must come before backend_ is destroyed with the fixture, or the Director would be left
        // with a dangling pointer.
        engine::Director::getInstance().setBackend(previousBackend_);
        removeTree(dir_);
    }

    std::string path(const std::string& name) const { return dir_ + name; }

    // A file that cannot be opened gives an empty vector, the same as an empty file; use exists()
    // to tell them apart.
    Bytes readBytes(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void writeBytes(const std::string& name, const Bytes& b) const
    {
        std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }

    bool exists(const std::string& name) const
    {
        struct stat st;
        // lstat looks at the entry itself, so a symbolic link counts as existing even when its
        // target is missing.
        return ::lstat(path(name).c_str(), &st) == 0;
    }

    // Names in the writable directory.
    std::set<std::string> listing() const
    {
        std::set<std::string> names;
        if (DIR* d = ::opendir(dir_.c_str())) {
            while (dirent* e = ::readdir(d)) {
                const std::string n = e->d_name;
                if (n != "." && n != "..") names.insert(n);
            }
            ::closedir(d);
        }
        return names;
    }

    static void removeTree(const std::string& dir)
    {
        if (DIR* d = ::opendir(dir.c_str())) {
            while (dirent* e = ::readdir(d)) {
                const std::string n = e->d_name;
                if (n == "." || n == "..") continue;
                const std::string p = dir + (dir.back() == '/' ? "" : "/") + n;
                struct stat st;
                // Because lstat does not follow links, a link to a directory is unlinked and the
                // directory it points to stays untouched. Contents go first, as rmdir refuses a
                // directory that is not empty.
                if (::lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) removeTree(p);
                else ::unlink(p.c_str());
            }
            ::closedir(d);
        }
        ::rmdir(dir.c_str());
    }

    std::string dir_;

private:
    // A byte copy of the global state, held for one test. A new global that tests change must be
    // added to both capture and restore, or it leaks into the next test.
    struct Globals {
        ProfileData cfg;
        MatchRecord rec;
        PlayerState players[2];
        BlockState blocks[kBlockCount];
        float scroll[4];
        void capture()
        {
            std::memcpy(&cfg, &config, sizeof cfg);
            std::memcpy(&rec, &record, sizeof rec);
            std::memcpy(players, vantplayer, sizeof players);
            std::memcpy(blocks, mapblock, sizeof blocks);
            scroll[0] = scrSx, scroll[1] = scrSy, scroll[2] = adjSx, scroll[3] = adjSy;
        }
        void restore() const
        {
            std::memcpy(&config, &cfg, sizeof cfg);
            std::memcpy(&record, &rec, sizeof rec);
            std::memcpy(vantplayer, players, sizeof players);
            std::memcpy(mapblock, blocks, sizeof blocks);
            scrSx = scroll[0], scrSy = scroll[1], adjSx = scroll[2], adjSy = scroll[3];
        }
    };

    std::unique_ptr<engine::HeadlessBackend> backend_;
    engine::Backend* previousBackend_ = nullptr;
    std::unique_ptr<Globals> saved_;
};
