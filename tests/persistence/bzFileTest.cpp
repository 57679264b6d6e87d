/*
 * Checks the binary file class from three sides: the exact bytes it writes and reads back, its
 * answer to damaged or absent files, and the order of system calls behind a save. A save goes to a
 * ".tmp" file beside the target, is synced, and replaces the target by a rename, so until then the
 * old content stays readable. The failure tests swap the static write, fsync and rename hooks for
 * recorders that log into the global calls and fail the one whose index equals failOnCall. Those
 * globals and hooks are shared, so the fixture sets them up anew before each test.
 */
#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "PersistenceFixture.h"

namespace {

using bzFileTest = PersistenceTest;

const char* kName = "values.bin";

TEST_F(bzFileTest, EncodesLittleEndianValues)
{
    {
        // The inner scope destroys the writer before the same name is opened for reading.
        bzFile f;
        ASSERT_TRUE(f.wOpenF(kName));
        f.writeInt(2);
        f.writeBool(true);
        f.writeFloat(2.5f);
        f.writeInt(-2);
        f.writeLong(-5);
        f.writeDouble(0.1);
        f.writeBool(false);
        f.writeString("abc");
        // A block transfer returns 1 for the whole block, not the number of bytes; read does the
        // same below, and gives 0 on failure.
        EXPECT_EQ(f.write("xy", 2), 1);
        EXPECT_TRUE(f.commit());
    }
    // The lowest byte comes first. 2.5f is 0x40200000 and so ends in 0x20, 0x40; 0.1 is
    // 0x3FB999999999999A and so starts with 0x9A. A string is its 4-byte length followed by its
    // characters, with no terminator.
    const Bytes expected = {0x02, 0x00, 0x00, 0x00,                          // int 2
                            0x01,                                            // true
                            0x00, 0x00, 0x20, 0x40,                          // 2.5f
                            0xFE, 0xFF, 0xFF, 0xFF,                          // int -2
                            0xFB, 0xFF, 0xFF, 0xFF,                          // long -5, 4 bytes
                            0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F,  // 0.1
                            0x00,                                            // false
                            0x03, 0x00, 0x00, 0x00, 'a',  'b',  'c',         // "abc"
                            'x',  'y'};
    EXPECT_EQ(readBytes(kName), expected);

    bzFile f;
    ASSERT_TRUE(f.rOpenF(kName));
    EXPECT_EQ(f.size(), static_cast<long long>(expected.size()));
    EXPECT_EQ(f.readInt(), 2);
    EXPECT_TRUE(f.readBool());
    EXPECT_EQ(f.readFloat(), 2.5f);
    EXPECT_EQ(f.readInt(), -2);
    EXPECT_EQ(f.readLong(), -5);
    EXPECT_NEAR(f.readDouble(), 0.1, 1e-15);
    EXPECT_FALSE(f.readBool());
    std::string s;
    f.readString(s);
    EXPECT_EQ(s, "abc");
    char block[2];
    EXPECT_EQ(f.read(block, 2), 1);
    EXPECT_EQ(std::string(block, 2), "xy");
    // Nothing may be left over: every read has to consume exactly as many bytes as its write
    // produced.
    EXPECT_EQ(f.remaining(), 0);
    EXPECT_FALSE(f.failed());
}

TEST_F(bzFileTest, AnyNonzeroBoolByteIsTrue)
{
    writeBytes(kName, {7, 0, 0xFF});
    bzFile f;
    ASSERT_TRUE(f.rOpenF(kName));
    EXPECT_TRUE(f.readBool());
    EXPECT_FALSE(f.readBool());
    EXPECT_TRUE(f.readBool());
    EXPECT_FALSE(f.failed());
}

TEST_F(bzFileTest, LongValuesRoundTrip)
{
    const std::string text(10000, 'q');  // spans several buffer fills
    {
        bzFile f;
        ASSERT_TRUE(f.wOpenF(kName));
        f.writeString(text);
        f.writeString("");
        f.writeInt(0x7fffffff);
        f.writeDouble(-1e300);
    }  // committed by the destructor
    bzFile f;
    ASSERT_TRUE(f.rOpenF(kName));
    // Both strings start filled, so reading the empty one has to clear its target rather than
    // leave it alone.
    std::string a = "junk", b = "junk";
    f.readString(a);
    f.readString(b);
    EXPECT_EQ(a, text);
    EXPECT_EQ(b, "");
    EXPECT_EQ(f.readInt(), 0x7fffffff);
    EXPECT_EQ(f.readDouble(), -1e300);
    EXPECT_FALSE(f.failed());
}

struct BadRead {
    // This is also the suffix of the test's name, so it has to be unique and made of letters and
    // digits only, as GoogleTest requires.
    const char* what;
    Bytes bytes;
};
// GoogleTest finds this by argument-dependent lookup and prints the case by its label instead of
// dumping the raw bytes of the struct.
void PrintTo(const BadRead& c, std::ostream* os) { *os << c.what; }

class bzFileBadReadTest : public PersistenceTest, public ::testing::WithParamInterface<BadRead> {};

// Each file holds a string whose stated length cannot be satisfied, or too few bytes.
TEST_P(bzFileBadReadTest, YieldsZeroAndEmptyAndStaysFailed)
{
    writeBytes(kName, GetParam().bytes);
    bzFile f;
    ASSERT_TRUE(f.rOpenF(kName));
    // The target starts non-empty, to show that a failed read clears it.
    std::string s = "previous";
    f.readString(s);
    EXPECT_EQ(s, "");
    EXPECT_TRUE(f.failed());
    // Nothing after a failure is trusted, even bytes that are there.
    EXPECT_EQ(f.readInt(), 0);
    EXPECT_FALSE(f.readBool());
    EXPECT_EQ(f.readFloat(), 0.0f);
    EXPECT_EQ(f.readDouble(), 0.0);
    // Filled with 9 so that the zeros checked below can only come from read, which clears the
    // caller's block even when it fails.
    unsigned char block[3] = {9, 9, 9};
    EXPECT_EQ(f.read(block, 3), 0);
    EXPECT_EQ(Bytes(block, block + 3), Bytes(3, 0));
}

// The stated lengths are -1, 4 with only three bytes behind it, and 0x7FFFFFFF, which must be
// refused against the file's size. The nonzero bytes behind the bad lengths matter: a later read
// that went on regardless would return something other than the expected zeros.
INSTANTIATE_TEST_SUITE_P(
    Files, bzFileBadReadTest,
    ::testing::Values(BadRead{"Empty", {}},
                      BadRead{"ShortLength", {0x03, 0x00}},
                      BadRead{"NegativeLength", {0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c', 1, 1, 1, 1}},
                      BadRead{"LengthPastEnd", {0x04, 0x00, 0x00, 0x00, 'a', 'b', 'c'}},
                      BadRead{"HugeLength", {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c', 1, 1, 1, 1}}),
    [](const ::testing::TestParamInfo<BadRead>& info) { return info.param.what; });

TEST_F(bzFileTest, ReadsStopAtTheEnd)
{
    writeBytes(kName, {0x01, 0x02, 0x03, 0x04, 0x05});
    bzFile f;
    ASSERT_TRUE(f.rOpenF(kName));
    // The first byte is the lowest: 01 02 03 04 gives 0x04030201.
    EXPECT_EQ(f.readInt(), 0x04030201);
    EXPECT_EQ(f.readInt(), 0);  // one byte left: not enough
    EXPECT_TRUE(f.failed());
}

TEST_F(bzFileTest, MissingAndUnreadableFilesDoNotOpen)
{
    bzFile f;
    EXPECT_FALSE(f.rOpenF("absent.bin"));
    EXPECT_TRUE(f.missing());
    EXPECT_FALSE(f.isOpen());

    // A directory under that name does exist, so opening fails but missing() has to stay false; a
    // caller can tell "not there" from "there but not readable".
    ASSERT_EQ(::mkdir(path("adir").c_str(), 0755), 0);
    EXPECT_FALSE(f.rOpenF("adir"));
    EXPECT_FALSE(f.missing());

    // No platform directory: nothing is opened anywhere.
    engine::Director::getInstance().setBackend(nullptr);
    EXPECT_FALSE(f.wOpenF(kName));
    EXPECT_FALSE(f.rOpenF(kName));
}

// Closing again (and then destroying) must not close a descriptor that now belongs to
// someone else.
TEST_F(bzFileTest, CloseIsIdempotent)
{
    writeBytes(kName, {1, 2, 3, 4});
    for (bool writing : {false, true}) {
        SCOPED_TRACE(writing ? "writing" : "reading");
        // Held by pointer so that the destructor can be run in the middle of the test, while the
        // other descriptor is open.
        auto f = std::make_unique<bzFile>();
        ASSERT_TRUE(writing ? f->wOpenF(kName) : f->rOpenF(kName));
        if (writing) f->writeInt(9);
        // The writer is never committed explicitly: close() publishes the file, which the last
        // check of this test relies on.
        f->close();
        // POSIX open returns the lowest free descriptor, so this most likely gets the very number
        // that f has just given up.
        const int other = ::open(path(kName).c_str(), O_RDONLY);
        ASSERT_GE(other, 0);
        f->close();
        f.reset();
        // F_GETFD fails with -1 on a closed descriptor, so this shows whether the second close or
        // the destructor closed the number again.
        EXPECT_NE(::fcntl(other, F_GETFD), -1) << "a second close hit a reused descriptor";
        ::close(other);
    }
    EXPECT_EQ(readBytes(kName), (Bytes{9, 0, 0, 0}));
}

TEST_F(bzFileTest, StrayTemporaryIsIgnoredAndRemovedOnLoad)
{
    writeBytes(kName, {5, 0, 0, 0});
    writeBytes(std::string(kName) + ".tmp", {1, 2});
    bzFile f;
    ASSERT_TRUE(f.rOpenF(kName));
    EXPECT_EQ(f.readInt(), 5);
    // Opening the file for reading is enough to delete the temporary beside it; nothing has been
    // written here.
    EXPECT_EQ(listing(), std::set<std::string>{kName});
}

TEST_F(bzFileTest, NothingReplacesTheFileBeforeCommit)
{
    writeBytes(kName, {1, 1, 1, 1});
    bzFile f;
    ASSERT_TRUE(f.wOpenF(kName));
    f.writeInt(2);
    EXPECT_EQ(readBytes(kName), (Bytes{1, 1, 1, 1}));
    // discard() has to come before close(), because closing a writer that was not discarded would
    // commit it.
    f.discard();
    f.close();
    EXPECT_EQ(readBytes(kName), (Bytes{1, 1, 1, 1}));
    EXPECT_EQ(listing(), std::set<std::string>{kName});
}

// ---- injected failures -------------------------------------------------------------

// What the writer asked of the system, in order.
std::vector<std::string> calls;
int failOnCall = -1;  // index into calls that fails; -1 never
int failErrno = 0;
std::string renameFrom, renameTo;

// Call this after pushing the current call, since the size less one is then that call's index.
// With failOnCall 1, the second push makes the size 2 and 2 - 1 matches. With -1 nothing matches,
// because the index is at least 0 by then.
bool shouldFail()
{
    return static_cast<int>(calls.size()) - 1 == failOnCall;
}

// A failing call is logged but never reaches the real write, so the file gets none of that piece.
ssize_t recordingWrite(int fd, const void* data, size_t n)
{
    calls.push_back("write");
    if (shouldFail()) {
        errno = failErrno;
        return -1;
    }
    // Short writes, to show that the writer keeps going.
    return ::write(fd, data, n > 1000 ? 1000 : n);
}

// The file's sync and the directory's sync both come through here and are logged under the same
// name; only their position tells them apart.
int recordingFsync(int fd)
{
    calls.push_back("fsync");
    if (shouldFail()) {
        errno = failErrno;
        return -1;
    }
    return ::fsync(fd);
}

int recordingRename(const char* from, const char* to)
{
    calls.push_back("rename");
    renameFrom = from;
    renameTo = to;
    if (shouldFail()) {
        errno = failErrno;
        return -1;
    }
    return ::rename(from, to);
}

class bzFileFailureTest : public PersistenceTest {
protected:
    // The log and the failing index are globals left over from the previous test. failErrno needs
    // no reset, as it is read only when a call is made to fail.
    void SetUp() override
    {
        PersistenceTest::SetUp();
        calls.clear();
        failOnCall = -1;
        bzFile::hooks.write = recordingWrite;
        bzFile::hooks.fsync = recordingFsync;
        bzFile::hooks.rename = recordingRename;
    }

    // Writes 2500 bytes (three short writes) over an existing 4-byte file.
    bool save()
    {
        bzFile f;
        if (!f.wOpenF(kName)) return false;
        // With the recorder's limit of 1000 bytes this goes out as 1000, 1000 and 500.
        const Bytes payload(2500, 0x5A);
        f.write(payload.data(), payload.size());
        return f.commit();
    }
};

TEST_F(bzFileFailureTest, SyncsBeforeRenameAndSyncsTheDirectoryAfter)
{
    writeBytes(kName, {1, 1, 1, 1});
    ASSERT_TRUE(save());
    // The positions 0 to 5 in this list are the indices that failOnCall and the Failure cases use.
    // The first fsync puts the data on disk before the name points to it; the second makes the new
    // name itself durable.
    EXPECT_EQ(calls, (std::vector<std::string>{"write", "write", "write", "fsync", "rename", "fsync"}));
    EXPECT_EQ(renameTo, path(kName));
    EXPECT_EQ(renameFrom, path(kName) + ".tmp");  // same directory, so the rename is atomic
    EXPECT_EQ(readBytes(kName), Bytes(2500, 0x5A));
    EXPECT_EQ(listing(), std::set<std::string>{kName});
}

// A throwaway directory skips the syncs and nothing else: the same writes, the same rename,
// the same file.
TEST_F(bzFileFailureTest, WithoutSyncingOnlyTheSyncsAreLeftOut)
{
    writeBytes(kName, {1, 1, 1, 1});
    bzFile::syncWrites = false;
    // The result is kept and the flag restored before any ASSERT, because a failed ASSERT returns
    // at once and would leave syncing off for later tests.
    const bool saved = save();
    bzFile::syncWrites = true;
    ASSERT_TRUE(saved);
    EXPECT_EQ(calls, (std::vector<std::string>{"write", "write", "write", "rename"}));
    EXPECT_EQ(readBytes(kName), Bytes(2500, 0x5A));
    EXPECT_EQ(listing(), std::set<std::string>{kName});
}

struct Failure {
    const char* what;
    int call;  // which system call fails (see the order above)
    int err;
};
void PrintTo(const Failure& c, std::ostream* os) { *os << c.what; }

class bzFileInjectedTest : public bzFileFailureTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(bzFileInjectedTest, LeavesTheOldFileIntact)
{
    writeBytes(kName, {1, 1, 1, 1});
    failOnCall = GetParam().call;
    failErrno = GetParam().err;
    EXPECT_FALSE(save());
    EXPECT_EQ(readBytes(kName), (Bytes{1, 1, 1, 1}));
    EXPECT_EQ(listing(), std::set<std::string>{kName}) << "temporary file left behind";
    // Indices 0 to 3 are the writes and the file's fsync. Index 4 is the rename itself, which is
    // logged even when it fails, so that case is left out.
    if (GetParam().call < 4) {
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "rename"), 0)
            << "renamed although an earlier step failed";
    }

    // The failure is not sticky: the next save goes through.
    failOnCall = -1;
    // calls still holds the failed run's entries, which is harmless because -1 matches no index.
    EXPECT_TRUE(save());
    EXPECT_EQ(readBytes(kName), Bytes(2500, 0x5A));
}

// The steps stop at the rename. By the directory sync at index 5 the new file has already taken
// the name, so the old content could no longer be found there.
INSTANTIATE_TEST_SUITE_P(Steps, bzFileInjectedTest,
                         ::testing::Values(Failure{"FirstWrite", 0, ENOSPC},
                                           Failure{"WriteMidway", 1, ENOSPC},
                                           Failure{"LastWrite", 2, EIO},
                                           Failure{"Fsync", 3, EIO},
                                           Failure{"Rename", 4, EXDEV}),
                         [](const ::testing::TestParamInfo<Failure>& info) { return info.param.what; });

// A host that writes the directory through elsewhere hears of each change once it is
// durable here, and of nothing that failed; when it says it cannot keep a change, the
// change reports failure.
TEST_F(bzFileFailureTest, TellsTheHostOfEachDurableChangeOnly)
{
    // Static, because a lambda without captures can still use them; they also keep their values
    // between runs, hence the reset by hand below.
    static std::vector<std::string> changes;
    static bool keeps = true;
    changes.clear();
    keeps = true;
    bzFile::afterDurableChange = [](const char* p) {
        changes.push_back(p);
        return keeps;
    };
    writeBytes(kName, {1, 1, 1, 1});
    ASSERT_TRUE(save());
    EXPECT_EQ(changes, (std::vector<std::string>{path(kName)}));
    // Emptied so that index 4 counts from the start of the next save; the first save already
    // logged six calls.
    calls.clear();
    failOnCall = 4;  // the rename
    failErrno = EXDEV;
    EXPECT_FALSE(save());
    EXPECT_EQ(changes.size(), 1u) << "a failed save was reported";
    failOnCall = -1;
    // Setting aside moves the file to the same name with ".bad" added. The host is told that new
    // name, and the removal that follows reports it once more.
    ASSERT_TRUE(bzFile::setAside(kName));
    ASSERT_TRUE(bzFile::removeFile("values.bin.bad"));
    EXPECT_EQ(changes, (std::vector<std::string>{path(kName), path(kName) + ".bad", path(kName) + ".bad"}));

    keeps = false;
    // The original name was moved away above, so this save creates the file anew. The host is
    // still told, which makes the fourth change, and its refusal alone turns the result into
    // false.
    EXPECT_FALSE(save()) << "published here, but the host cannot keep it";
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_FALSE(bzFile::removeFile(kName));
    EXPECT_EQ(changes.size(), 5u);
    // The callback is static and would go on being called by saves in later tests.
    bzFile::afterDurableChange = nullptr;
}

// A write that reports no progress must not spin forever or count as written.
TEST_F(bzFileFailureTest, ZeroByteWriteCountsAsFailure)
{
    // Replaces the recording write for this test only. No errno is set, so the writer has to take
    // the 0 itself as the failure.
    bzFile::hooks.write = [](int, const void*, size_t) -> ssize_t { return 0; };
    writeBytes(kName, {1, 1, 1, 1});
    EXPECT_FALSE(save());
    EXPECT_EQ(readBytes(kName), (Bytes{1, 1, 1, 1}));
    EXPECT_EQ(listing(), std::set<std::string>{kName});
}

}  // namespace
