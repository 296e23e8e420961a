#pragma once
// Persistent key-value store shared by all games: texts, ints and floats kept in one SQLite file.
// Reads come from memory; changes stay in memory until save() writes them in one transaction, so a
// crash leaves either the previous save or the new one on disk, never a mix. Main thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tw {

class KeyValueStore {
public:
    // Opens (creating) the store file. A file that is not a valid store is moved aside to
    // "<file>.corrupt-<unix time>" with an error log line and the store starts empty. A file that can be read but
    // not written keeps what reads from it: it is moved aside to "<file>.readonly-<unix time>" and a fresh store
    // in its place takes those values; where it cannot be moved, they are kept in memory only. When the file
    // cannot be opened at all (locked, unwritable directory, I/O error) the store works in memory and save()
    // fails; a later save writes to the file only if the file holds no keys, since this run never read them.
    static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& file);
    // Nothing reaches disk; save() always succeeds.
    static std::unique_ptr<KeyValueStore> inMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A key holds one type; reading it as another type gives the fallback, as an absent key does.
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.0f) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    bool hasKey(const std::string& key) const;

    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes every change since the last successful save in one transaction. On failure the changes stay
    // pending, so a later save() retries them.
    bool save();
    bool dirty() const;

    std::vector<std::string> keys() const;  // sorted
    // "int 3", "float 36.4", "text abc"; empty when the key is absent.
    std::optional<std::string> describe(const std::string& key) const;
    const std::filesystem::path& path() const { return path_; }

private:
    using Value = std::variant<int, float, std::string>;
    struct StmtDeleter {
        void operator()(sqlite3_stmt* s) const;
    };
    using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

    explicit KeyValueStore(std::filesystem::path file);
    void set(const std::string& key, Value value);
    const Value* find(const std::string& key) const;

    using Values = std::map<std::string, Value>;
    // Opens the file and reads it into `into`, setting a bad one aside. At start a read-only file is also
    // salvaged and set aside. False leaves db_ closed.
    bool connect(Values& into, bool atStart);
    void closeDb();
    bool writePending();

    std::filesystem::path path_;
    bool onDisk_ = false;
    bool loaded_ = false;      // the file's contents were read (or there were none)
    bool memoryOnly_ = false;  // nothing is written this run (logged once when it came to that)
    sqlite3* db_ = nullptr;
    Stmt begin_, commit_, rollback_, upsert_, erase_, clear_;

    Values values_;
    // Changes not yet on disk: a value to write, or none for a deletion. clearPending_ means the table is
    // emptied first (deleteAll), then pending_ is applied.
    std::map<std::string, std::optional<Value>> pending_;
    bool clearPending_ = false;
};

}  // namespace tw
