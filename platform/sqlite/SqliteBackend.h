// The native store backend: one SQLite database, shopfloor.db in the data folder, holding
// both stores in one table keyed by (store, key). WAL mode with synchronous=NORMAL commits
// each write when it is made and survives a killed process (not a power cut, which would
// cost a write rate six times lower). A file that is damaged or not ours is moved aside
// under a timestamped name with one line on stderr, never overwritten; a save that cannot
// be written is opened read-only so the player still sees it; when the folder or file cannot
// be used at all the stores fall back to memory and say so.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Store.h"

struct sqlite3_stmt;

namespace sf {

struct SqliteConnection;

class SqliteBackend : public StoreBackend {
public:
    // `store` names the store's rows ("save" or "prefs") and starts its log lines.
    SqliteBackend(std::shared_ptr<SqliteConnection> connection, std::string store);
    ~SqliteBackend() override;
    SqliteBackend(const SqliteBackend&) = delete;
    SqliteBackend& operator=(const SqliteBackend&) = delete;

    bool IsReady() const { return put_ && delete_ && load_; }  // statements prepared

    bool LoadAll(std::vector<StoreEntry>& out) override;
    bool Put(std::string_view key, const StoreValue& value) override;
    bool Delete(std::string_view key) override;
    const char* Trouble() const override { return trouble_; }
    // A save opened read-only is opened again for writing when that has become possible.
    void Recover() override;

private:
    bool Finish(sqlite3_stmt* statement, std::string_view key, const char* what);
    void Prepare();
    void Finalize();
    bool Current();  // prepared on the connection's current handle

    std::shared_ptr<SqliteConnection> connection_;
    std::string store_;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* load_ = nullptr;
    std::vector<unsigned char> scratch_;  // int arrays encoded for binding, reused
    bool failing_ = false;                // a write failed and was reported; quiet until one works
    const char* trouble_ = nullptr;       // the word for the last failure; null once one works
    unsigned generation_ = 0;             // of the connection the statements were made on
};

enum class StoreOpenResult : uint8_t {
    Opened,     // the database was opened or created
    Recovered,  // a damaged file was moved aside and a fresh database created
    ReadOnly,   // the save exists but cannot be written: shown as it is, nothing lasts
    InMemory,   // the folder or file could not be used; values last only this run
};

struct SqliteStores {
    std::unique_ptr<StoreBackend> save;
    std::unique_ptr<StoreBackend> prefs;
    StoreOpenResult result = StoreOpenResult::InMemory;
    std::string databasePath;    // empty when in memory
    std::string movedAsidePath;  // where the damaged file went, when recovered
};

inline constexpr const char* kDatabaseFileName = "shopfloor.db";

// Opens `directory`/shopfloor.db, creating the folder and the file when missing. Always
// returns two working backends; when writes cannot last (read-only, in memory) their
// Trouble() says why from the start.
SqliteStores OpenSqliteStores(const std::string& directory);

}  // namespace sf
