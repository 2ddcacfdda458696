// SQLite store backend: opening with damage checks, the move aside, and the typed rows.
#include "platform/sqlite/SqliteBackend.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/Log.h"
#include "platform/null/MemoryBackend.h"

namespace sf {

namespace fs = std::filesystem;

struct SqliteConnection {
    sqlite3* db = nullptr;
    std::string path;
    bool readOnly = false;    // opened for reading only; ReopenForWriting tries again
    unsigned generation = 0;  // counts reopenings; statements of an older one are stale
    // close_v2 waits for the backends' statements, whatever order they go in.
    ~SqliteConnection() { sqlite3_close_v2(db); }
};

namespace {

constexpr int kSchemaVersion = 1;
constexpr const char* kSchema =
    "BEGIN;"
    "CREATE TABLE kv(store TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, value,"
    " PRIMARY KEY(store, key)) WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

std::string Describe(sqlite3* db, int rc) {
    std::string s = "SQLite code " + std::to_string(rc) + ": ";
    s += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return s;
}

// Errors that mean the bytes on disk are wrong, as opposed to the disk being unusable.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

enum class Outcome { Ok, Damaged, Failed };

// The player's word for a failure (see store_trouble).
const char* TroubleOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return store_trouble::ReadOnly;
        case SQLITE_FULL:
            return store_trouble::DiskFull;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return store_trouble::Locked;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return store_trouble::Damaged;
        case SQLITE_CANTOPEN:
            return store_trouble::NoAccess;
        default:
            return store_trouble::DiskError;
    }
}

struct Attempt {
    Outcome outcome = Outcome::Failed;
    std::shared_ptr<SqliteConnection> connection;
    std::string reason;
    const char* trouble = store_trouble::DiskError;
    bool readOnly = false;  // opened for reading only
};

Attempt Fail(Outcome outcome, std::string reason, int rc = SQLITE_ERROR) {
    Attempt a;
    a.outcome = outcome;
    a.reason = std::move(reason);
    a.trouble = outcome == Outcome::Damaged ? store_trouble::Damaged : TroubleOf(rc);
    return a;
}

// A file name as an SQLite URI path: the characters a URI gives a meaning to, escaped.
std::string UriPath(const std::string& path) {
    std::string out;
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

// Runs a one-row query; `text` gets the first column. Returns the SQLite code of the step.
int QueryText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            text = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            text.clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return rc;
}

// True for a missing or empty file (SQLite makes a new database) and for a file with the
// SQLite header; the 100-byte header is the smallest a database can be.
bool LooksLikeDatabase(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return true;  // missing: created; unreadable: SQLite reports why
    static const char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                    'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char header[100];
    const size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    return n == 0 || (n == sizeof header && std::memcmp(header, kMagic, sizeof kMagic) == 0);
}

bool HasOurColumns(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    static const char* const kColumns[] = {"store", "key", "type", "value"};
    size_t n = 0;
    bool ok = true;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        ok = ok && n < 4 && name && std::strcmp(name, kColumns[n]) == 0;
        ++n;
    }
    sqlite3_finalize(st);
    return ok && n == 4;
}

// How TryOpen opens the file.
enum class OpenMode {
    Write,      // read and write, created when missing
    Read,       // read only: a file that exists but cannot be written
    Immutable,  // read only, no locks or side files: a folder where even those cannot be made
};

// Opens and checks one database file. A damaged file is closed again before returning.
Attempt TryOpen(const std::string& path, OpenMode mode = OpenMode::Write) {
    // A file that does not even start like a database is not handed to SQLite: opening it
    // would let SQLite replay or reset a -wal/-shm lying beside it.
    if (!LooksLikeDatabase(path)) return Fail(Outcome::Damaged, "not an SQLite database");
    auto conn = std::make_shared<SqliteConnection>();
    conn->path = path;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string name = path;
    if (mode != OpenMode::Write) flags = SQLITE_OPEN_READONLY;
    if (mode == OpenMode::Immutable) {
        flags |= SQLITE_OPEN_URI;
        name = "file:" + UriPath(path) + "?immutable=1";
    }
    int rc = sqlite3_open_v2(name.c_str(), &conn->db, flags, nullptr);
    if (rc != SQLITE_OK)
        return Fail(IsDamage(rc) ? Outcome::Damaged : Outcome::Failed, Describe(conn->db, rc), rc);
    sqlite3* db = conn->db;
    sqlite3_extended_result_codes(db, 1);
    // Another copy of the game holding the file briefly should not cost us the save.
    sqlite3_busy_timeout(db, 250);

    // quick_check reads every page: a file that is not a database, or one cut short, fails
    // here (or in the prepare, with "file is not a database").
    std::string check;
    rc = QueryText(db, "PRAGMA quick_check(1)", check);
    if (rc != SQLITE_OK)
        return Fail(IsDamage(rc) ? Outcome::Damaged : Outcome::Failed, Describe(db, rc), rc);
    if (check != "ok") return Fail(Outcome::Damaged, "integrity check: " + check);

    // Nothing is written before the file is known to be ours: a foreign or damaged file
    // must reach its new name exactly as it was found.
    std::string tables;
    rc = QueryText(db, "SELECT count(*) FROM sqlite_master", tables);
    if (rc != SQLITE_OK)
        return Fail(IsDamage(rc) ? Outcome::Damaged : Outcome::Failed, Describe(db, rc), rc);
    const bool fresh = tables == "0";
    if (!fresh) {
        std::string version;
        rc = QueryText(db, "PRAGMA user_version", version);
        if (rc != SQLITE_OK) return Fail(Outcome::Failed, Describe(db, rc), rc);
        if (version != std::to_string(kSchemaVersion) || !HasOurColumns(db))
            return Fail(Outcome::Damaged,
                        "its tables are not a shopfloor save (version " + version + ")");
    }

    Attempt a;
    a.outcome = Outcome::Ok;
    a.readOnly = mode != OpenMode::Write || sqlite3_db_readonly(db, "main") == 1;
    if (a.readOnly) {
        // Nothing to show from an empty file; and nothing may be written to this one.
        if (fresh)
            return Fail(Outcome::Failed, "it holds no save and cannot be written", SQLITE_READONLY);
        a.connection = std::move(conn);
        return a;
    }
    std::string mode_;
    rc = QueryText(db, "PRAGMA journal_mode = WAL", mode_);
    if (rc != SQLITE_OK) return Fail(Outcome::Failed, Describe(db, rc), rc);
    if (mode_ != "wal")
        LogLine("save", "cannot use write-ahead logging for '" + path + "' (journal mode " + mode_ +
                            "); writes are slower but still safe");
    rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(Outcome::Failed, Describe(db, rc), rc);
    if (fresh) {
        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(Outcome::Failed, Describe(db, rc), rc);
    }
    a.connection = std::move(conn);
    return a;
}

// A save that exists but cannot be opened for writing is read, so the player sees their
// progress: plainly, or where not even the lock files can be made, as an immutable file.
Attempt TryOpenForReading(const std::string& path) {
    Attempt a = TryOpen(path, OpenMode::Read);
    if (a.outcome == Outcome::Failed) {
        Attempt immutable = TryOpen(path, OpenMode::Immutable);
        if (immutable.outcome != Outcome::Failed) a = std::move(immutable);
    }
    return a;
}

// A save shown read-only, opened again for writing once that works (permissions put
// right). The old handle closes when its last statement is finalized.
bool ReopenForWriting(SqliteConnection& connection) {
    Attempt a = TryOpen(connection.path, OpenMode::Write);
    if (a.outcome != Outcome::Ok || a.readOnly) return false;
    sqlite3_close_v2(connection.db);
    connection.db = a.connection->db;
    a.connection->db = nullptr;
    connection.readOnly = false;
    ++connection.generation;
    return true;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Moves the database and its -wal/-shm aside under a name that is not taken yet. The side
// files go first: a stale WAL left beside a fresh database would be replayed into it.
// Returns the new name, or empty when the move failed (the files are left as they were).
std::string MoveAside(const std::string& path) {
    static const char* const kSideFiles[] = {"-wal", "-shm"};
    const std::string base = path + ".damaged-" + TimeStamp();
    std::string aside = base;
    for (int n = 2; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-shm"); ++n)
        aside = base + "-" + std::to_string(n);

    std::error_code ec;
    std::vector<const char*> moved;
    for (const char* side : kSideFiles) {
        if (!Exists(path + side)) continue;
        fs::rename(path + side, aside + side, ec);
        if (ec) break;
        moved.push_back(side);
    }
    if (!ec) fs::rename(path, aside, ec);
    if (ec) {
        std::error_code ignored;
        for (const char* side : moved) fs::rename(aside + side, path + side, ignored);
        return {};
    }
    return aside;
}

// Memory standing in for storage that could not be used: the stores show `trouble`, so the
// player is told that progress is not being saved.
SqliteStores InMemory(SqliteStores stores, const char* trouble) {
    auto save = std::make_unique<MemoryBackend>();
    auto prefs = std::make_unique<MemoryBackend>();
    save->trouble = trouble;
    prefs->trouble = trouble;
    stores.save = std::move(save);
    stores.prefs = std::move(prefs);
    stores.result = StoreOpenResult::InMemory;
    stores.databasePath.clear();
    return stores;
}

constexpr const char* kInMemory = "; keeping saves in memory for this run";

}  // namespace

// --- SqliteBackend ---

SqliteBackend::SqliteBackend(std::shared_ptr<SqliteConnection> connection, std::string store)
    : connection_(std::move(connection)), store_(std::move(store)) {
    if (connection_->readOnly) trouble_ = store_trouble::ReadOnly;
    Prepare();
    if (!IsReady())
        LogLine(store_, "cannot prepare the database statements (" +
                            Describe(connection_->db, sqlite3_errcode(connection_->db)) + ")");
}

SqliteBackend::~SqliteBackend() {
    Finalize();
}

void SqliteBackend::Finalize() {
    for (sqlite3_stmt** st : {&put_, &delete_, &load_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
}

void SqliteBackend::Prepare() {
    Finalize();
    generation_ = connection_->generation;
    sqlite3* db = connection_->db;
    const unsigned flags = SQLITE_PREPARE_PERSISTENT;
    sqlite3_prepare_v3(db,
                       "INSERT OR REPLACE INTO kv(store, key, type, value) VALUES(?1, ?2, ?3, ?4)",
                       -1, flags, &put_, nullptr);
    sqlite3_prepare_v3(db, "DELETE FROM kv WHERE store = ?1 AND key = ?2", -1, flags, &delete_,
                       nullptr);
    sqlite3_prepare_v3(db, "SELECT key, type, value FROM kv WHERE store = ?1", -1, flags, &load_,
                       nullptr);
    for (sqlite3_stmt* st : {put_, delete_, load_})
        if (st)
            sqlite3_bind_text(st, 1, store_.c_str(), static_cast<int>(store_.size()),
                              SQLITE_STATIC);
}

bool SqliteBackend::Current() {
    if (generation_ != connection_->generation) Prepare();
    return IsReady();
}

void SqliteBackend::Recover() {
    if (connection_->readOnly) {
        if (!ReopenForWriting(*connection_)) return;
        LogLine("save", "'" + connection_->path + "' can be written again");
    }
    // Either store may have reopened the shared file; the other follows here.
    if (generation_ != connection_->generation) {
        Prepare();
        if (trouble_ == store_trouble::ReadOnly) trouble_ = nullptr;
    }
}

bool SqliteBackend::LoadAll(std::vector<StoreEntry>& out) {
    if (!Current()) return false;
    int rc;
    while ((rc = sqlite3_step(load_)) == SQLITE_ROW) {
        const auto* keyText = static_cast<const char*>(sqlite3_column_blob(load_, 0));
        std::string key(keyText ? keyText : "",
                        static_cast<size_t>(sqlite3_column_bytes(load_, 0)));
        const int64_t type = sqlite3_column_int64(load_, 1);
        const int storage = sqlite3_column_type(load_, 2);
        StoreEntry entry{std::move(key), StoreValue()};
        bool ok = true;
        switch (type) {
            case static_cast<int64_t>(StoreType::Int):
            case static_cast<int64_t>(StoreType::Bool): {
                const int64_t v = sqlite3_column_int64(load_, 2);
                ok = storage == SQLITE_INTEGER && v >= INT32_MIN && v <= INT32_MAX;
                if (type == static_cast<int64_t>(StoreType::Bool)) {
                    ok = ok && (v == 0 || v == 1);
                    entry.value = v != 0;
                } else {
                    entry.value = static_cast<int32_t>(v);
                }
                break;
            }
            case static_cast<int64_t>(StoreType::Float):
                ok = storage == SQLITE_FLOAT || storage == SQLITE_INTEGER;
                entry.value = static_cast<float>(sqlite3_column_double(load_, 2));
                break;
            case static_cast<int64_t>(StoreType::String): {
                ok = storage == SQLITE_TEXT;
                const auto* t = static_cast<const char*>(sqlite3_column_blob(load_, 2));
                entry.value =
                    std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(load_, 2)));
                break;
            }
            case static_cast<int64_t>(StoreType::IntArray): {
                const auto* bytes =
                    static_cast<const unsigned char*>(sqlite3_column_blob(load_, 2));
                const size_t n = static_cast<size_t>(sqlite3_column_bytes(load_, 2));
                ok = (storage == SQLITE_BLOB || storage == SQLITE_NULL) && n % 4 == 0;
                std::vector<int32_t> ints(ok ? n / 4 : 0);
                // Little-endian on every platform, so a save copied between machines reads back.
                for (size_t i = 0; i < ints.size(); ++i) {
                    const unsigned char* b = bytes + 4 * i;
                    ints[i] = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 |
                                                   uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
                }
                entry.value = std::move(ints);
                break;
            }
            default:
                ok = false;
        }
        if (ok)
            out.push_back(std::move(entry));
        else
            LogLine(store_,
                    "dropping stored key '" + entry.key + "': its value does not match its type");
    }
    sqlite3_reset(load_);
    if (rc != SQLITE_DONE) {
        LogLine(store_,
                "cannot read '" + connection_->path + "' (" + Describe(connection_->db, rc) + ")");
        return false;
    }
    return true;
}

bool SqliteBackend::Put(std::string_view key, const StoreValue& value) {
    if (!Current()) return false;
    sqlite3_stmt* st = put_;
    sqlite3_bind_text(st, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(st, 3, static_cast<int>(TypeOf(value)));
    switch (TypeOf(value)) {
        case StoreType::Int:
            sqlite3_bind_int(st, 4, std::get<int32_t>(value));
            break;
        case StoreType::Float:
            sqlite3_bind_double(st, 4, std::get<float>(value));
            break;
        case StoreType::Bool:
            sqlite3_bind_int(st, 4, std::get<bool>(value) ? 1 : 0);
            break;
        case StoreType::String: {
            const std::string& s = std::get<std::string>(value);
            sqlite3_bind_text(st, 4, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            break;
        }
        case StoreType::IntArray: {
            const auto& ints = std::get<std::vector<int32_t>>(value);
            scratch_.resize(ints.size() * 4);
            for (size_t i = 0; i < ints.size(); ++i) {
                const auto u = static_cast<uint32_t>(ints[i]);
                for (int b = 0; b < 4; ++b)
                    scratch_[4 * i + b] = static_cast<unsigned char>(u >> (8 * b));
            }
            // A null pointer would bind NULL rather than an empty blob.
            static const unsigned char kEmpty = 0;
            sqlite3_bind_blob(st, 4, scratch_.empty() ? &kEmpty : scratch_.data(),
                              static_cast<int>(scratch_.size()), SQLITE_STATIC);
            break;
        }
    }
    return Finish(st, key, "write");
}

bool SqliteBackend::Delete(std::string_view key) {
    if (!Current()) return false;
    sqlite3_bind_text(delete_, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return Finish(delete_, key, "delete");
}

bool SqliteBackend::Finish(sqlite3_stmt* st, std::string_view key, const char* what) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc == SQLITE_DONE) {
        failing_ = false;
        trouble_ = nullptr;
        return true;
    }
    trouble_ = TroubleOf(rc);
    // A full disk fails every write; one line until a write works again is enough.
    if (!failing_)
        LogLine(store_, std::string("cannot ") + what + " '" + std::string(key) + "' (" +
                            Describe(connection_->db, rc) + "); further failures are not reported");
    failing_ = true;
    return false;
}

// --- Opening ---

SqliteStores OpenSqliteStores(const std::string& directory) {
    SqliteStores stores;
    if (directory.empty()) {
        LogLine("save",
                std::string("no data directory (set SHOPFLOOR_DATA_DIR or HOME)") + kInMemory);
        return InMemory(std::move(stores), store_trouble::NoFolder);
    }
    std::error_code ec;
    fs::create_directories(directory, ec);
    const std::string path = (fs::path(directory) / kDatabaseFileName).string();
    if (ec || !fs::is_directory(directory, ec)) {
        // A save may still be readable in a folder that cannot be made or written.
        Attempt reading = Exists(path) ? TryOpenForReading(path) : Attempt{};
        if (reading.outcome != Outcome::Ok) {
            LogLine("save", "cannot use data directory '" + directory + "' (" +
                                (ec ? ec.message() : std::string("not a directory")) + ")" +
                                kInMemory);
            return InMemory(std::move(stores), store_trouble::NoFolder);
        }
    }
    Attempt attempt = TryOpen(path);
    if (attempt.outcome == Outcome::Failed && Exists(path)) {
        Attempt reading = TryOpenForReading(path);
        if (reading.outcome == Outcome::Ok) {
            LogLine("save", "cannot open '" + path + "' for writing (" + attempt.reason +
                                "); showing the save read-only, progress is not being saved");
            attempt = std::move(reading);
        }
    }
    if (attempt.outcome == Outcome::Damaged) {
        const std::string aside = MoveAside(path);
        if (aside.empty()) {
            LogLine("save", "'" + path + "' is damaged (" + attempt.reason +
                                ") and cannot be moved aside" + kInMemory);
            return InMemory(std::move(stores), store_trouble::Damaged);
        }
        const std::string reason = attempt.reason;
        attempt = TryOpen(path);
        if (attempt.outcome != Outcome::Ok || attempt.readOnly) {
            LogLine("save", "'" + path + "' was damaged (" + reason + ") and moved to '" + aside +
                                "', but a fresh one cannot be made (" + attempt.reason + ")" +
                                kInMemory);
            return InMemory(std::move(stores), attempt.trouble);
        }
        LogLine("save", "'" + path + "' was damaged (" + reason + "); moved it to '" + aside +
                            "' and started a fresh save");
        stores.result = StoreOpenResult::Recovered;
        stores.movedAsidePath = aside;
    } else if (attempt.outcome == Outcome::Failed) {
        LogLine("save", "cannot open '" + path + "' (" + attempt.reason + ")" + kInMemory);
        return InMemory(std::move(stores), attempt.trouble);
    } else {
        stores.result = attempt.readOnly ? StoreOpenResult::ReadOnly : StoreOpenResult::Opened;
        attempt.connection->readOnly = attempt.readOnly;
    }
    auto save = std::make_unique<SqliteBackend>(attempt.connection, "save");
    auto prefs = std::make_unique<SqliteBackend>(attempt.connection, "prefs");
    if (!save->IsReady() || !prefs->IsReady())
        return InMemory(std::move(stores), store_trouble::DiskError);
    stores.save = std::move(save);
    stores.prefs = std::move(prefs);
    stores.databasePath = path;
    return stores;
}

}  // namespace sf
