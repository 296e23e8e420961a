/*
 * Drives KeyValueStore through its public calls, then judges it by what a second open of the same
 * path reads back, by the bytes and names of the files left in the folder, and by captured log
 * lines. Most file tests follow one path: prepare a file, open, change, save, destroy the store,
 * reopen. Destroying before reopening matters, because unsaved changes live only in the object.
 * Failures are staged from outside the store: damaged bytes, a second SQLite connection holding a
 * lock, a file size limit, a substituted SQLite file system and a killed child process.
 */
#include "engine/store/kv_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "support/temp_dir.h"
#include "tests/helpers/kv_crash_batch.h"

namespace tw {
namespace {
namespace fs = std::filesystem;

// Binary mode and the iterator pair keep zero bytes and line ends as they are, so two results can
// be compared as exact file images. A file that cannot be opened reads as an empty string.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file: trunc drops a longer old content, and the string's own length is
// written, zero bytes included.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Goes to SQLite directly, so it can put a file into a state the store itself would not write. A
// failed ASSERT returns only from this function, so a caller has to look at HasFatalFailure to
// stop as well. sqlite3_free accepts the null left when there was no error.
void execSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Gives a test a folder of its own and a path in it. SetUp only computes the path; no store file
// exists until a test makes one.
class StoreFileTest : public ::testing::Test {
protected:
    void SetUp() override { file_ = dir_ / "store.db"; }

    std::vector<fs::path> setAsideFiles() const {
        std::vector<fs::path> out;
        for (auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            // A write-ahead log moved along with its database is not counted, so the size of the
            // result is the number of databases set aside.
            if (name.starts_with("store.db.corrupt-") && !name.ends_with("-wal")) out.push_back(entry.path());
        }
        return out;
    }

    twtest::TempDir dir_{"tw-store-test"};
    fs::path file_;
};

// Each type reads back only as itself; every other read, and every read of an absent key, is the fallback.
TEST(KeyValueStoreTest, ReadsGiveTheStoredTypeOrTheFallback) {
    struct Case {
        const char* name;
        std::function<void(KeyValueStore&)> set;
        int asInt;
        float asFloat;
        std::string asString;
        // Empty exactly when the key should be absent, so it also gives the answer expected from
        // hasKey.
        std::optional<std::string> described;
    };
    // The reads below pass 7, 7.5f and "fb" as fallbacks, so one of these in a row means the value
    // must not be readable as that type. After setInt 1 and setString "x", for example, getInt
    // must give 7 and not the old 1: a key holds one type at a time.
    const Case cases[] = {
        {"absent", [](KeyValueStore&) {}, 7, 7.5f, "fb", std::nullopt},
        {"int", [](KeyValueStore& s) { s.setInt("k", 3); }, 3, 7.5f, "fb", "int 3"},
        {"float", [](KeyValueStore& s) { s.setFloat("k", 36.4f); }, 7, 36.4f, "fb", "float 36.4"},
        {"text", [](KeyValueStore& s) { s.setString("k", "abc"); }, 7, 7.5f, "abc", "text abc"},
        {"empty text", [](KeyValueStore& s) { s.setString("k", ""); }, 7, 7.5f, "", "text "},
        {"int retyped as text",
         [](KeyValueStore& s) {
             s.setInt("k", 1);
             s.setString("k", "x");
         },
         7, 7.5f, "x", "text x"},
        {"text retyped as float",
         [](KeyValueStore& s) {
             s.setString("k", "x");
             s.setFloat("k", -2.0f);
         },
         7, -2.0f, "fb", "float -2"},
        {"deleted",
         [](KeyValueStore& s) {
             s.setInt("k", 1);
             s.deleteKey("k");
         },
         7, 7.5f, "fb", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a new store, since they all use the key "k" and the absent row relies on
        // it being unset.
        auto store = KeyValueStore::inMemory();
        c.set(*store);
        EXPECT_EQ(store->getInt("k", 7), c.asInt);
        EXPECT_EQ(store->getFloat("k", 7.5f), c.asFloat);
        EXPECT_EQ(store->getString("k", "fb"), c.asString);
        EXPECT_EQ(store->hasKey("k"), c.described.has_value());
        EXPECT_EQ(store->describe("k"), c.described);
    }
    // Without a fallback argument an absent key reads as zero or the empty string.
    auto store = KeyValueStore::inMemory();
    EXPECT_EQ(store->getInt("none"), 0);
    EXPECT_EQ(store->getFloat("none"), 0.0f);
    EXPECT_EQ(store->getString("none"), "");
}

// The dirty flag follows the difference from the last save: clear at the start, set by a change,
// cleared by a successful save. A store without a path still reports its save as successful.
TEST(KeyValueStoreTest, InMemoryStoreSavesWithoutFiles) {
    auto store = KeyValueStore::inMemory();
    EXPECT_TRUE(store->path().empty());
    EXPECT_FALSE(store->dirty());
    store->setInt("a", 1);
    EXPECT_TRUE(store->dirty());
    EXPECT_TRUE(store->save());
    EXPECT_FALSE(store->dirty());
    EXPECT_EQ(store->getInt("a"), 1);
    store->setInt("a", 1);
    EXPECT_FALSE(store->dirty()) << "writing the value a key already holds is not a change";
}

TEST_F(StoreFileTest, SavedValuesSurviveReopening) {
    // The zero byte is added as a char because a literal turned into a std::string ends at its
    // first zero byte. Quotes, the semicolon, the zero and the bytes above 0x7F must come back
    // unchanged, which fails if the text is pasted into SQL or measured as a C string.
    const std::string awkward =
        std::string("quote ' \" semicolon; nul ") + '\0' + " end \xd8\xb3\xd9\x84\xd8\xa7\xd9\x85";
    {
        auto store = KeyValueStore::open(file_);
        EXPECT_EQ(store->path(), file_);
        store->setInt("max", INT_MAX);
        store->setInt("min", INT_MIN);
        store->setFloat("pi", 3.14159274f);
        store->setFloat("tiny", 1e-38f);
        store->setFloat("inf", INFINITY);
        store->setFloat("nan", NAN);
        store->setString("awkward", awkward);
        store->setString("", "empty key");
        ASSERT_TRUE(store->save());
        EXPECT_FALSE(store->dirty());
    }
    auto store = KeyValueStore::open(file_);
    EXPECT_EQ(store->getInt("max"), INT_MAX);
    EXPECT_EQ(store->getInt("min"), INT_MIN);
    EXPECT_EQ(store->getFloat("pi"), 3.14159274f);
    EXPECT_EQ(store->getFloat("tiny"), 1e-38f);
    EXPECT_EQ(store->getFloat("inf"), INFINITY);
    // NaN is unequal to itself, so EXPECT_EQ cannot be used. The fallback of 1 makes a lost value
    // fail the check, where a NaN fallback would hide it.
    EXPECT_TRUE(std::isnan(store->getFloat("nan", 1.0f)));
    EXPECT_EQ(store->getString("awkward"), awkward);
    EXPECT_EQ(store->getString(""), "empty key");
    // The comparison includes order: keys come back sorted, with the empty key first, whatever
    // order they were set in.
    EXPECT_EQ(store->keys(), (std::vector<std::string>{"", "awkward", "inf", "max", "min", "nan", "pi", "tiny"}));
    // Loading values from disk does not count as changing them.
    EXPECT_FALSE(store->dirty());
}

TEST_F(StoreFileTest, UnsavedChangesAreNotOnDisk) {
    auto writer = KeyValueStore::open(file_);
    writer->setInt("score", 1);
    ASSERT_TRUE(writer->save());
    writer->setInt("score", 2);
    writer->setString("name", "new");
    EXPECT_TRUE(writer->dirty());
    EXPECT_EQ(writer->getInt("score"), 2);

    // A second store on the same file, opened while the first still holds changes, sees the last
    // saved state: score 1 and no name.
    auto reader = KeyValueStore::open(file_);
    EXPECT_EQ(reader->getInt("score"), 1);
    EXPECT_FALSE(reader->hasKey("name"));
    reader.reset();

    writer.reset();  // closed without saving
    auto reopened = KeyValueStore::open(file_);
    EXPECT_EQ(reopened->getInt("score"), 1);
    EXPECT_EQ(reopened->keys(), std::vector<std::string>{"score"});
}

TEST_F(StoreFileTest, DeletionsPersistAfterSave) {
    {
        auto store = KeyValueStore::open(file_);
        for (const char* k : {"a", "b", "c"}) store->setInt(k, 1);
        ASSERT_TRUE(store->save());
        store->deleteKey("a");
        // Deleting an absent key is harmless, and the save after it must still succeed and carry
        // the deletion of "a".
        store->deleteKey("not there");
        ASSERT_TRUE(store->save());
    }
    EXPECT_EQ(KeyValueStore::open(file_)->keys(), (std::vector<std::string>{"b", "c"}));
    {
        auto store = KeyValueStore::open(file_);
        store->deleteAll();
        EXPECT_TRUE(store->keys().empty());
    }
    EXPECT_EQ(KeyValueStore::open(file_)->keys(), (std::vector<std::string>{"b", "c"})) << "deleteAll was not saved";
    {
        auto store = KeyValueStore::open(file_);
        // Order within one unsaved batch counts. deleteAll must drop "early" as well as "b" and
        // "c" from disk, yet leave what is set after it; "e" is set and deleted before it was ever
        // saved. Only "d" may remain.
        store->setInt("early", 1);
        store->deleteAll();
        store->setInt("d", 4);
        store->setInt("e", 5);
        store->deleteKey("e");
        ASSERT_TRUE(store->save());
    }
    auto store = KeyValueStore::open(file_);
    EXPECT_EQ(store->keys(), std::vector<std::string>{"d"});
    EXPECT_EQ(store->getInt("d"), 4);
}

// Ways a file at the store's path can fail to be a store.
struct BadFile {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char* name;
    std::function<void(const fs::path&)> make;
};

// The values alone take 2000 * 40 = 80,000 bytes, so the file is large enough to be cut in half or
// damaged in the middle. The store is closed on return, which lets callers edit or lock the file.
// Other tests rely on the count of 2000 and on the text of "key0".
void makeRealStore(const fs::path& file) {
    auto store = KeyValueStore::open(file);
    for (int i = 0; i < 2000; ++i) store->setString("key" + std::to_string(i), std::string(40, 'v'));
    ASSERT_TRUE(store->save());
}

const BadFile kBadFiles[] = {
    {"RandomBytes",
     [](const fs::path& f) {
         // The fixed seed gives the same bytes on each run, so a failure can be repeated.
         std::mt19937 rng(7);
         std::string bytes(8192, '\0');
         for (auto& b : bytes) b = char(rng());
         writeBytes(f, bytes);
     }},
    {"TruncatedStore",
     [](const fs::path& f) {
         makeRealStore(f);
         // The start of the file, with its SQLite header, stays good; what is missing shows only
         // further in.
         fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"DamagedPage",
     [](const fs::path& f) {
         makeRealStore(f);
         std::string bytes = readBytes(f);
         // Overwrites 600 bytes from offset 4096 * 3 + 8 = 12,296 up to 12,895. The header at the
         // start is left alone, so the damage has to be found in the content and not by the file's
         // first bytes.
         for (size_t i = 0; i < 600; ++i) bytes[4096 * 3 + 8 + i] = char(0xA5 ^ i);
         writeBytes(f, bytes);
     }},
    {"ForeignSqliteDatabase",
     [](const fs::path& f) {
         // SQLite reads this file without complaint; it is bad only because its tables are not a
         // store's.
         execSql(f, "CREATE TABLE notes(id INTEGER, body TEXT); INSERT INTO notes VALUES(1, 'x')");
     }},
    {"StoreFromNewerVersion",
     [](const fs::path& f) {
         makeRealStore(f);
         // Nothing in the data is damaged. The raised version number alone must be enough for the
         // store to leave the file alone and start another.
         execSql(f, "PRAGMA user_version = 2");
     }},
    // A header SQLite recognises but cannot read ("unsupported file format"), found by fuzzing.
    {"UnreadableHeader",
     [](const fs::path& f) {
         const unsigned char header[] = {0x53, 0x51, 0x4c, 0x69, 0x74, 0x65, 0x20, 0x66, 0x6f, 0x72, 0x6d, 0x61,
                                         0x74, 0x20, 0x33, 0x00, 0x02, 0x00, 0x01, 0x01, 0x00, 0x40, 0x20, 0x20,
                                         0x00, 0x53, 0x51, 0x4c, 0x69, 0x74, 0x65, 0x20, 0x66, 0x6f, 0x00, 0x6d,
                                         0x61, 0x74, 0x20, 0x33, 0x00, 0x02, 0x00, 0x01, 0x01, 0x00, 0x40, 0x20};
         // The length is passed because the header holds zero bytes; built from the pointer alone,
         // the string would end after 15 of the 48 bytes.
         writeBytes(f, std::string(reinterpret_cast<const char*>(header), sizeof header));
     }},
};

// Joins the file fixture to a parameter, so the one test below runs once for each row of kBadFiles
// with a folder of its own.
class BadStoreFileTest : public StoreFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadStoreFileTest, IsSetAsideAndTheStoreStartsEmpty) {
    GetParam().make(file_);
    // An ASSERT that fails inside make ends only make; without this check the test would go on
    // with a file that was not prepared.
    if (HasFatalFailure()) return;
    // Has to be read before the open, which moves the file away from this path.
    const std::string original = readBytes(file_);

    log::Capture capture;
    auto store = KeyValueStore::open(file_);
    EXPECT_TRUE(store->keys().empty());

    auto aside = setAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(aside[0].filename().string().starts_with("store.db.corrupt-"));
    EXPECT_EQ(readBytes(aside[0]), original) << "the set-aside file must be the bad file, untouched";
    EXPECT_TRUE(capture.contains(file_.string()));
    EXPECT_TRUE(capture.contains(aside[0].string())) << "the log line must say where the file went";

    // The fresh store at the old path works and is not set aside again.
    store->setInt("fresh", 1);
    ASSERT_TRUE(store->save());
    store.reset();
    EXPECT_EQ(KeyValueStore::open(file_)->getInt("fresh"), 1);
    // Still one: the second open accepted the fresh store and did not move it aside too.
    EXPECT_EQ(setAsideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(KeyValueStore, BadStoreFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// SQLite takes a file of zero bytes as a new database, so this is no bad file: nothing is moved
// and no warning is logged.
TEST_F(StoreFileTest, EmptyFileIsAFreshStore) {
    writeBytes(file_, "");
    log::Capture capture;
    auto store = KeyValueStore::open(file_);
    store->setInt("a", 1);
    EXPECT_TRUE(store->save());
    EXPECT_TRUE(setAsideFiles().empty());
    EXPECT_FALSE(capture.contains("not a valid store"));
}

TEST_F(StoreFileTest, CreatesMissingDirectories) {
    const fs::path nested = dir_ / "a" / "b" / "store.db";
    auto store = KeyValueStore::open(nested);
    store->setString("x", "y");
    ASSERT_TRUE(store->save());
    store.reset();
    EXPECT_EQ(KeyValueStore::open(nested)->getString("x"), "y");
}

TEST_F(StoreFileTest, UnopenablePathKeepsValuesInMemory) {
    // A plain file in the place of a directory stops the open for root as well, which missing
    // permissions would not.
    writeBytes(dir_ / "plain", "a file where a directory should be");
    const fs::path impossible = dir_ / "plain" / "store.db";
    log::Capture capture;
    auto store = KeyValueStore::open(impossible);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(capture.contains(impossible.string()));
    store->setInt("a", 5);
    EXPECT_EQ(store->getInt("a"), 5);
    // Drops the lines logged by the open, so the check after the save can only be met by what the
    // save itself logs.
    capture.clear();
    EXPECT_FALSE(store->save());
    EXPECT_TRUE(capture.contains("not saved"));
    EXPECT_TRUE(store->dirty());
    EXPECT_EQ(store->getInt("a"), 5);
}

// Disk full, simulated with a file size limit: the failed save keeps everything, the next one writes it.
TEST_F(StoreFileTest, FailedSaveKeepsChangesForTheNextSave) {
    auto store = KeyValueStore::open(file_);
    store->setInt("small", 1);
    ASSERT_TRUE(store->save());
    // 2 << 20 is 2,097,152 bytes, eight times the limit of 262,144 set below, so this value cannot
    // fit while the limit holds.
    const std::string big(2 << 20, 'b');
    store->setString("big", big);
    store->setInt("small", 2);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write fail with an
    // error, which SQLite can report to the store.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // Only the soft limit is lowered; the hard limit stays, so the old value can be put back
    // without privileges.
    tight.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    log::Capture capture;
    const bool saved1 = store->save();
    // The limit covers the whole process, so it is lifted before any check runs or another store
    // is opened.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved1);
    EXPECT_TRUE(capture.contains("not saved"));
    EXPECT_TRUE(store->dirty());
    EXPECT_EQ(KeyValueStore::open(file_)->getInt("small"), 1) << "a failed save must not be half on disk";

    EXPECT_TRUE(store->save());
    EXPECT_FALSE(store->dirty());
    store.reset();
    auto reopened = KeyValueStore::open(file_);
    EXPECT_EQ(reopened->getInt("small"), 2);
    EXPECT_EQ(reopened->getString("big"), big);
}

TEST_F(StoreFileTest, LockedStoreIsNotSetAside) {
    makeRealStore(file_);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // In write-ahead mode an exclusive transaction alone still lets others read; the exclusive
    // locking mode shuts out readers too.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);
    auto store = KeyValueStore::open(file_);  // waits out the busy time-out, then gives up
    EXPECT_TRUE(setAsideFiles().empty());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // In exclusive locking mode the lock outlives the COMMIT, so closing the connection is what
    // frees the file.
    sqlite3_close(other);
    store.reset();
    EXPECT_EQ(KeyValueStore::open(file_)->keys().size(), 2000u);
}

// Counts lines, not occurrences: a line that holds the text twice counts once. This is how tests
// check that a message was given once.
size_t linesWith(const log::Capture& capture, std::string_view text) {
    return size_t(std::count_if(capture.lines().begin(), capture.lines().end(),
                                [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// A store that could not be read at start runs on the defaults; a later save must not write them over the
// player's progress once the file comes free, yet may create the store when there was nothing to lose.
TEST_F(StoreFileTest, StoreLockedAtStartIsNotOverwritten) {
    struct Case {
        const char* name;
        bool progress;  // the locked file holds the player's progress
    };
    for (const Case& c : {Case{"progress on disk", true}, Case{"empty store on disk", false}}) {
        SCOPED_TRACE(c.name);
        // Both cases use the same path, so the first case's 2000 keys must be gone before the
        // empty store is made. In either branch the store is closed again before the other
        // connection takes its lock.
        fs::remove(file_);
        if (c.progress)
            makeRealStore(file_);
        else
            KeyValueStore::open(file_);
        if (HasFatalFailure()) return;
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        log::Capture capture;
        auto store = KeyValueStore::open(file_);
        EXPECT_TRUE(store->keys().empty());
        // The file is free from here on, so a save that fails below is the store's own refusal and
        // not the lock.
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        // What a game does on a first start: writes its defaults, then saves.
        store->setString("key0", "default");
        store->setInt("appStartedNumber", 1);
        EXPECT_EQ(store->save(), !c.progress);
        EXPECT_EQ(store->save(), !c.progress) << "a refused save stays refused";
        if (c.progress) {
            EXPECT_EQ(linesWith(capture, "not writing over"), 1u) << "said once";
            EXPECT_TRUE(store->dirty());
        }
        store.reset();
        auto reopened = KeyValueStore::open(file_);
        if (c.progress) {
            EXPECT_EQ(reopened->keys().size(), 2000u);
            // "key0" is also a key the defaults wrote, so an overwrite would show here as
            // "default" in place of the forty letters.
            EXPECT_EQ(reopened->getString("key0"), std::string(40, 'v'));
            EXPECT_FALSE(reopened->hasKey("appStartedNumber"));
        } else {
            EXPECT_EQ(reopened->getString("key0"), "default");
            EXPECT_EQ(reopened->getInt("appStartedNumber"), 1);
        }
        EXPECT_TRUE(setAsideFiles().empty());
    }
}

// Wraps the default SQLite file system to play a write-protected store file or a file system that answers
// "out of memory", neither of which root (which runs these tests) meets with file permissions.
class FaultyFiles {
public:
    enum class Fault { ReadOnly, NoMemoryOnce };
    // Copies the default file system, replaces its name and xOpen, and registers the copy as
    // default, so each later open that names no file system passes through open below. SQLite
    // keeps the address of vfs_, so the object must stay where it was built and outlive the
    // databases opened through it. xOpen is a plain function without an object, which is why the
    // state is static and only one instance may exist at a time.
    explicit FaultyFiles(Fault fault) {
        fault_ = fault;
        // Static state survives the object, so it is reset here to let each new instance fail
        // once.
        failed_ = false;
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "tw-faulty";
        vfs_.xOpen = &FaultyFiles::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyFiles() {
        sqlite3_vfs_unregister(&vfs_);
        // Registering a file system again is allowed and makes it the default once more.
        sqlite3_vfs_register(real_, 1);
    }

private:
    static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        // Only the main database file is affected; journals and write-ahead logs go straight to
        // the real file system.
        if (flags & SQLITE_OPEN_MAIN_DB) {
            if (fault_ == Fault::NoMemoryOnce && !failed_) {
                failed_ = true;
                // SQLite calls xClose after a failed open if pMethods is set, so it must be null
                // on each failing path.
                file->pMethods = nullptr;
                return SQLITE_NOMEM;
            }
            if (fault_ == Fault::ReadOnly) {
                // A file that does not exist cannot be created in a read-only folder.
                if (access(name, F_OK) != 0) {
                    file->pMethods = nullptr;
                    return SQLITE_CANTOPEN;
                }
                // The request is turned into a read-only one before it is passed on, and the real
                // xOpen reports through outFlags what was granted; from that SQLite knows the
                // database cannot be written.
                flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
            }
        }
        // The real file system gets its own structure, not the copy.
        return real_->xOpen(real_, name, file, flags, outFlags);
    }
    static inline Fault fault_;
    static inline bool failed_ = false;
    static inline sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_;
};

// A file that opens read-only is read, said so once, and kept: moved aside for a fresh store that takes its
// values where the folder allows, left in place (and the values kept in memory) where it does not.
TEST_F(StoreFileTest, ReadOnlyStoreKeepsItsProgress) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;  // turns a good store into a read-only one
        std::optional<FaultyFiles::Fault> fault;
        bool setAside;  // else the values are kept in memory, the file where it was
    };
    const Case cases[] = {
        {"write version above 2",
         [](const fs::path& f) {
             std::string bytes = readBytes(f);
             bytes[18] = 3;  // SQLite reads such a file but will not write it
             writeBytes(f, bytes);
         },
         std::nullopt, true},
        {"out of memory on opening", nullptr, FaultyFiles::Fault::NoMemoryOnce, true},
        {"read-only folder", nullptr, FaultyFiles::Fault::ReadOnly, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left behind, so the count of set-aside files below belongs
        // to this case alone.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            auto store = KeyValueStore::open(file_);
            store->setInt("lastUnlocked", 4);
            store->setString("Karakteri", "a,b,nein");
            store->setFloat("volume", 0.5f);
            ASSERT_TRUE(store->save());
        }
        if (c.spoil) c.spoil(file_);
        const std::string original = readBytes(file_);

        log::Capture capture;
        // Optional, so that the fault can begin after the good store was written and end before
        // the result is read. It has to be in place before the open on the next lines.
        std::optional<FaultyFiles> faulty;
        if (c.fault) faulty.emplace(*c.fault);
        auto store = KeyValueStore::open(file_);
        EXPECT_EQ(store->getInt("lastUnlocked"), 4);
        EXPECT_EQ(store->getString("Karakteri"), "a,b,nein");
        EXPECT_EQ(store->getFloat("volume"), 0.5f);
        // The set-aside path begins with this same path, "store.db" being the start of
        // "store.db.readonly-...", so a line naming only the new place would count too. One line
        // must therefore name both.
        EXPECT_EQ(linesWith(capture, file_.string()), 1u) << "said once";

        store->setInt("lastUnlocked", 5);
        EXPECT_EQ(store->save(), c.setAside);
        EXPECT_EQ(store->save(), c.setAside);
        // The store closes its database before the file system it was opened through is
        // unregistered.
        store.reset();
        faulty.reset();
        EXPECT_EQ(linesWith(capture, file_.string()), 1u) << "said once";

        std::vector<fs::path> aside;
        for (auto& entry : fs::directory_iterator(dir_)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("store.db.readonly-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                aside.push_back(entry.path());
        }
        // Opened through the real file system again, this shows what is on disk: 5 where a fresh
        // store took over the values, 4 where the save could not be written.
        auto reopened = KeyValueStore::open(file_);
        if (c.setAside) {
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(readBytes(aside[0]), original) << "the set-aside file is the old file, untouched";
            EXPECT_TRUE(capture.contains(aside[0].string()));
            EXPECT_EQ(reopened->getInt("lastUnlocked"), 5);
            EXPECT_EQ(reopened->getString("Karakteri"), "a,b,nein");
        } else {
            EXPECT_TRUE(aside.empty());
            EXPECT_EQ(readBytes(file_), original);
            EXPECT_EQ(reopened->getInt("lastUnlocked"), 4);
        }
    }
}

// Inputs the fuzzer found (and the other seeds): a store opened over any of them in a writable folder saves.
TEST_F(StoreFileTest, FuzzSeedsOpenAsAStoreThatSaves) {
    int seeds = 0;
    for (auto& entry : fs::directory_iterator(fs::path(TW_SOURCE_DIR) / "fuzz/corpus/kv_store_fuzz")) {
        SCOPED_TRACE(entry.path().filename().string());
        ++seeds;
        // Each seed starts in an empty folder, so no log or set-aside file from the one before can
        // affect the open.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::copy_file(entry.path(), file_);
        log::Capture capture;
        {
            auto store = KeyValueStore::open(file_);
            store->setInt("marker", 7);
            EXPECT_TRUE(store->save());
        }
        EXPECT_EQ(KeyValueStore::open(file_)->getInt("marker"), 7);
    }
    // Keeps the test from passing on an emptied seed folder, where the loop would check nothing.
    EXPECT_GE(seeds, 7);
}

// Starts a helper; with stdoutFd its standard output goes there.
pid_t spawnHelper(const std::vector<std::string>& args, int stdoutFd = -1) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Waits (at most ten seconds) for the helper's first "saved" byte; false if it never came.
bool waitForFirstSave(int fd) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) return false;
    char c;
    return read(fd, &c, 1) == 1;
}

// A writer killed at any moment leaves one whole generation of its batch on disk, never a mix.
TEST_F(StoreFileTest, KilledWriterLeavesAWholeBatch) {
    const std::string helper = TW_TEST_HELPER_DIR "/tw_helper_kv_crash";
    // A new seed each run tries other moments; the trace prints it on failure so the same delays
    // can be used again.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 40000);

    // The store file is kept between rounds, so each round must find at least the generation the
    // one before it found.
    int previous = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t pid = spawnHelper({helper, file_.string()}, pipeFds[1]);
        // The parent's copy of the write end must go, or the pipe would never report its end after
        // the writer dies and the wait would run its full ten seconds.
        close(pipeFds[1]);
        // Also guards the kill below: with a pid of -1 it would signal every process this one is
        // allowed to signal.
        ASSERT_GT(pid, 0);
        // Round 0 kills before the writer can have saved anything; later rounds once it has saved, at a
        // random moment of the saves that follow (a slow machine must not turn them all into round 0).
        if (round > 0) {
            EXPECT_TRUE(waitForFirstSave(pipeFds[0])) << "the writer did not save within ten seconds";
            std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        }
        kill(pid, SIGKILL);
        close(pipeFds[0]);
        int status = 0;
        // Waits until the writer is really gone, so its locks are released before the store is
        // opened, and leaves no zombie behind.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);

        log::Capture capture;
        auto store = KeyValueStore::open(file_);
        EXPECT_TRUE(setAsideFiles().empty());
        EXPECT_FALSE(capture.contains("not a valid store"));
        const int generation = store->getInt("gen");
        ASSERT_GE(generation, previous) << "a saved generation was lost";
        // Generation 0 is the default of getInt for an absent "gen", so no batch was saved; any
        // key found then would be part of an unfinished one.
        if (generation == 0)
            EXPECT_TRUE(store->keys().empty());
        else
            EXPECT_EQ(kvcrash::checkBatch(*store, generation), "") << "generation " << generation << " is torn";
        previous = generation;
    }
    // If each round found generation 0 the checks above would pass without having seen a single
    // batch.
    EXPECT_GT(previous, 0) << "the writer never got to save; nothing was tested";

    // The store left by all those kills still takes new saves.
    const pid_t pid = spawnHelper({helper, file_.string(), "2"});
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    auto store = KeyValueStore::open(file_);
    EXPECT_EQ(store->getInt("gen"), previous + 2);
    EXPECT_EQ(kvcrash::checkBatch(*store, previous + 2), "");
}

}  // namespace
}  // namespace tw
