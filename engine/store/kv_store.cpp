#include "engine/store/kv_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/log.h"

namespace tw {
namespace fs = std::filesystem;

namespace {

constexpr int kApplicationId = 0x54574B56;  // "TWKV" in the file header: tells our files from other SQLite files
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 1000;

enum Kind { KindInt = 0, KindFloat = 1, KindText = 2 };

// Why an open attempt failed. Corrupt files are set aside. A read-only file (a newer SQLite's write version,
// a write-protected file or folder, no memory to set up the journal) is read as far as it goes, then set aside
// so a fresh store can take its contents. An unavailable file is left as it is, since it may be a good store
// that is only locked or unreadable for now.
enum class Failure { None, Corrupt, ReadOnly, Unavailable };

struct Problem {
    Failure failure = Failure::None;
    std::string reason;
};

Failure failureOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Failure::Corrupt;
        case SQLITE_READONLY:
        case SQLITE_NOMEM:
            return Failure::ReadOnly;
        default:
            return Failure::Unavailable;
    }
}

Problem problemFrom(sqlite3* db, int rc, const char* what) {
    std::string reason = log::cat(what, ": ", db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return {failureOf(rc), std::move(reason)};
}

// Steps a statement to its end, then resets it so it can be reused. Keeps SQLite's message on failure.
bool runStep(sqlite3* db, sqlite3_stmt* stmt, std::string& error) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

// Runs a query of one integer (pragmas, counts).
int queryInt(sqlite3* db, const char* sql, int& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            out = sqlite3_column_int(stmt, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

std::string kindName(int kind) {
    switch (kind) {
        case KindInt:
            return "int";
        case KindFloat:
            return "float";
        case KindText:
            return "text";
    }
    return log::cat("kind ", kind);
}

// Moves a bad store file out of the way, with the journal files that belong to it: left behind they would
// be replayed into the fresh store created at the same path. why names the new file: "corrupt", "readonly".
std::optional<fs::path> setAside(const fs::path& file, const char* why, std::string& error) {
    std::error_code ec;
    const std::string base = file.string() + "." + why + "-" + std::to_string(std::time(nullptr));
    fs::path aside = base;
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside.string() + "-wal", ec); ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path side = file.string() + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, aside.string() + suffix, ec);
        if (ec && !fs::remove(side, ec))
            log::warn("key-value store: could not remove ", side.string(), ": ", ec.message());
    }
    fs::remove(file.string() + "-shm", ec);
    return aside;
}

// Undoes setAside when no fresh store could be made in its place: the next start finds the file again.
void putBack(const fs::path& aside, const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"-wal", "-journal"})
        if (fs::exists(aside.string() + suffix, ec)) fs::rename(aside.string() + suffix, file.string() + suffix, ec);
    fs::remove(file, ec);  // the failed fresh store, if it got as far as a file
    fs::remove(file.string() + "-shm", ec);
    fs::rename(aside, file, ec);
    if (ec)
        log::error("key-value store: could not move ", aside.string(), " back to ", file.string(), ": ", ec.message());
}

}  // namespace

void KeyValueStore::StmtDeleter::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

KeyValueStore::KeyValueStore(fs::path file) : path_(std::move(file)) {}

KeyValueStore::~KeyValueStore() {
    if (onDisk_ && dirty() && !memoryOnly_)
        log::warn("key-value store ", path_.string(), " closed with ", pending_.size() + (clearPending_ ? 1 : 0),
                  " unsaved changes");
    closeDb();
}

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
    return std::unique_ptr<KeyValueStore>(new KeyValueStore({}));
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const fs::path& file) {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore(file));
    store->onDisk_ = true;
    store->loaded_ = store->connect(store->values_, true) || store->memoryOnly_;
    return store;
}

void KeyValueStore::closeDb() {
    begin_.reset();
    commit_.reset();
    rollback_.reset();
    upsert_.reset();
    erase_.reset();
    clear_.reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool KeyValueStore::connect(Values& into, bool atStart) {
    std::error_code ec;
    if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), ec);

    // Makes an opened file ready for saves: journal mode, the table of a fresh file, the statements.
    auto setUpWriting = [this](bool fresh) -> Problem {
        int rc;
        char* message = nullptr;
        auto exec = [&](const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, &message); };
        auto execProblem = [&](int r, const char* what) {
            Problem p{failureOf(r), log::cat(what, ": ", message ? message : sqlite3_errstr(r))};
            sqlite3_free(message);
            message = nullptr;
            return p;
        };
        // WAL keeps readers and the writer apart and makes each commit one append; FULL syncs it every commit.
        if ((rc = exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL")) != SQLITE_OK)
            return execProblem(rc, "setting the journal mode");
        if (fresh) {
            const std::string create = log::cat(
                "BEGIN IMMEDIATE;"
                "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
                " WITHOUT ROWID;"
                "PRAGMA application_id=",
                kApplicationId, ";PRAGMA user_version=", kSchemaVersion, ";COMMIT");
            if ((rc = exec(create.c_str())) != SQLITE_OK) {
                Problem p = execProblem(rc, "creating the store");
                if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
                sqlite3_free(message);
                return p;
            }
        }

        auto prepare = [this](Stmt& stmt, const char* sql) {
            sqlite3_stmt* raw = nullptr;
            int r = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
            stmt.reset(raw);
            return r;
        };
        if ((rc = prepare(begin_, "BEGIN IMMEDIATE")) != SQLITE_OK || (rc = prepare(commit_, "COMMIT")) != SQLITE_OK ||
            (rc = prepare(rollback_, "ROLLBACK")) != SQLITE_OK ||
            (rc = prepare(upsert_, "INSERT OR REPLACE INTO kv(key, kind, value) VALUES(?1, ?2, ?3)")) != SQLITE_OK ||
            (rc = prepare(erase_, "DELETE FROM kv WHERE key = ?1")) != SQLITE_OK ||
            (rc = prepare(clear_, "DELETE FROM kv")) != SQLITE_OK) {
            // Our id and version but not our table: a broken or foreign file.
            Problem p = problemFrom(db_, rc, "preparing statements");
            if ((rc & 0xff) == SQLITE_ERROR) p.failure = Failure::Corrupt;
            return p;
        }
        return {};
    };

    // One attempt: open, check that the file is ours and sound, prepare the statements, read the rows into
    // out (when given). A salvage only reads, as far as the rows go, from a file that cannot be written.
    enum class Mode { Write, Salvage };
    auto attempt = [this, &setUpWriting](Mode mode, Values* out) -> Problem {
        const bool salvage = mode == Mode::Salvage;
        int rc = sqlite3_open_v2(path_.c_str(), &db_,
                                 salvage ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return problemFrom(db_, rc, "open");
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // The file is outside input: do not let its schema run code or bypass sanity checks.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);

        int appId = 0, version = 0, objects = 0;
        if ((rc = queryInt(db_, "PRAGMA application_id", appId)) != SQLITE_OK ||
            (rc = queryInt(db_, "PRAGMA user_version", version)) != SQLITE_OK ||
            (rc = queryInt(db_, "SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK) {
            // A plain error here means SQLite cannot make sense of the file (busy, I/O and permission
            // problems have codes of their own): left in place, every later start would lose progress.
            Problem p = problemFrom(db_, rc, "reading the header");
            if ((rc & 0xff) == SQLITE_ERROR) p.failure = Failure::Corrupt;
            return p;
        }
        // Known only once the header is read: a write version above 2, a write-protected file.
        if (!salvage && sqlite3_db_readonly(db_, "main") == 1) return {Failure::ReadOnly, "the file opens read-only"};
        const bool fresh = appId == 0 && version == 0 && objects == 0;
        if (!fresh && appId != kApplicationId)
            return {Failure::Corrupt, log::cat("application id ", appId, " is not a key-value store's")};
        if (!fresh && version != kSchemaVersion)
            return {Failure::Corrupt, log::cat("schema version ", version, ", expected ", kSchemaVersion)};

        if (!fresh && !salvage) {
            sqlite3_stmt* check = nullptr;
            rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
            Stmt owner(check);
            if (rc != SQLITE_OK) return problemFrom(db_, rc, "quick_check");
            while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
                std::string report = text ? text : "";
                if (report == "ok") continue;
                // The report can run to hundreds of lines; the first few say enough.
                std::replace(report.begin(), report.end(), '\n', ' ');
                if (report.size() > 200) report = report.substr(0, 200) + "...";
                return {Failure::Corrupt, "quick_check: " + report};
            }
            if (rc != SQLITE_DONE) return problemFrom(db_, rc, "quick_check");
        }

        if (!salvage) {
            Problem p = setUpWriting(fresh);
            if (p.failure != Failure::None) return p;
        } else if (fresh) {
            return {};
        }
        if (!out) return {};
        Values& values = *out;

        sqlite3_stmt* select = nullptr;
        rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM kv", -1, &select, nullptr);
        Stmt owner(select);
        if (rc != SQLITE_OK) {
            // Only a salvage gets here with a table that is not ours (the statements checked it otherwise).
            Problem p = problemFrom(db_, rc, "reading");
            if ((rc & 0xff) == SQLITE_ERROR) p.failure = Failure::Corrupt;
            return p;
        }
        values.clear();
        while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
            auto keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
            if (!keyText) continue;
            std::string key(keyText, size_t(sqlite3_column_bytes(select, 0)));
            const int kind = sqlite3_column_int(select, 1);
            const int type = sqlite3_column_type(select, 2);
            if (kind == KindInt && type == SQLITE_INTEGER) {
                sqlite3_int64 v = sqlite3_column_int64(select, 2);
                if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                    values[key] = int(v);
                    continue;
                }
            } else if (kind == KindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
                values[key] = float(sqlite3_column_double(select, 2));
                continue;
            } else if (kind == KindFloat && type == SQLITE_NULL) {
                values[key] = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
                continue;
            } else if (kind == KindText && type == SQLITE_TEXT) {
                auto text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
                values[key] = std::string(text, size_t(sqlite3_column_bytes(select, 2)));
                continue;
            }
            log::warn("key-value store ", path_.string(), ": skipping key '", key, "', its value does not read as ",
                      kindName(kind));
        }
        if (rc != SQLITE_DONE && !salvage) {
            values.clear();
            return problemFrom(db_, rc, "reading");
        }
        if (rc != SQLITE_DONE)
            log::warn("key-value store ", path_.string(), ": reading stopped after ", values.size(), " keys (",
                      sqlite3_errmsg(db_), ")");
        return {};
    };

    Problem problem = attempt(Mode::Write, &into);
    if (problem.failure == Failure::None) return true;
    closeDb();

    // A file that opens read-only: what it holds moves into a fresh store, the file itself is kept aside.
    Values salvaged;
    bool readOnly = problem.failure == Failure::ReadOnly && atStart;
    if (readOnly) {
        Problem read = attempt(Mode::Salvage, &salvaged);
        closeDb();
        // Not even readable: SQLite also runs out of memory on some broken schemas.
        if (read.failure == Failure::Corrupt || read.failure == Failure::ReadOnly)
            problem = {Failure::Corrupt, read.reason};
        if (read.failure == Failure::Unavailable) problem = read;
        if (read.failure != Failure::None) salvaged.clear();
        readOnly = problem.failure == Failure::ReadOnly;
    }
    if (problem.failure == Failure::Corrupt || readOnly) {
        const bool corrupt = !readOnly;
        const std::string what =
            corrupt ? log::cat("is not a valid store (", problem.reason, ")")
                    : log::cat("cannot be written (", problem.reason, "); ", salvaged.size(), " keys read from it");
        std::string error;
        auto aside = setAside(path_, corrupt ? "corrupt" : "readonly", error);
        if (!aside) {
            log::error("key-value store ", path_.string(), " ", what, " and it could not be moved aside (", error,
                       "); keeping values in memory only");
            into = std::move(salvaged);
            memoryOnly_ = true;
            return false;
        }
        problem = attempt(Mode::Write, &into);
        if (problem.failure == Failure::None) {
            log::error("key-value store ", path_.string(), " ", what, "; moved it to ", aside->string(),
                       corrupt ? " and starting empty" : " and carrying on in a fresh store");
            if (salvaged.empty()) return true;
            into = std::move(salvaged);
            for (const auto& [key, value] : into) pending_[key] = value;
            if (writePending()) pending_.clear();
            return true;
        }
        closeDb();
        putBack(*aside, path_);
        if (readOnly) {
            log::error("key-value store ", path_.string(), " ", what,
                       " and no fresh store could be made in its place (", problem.reason,
                       "); keeping values in memory only");
            into = std::move(salvaged);
            memoryOnly_ = true;
            return false;
        }
    }
    log::error("cannot open key-value store ", path_.string(), " (", problem.reason,
               "); keeping values in memory only");
    return false;
}

const KeyValueStore::Value* KeyValueStore::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int KeyValueStore::getInt(const std::string& key, int fallback) const {
    const Value* v = find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : fallback;
}

float KeyValueStore::getFloat(const std::string& key, float fallback) const {
    const Value* v = find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
}

std::string KeyValueStore::getString(const std::string& key, const std::string& fallback) const {
    const Value* v = find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : fallback;
}

bool KeyValueStore::hasKey(const std::string& key) const { return find(key) != nullptr; }

void KeyValueStore::set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = value;
    pending_[key] = std::move(value);
}

void KeyValueStore::setInt(const std::string& key, int value) { set(key, value); }
void KeyValueStore::setFloat(const std::string& key, float value) { set(key, value); }
void KeyValueStore::setString(const std::string& key, const std::string& value) { set(key, value); }

void KeyValueStore::deleteKey(const std::string& key) {
    if (values_.erase(key) == 0) return;
    if (clearPending_)
        pending_.erase(key);  // the clear already removes it from disk
    else
        pending_[key] = std::nullopt;
}

void KeyValueStore::deleteAll() {
    values_.clear();
    pending_.clear();
    clearPending_ = true;
}

bool KeyValueStore::dirty() const { return clearPending_ || !pending_.empty(); }

bool KeyValueStore::save() {
    if (!onDisk_) {
        pending_.clear();
        clearPending_ = false;
        return true;
    }
    if (memoryOnly_) return false;  // said once when it came to that
    if (!db_) {
        Values onDisk;
        if (!connect(onDisk, false)) {
            log::error("key-value store ", path_.string(), " not saved; changes are kept in memory");
            return false;
        }
        // This run started empty because the file could not be read; whatever it holds now is the
        // player's progress, and this run's values, made from the defaults, must not replace it.
        if (!loaded_ && !onDisk.empty()) {
            closeDb();
            memoryOnly_ = true;
            log::error("key-value store ", path_.string(), " could not be read at start and holds ", onDisk.size(),
                       " keys; not writing over them, this run's changes are kept in memory only");
            return false;
        }
        loaded_ = true;
    }
    if (!dirty()) return true;
    if (!writePending()) return false;
    pending_.clear();
    clearPending_ = false;
    return true;
}

bool KeyValueStore::writePending() {
    std::string error;
    auto fail = [&](const char* what) {
        log::error("key-value store ", path_.string(), " not saved (", what, ": ", error,
                   "); changes are kept in memory");
        std::string ignored;
        if (!sqlite3_get_autocommit(db_)) runStep(db_, rollback_.get(), ignored);
        return false;
    };
    if (!runStep(db_, begin_.get(), error)) return fail("begin");
    if (clearPending_ && !runStep(db_, clear_.get(), error)) return fail("clear");
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* stmt = value ? upsert_.get() : erase_.get();
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_STATIC);
        if (value) {
            if (auto i = std::get_if<int>(&*value)) {
                sqlite3_bind_int(stmt, 2, KindInt);
                sqlite3_bind_int(stmt, 3, *i);
            } else if (auto f = std::get_if<float>(&*value)) {
                sqlite3_bind_int(stmt, 2, KindFloat);
                sqlite3_bind_double(stmt, 3, double(*f));
            } else {
                const auto& s = std::get<std::string>(*value);
                sqlite3_bind_int(stmt, 2, KindText);
                sqlite3_bind_text(stmt, 3, s.data(), int(s.size()), SQLITE_STATIC);
            }
        }
        if (!runStep(db_, stmt, error)) return fail("write");
    }
    if (!runStep(db_, commit_.get(), error)) return fail("commit");
    return true;
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [key, value] : values_) out.push_back(key);
    return out;
}

std::optional<std::string> KeyValueStore::describe(const std::string& key) const {
    const Value* v = find(key);
    if (!v) return std::nullopt;
    if (auto i = std::get_if<int>(v)) return "int " + std::to_string(*i);
    if (auto f = std::get_if<float>(v)) {
        char buf[64];
        auto end = std::to_chars(buf, buf + sizeof buf, *f).ptr;  // shortest text that reads back the same
        return "float " + std::string(buf, end);
    }
    return "text " + std::get<std::string>(*v);
}

}  // namespace tw
