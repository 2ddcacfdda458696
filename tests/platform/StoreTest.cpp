// The save and preference stores over the memory and SQLite backends: round trips across a
// reopen, defaults and required keys, type mismatches, damaged databases, killed processes
// and the data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/DataDirectory.h"
#include "platform/Log.h"
#include "platform/Store.h"
#include "platform/null/MemoryBackend.h"
#include "platform/sqlite/SqliteBackend.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

// Drives the save and preference stores through writing, closing and reopening, over a shared
// in-memory map or an SQLite file in a temporary folder. Most persistence tests write inside an
// inner block, whose end destroys the stores, and then open a new pair that can know only what
// reached the storage. The parameterised tests do this for both backends through one opener. The
// SQLite tests also damage or edit the file behind the store's back, or kill a writing process,
// and then compare the open result, the files and the captured log lines.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "shopfloor-store-XXXXXX").string();
        // `mkdtemp` replaces the X's in the buffer it is given, so `pattern` holds the real folder
        // name afterwards. On failure the path is left empty, which tells the destructor that
        // there is nothing to remove.
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        // The overload with an error code reports a failed removal through `ec`, so it does not
        // throw out of a destructor.
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }
    std::string Database() const { return path_ + "/" + kDatabaseFileName; }

private:
    std::string path_;
};

void WriteBytes(const std::string& path, const std::string& bytes) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a caller opens it again.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The `{}` is the end-of-stream iterator. A file that cannot be opened reads as an empty
    // string, so a comparison with expected contents fails rather than throwing.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// --- Writing and reading any value through the typed operations ---

void Write(SaveStore& s, std::string_view key, const StoreValue& v) {
    // The switch follows the type the variant holds, so each `std::get` matches its alternative
    // and each value goes through the setter for its own type.
    switch (TypeOf(v)) {
        case StoreType::Int:
            s.SetInt(key, std::get<int32_t>(v));
            break;
        case StoreType::Float:
            s.SetFloat(key, std::get<float>(v));
            break;
        case StoreType::Bool:
            s.SetBool(key, std::get<bool>(v));
            break;
        case StoreType::String:
            s.SetString(key, std::get<std::string>(v));
            break;
        case StoreType::IntArray:
            s.SetIntArray(key, std::get<std::vector<int32_t>>(v));
            break;
    }
}

// Uses the getters without a default, so a missing key returns zero or empty and also logs a line.
// A lost zero, false or empty value would therefore compare equal here; the round-trip test
// catches it by expecting no log lines.
StoreValue Read(const SaveStore& s, std::string_view key, StoreType type) {
    switch (type) {
        case StoreType::Int:
            return s.GetInt(key);
        case StoreType::Float:
            return s.GetFloat(key);
        case StoreType::Bool:
            return s.GetBool(key);
        case StoreType::String:
            return s.GetString(key);
        case StoreType::IntArray:
            return s.GetIntArray(key);
    }
    return {};
}

void Write(PrefStore& s, std::string_view key, const StoreValue& v) {
    switch (TypeOf(v)) {
        case StoreType::Int:
            s.SetInt(key, std::get<int32_t>(v));
            break;
        case StoreType::Float:
            s.SetFloat(key, std::get<float>(v));
            break;
        case StoreType::String:
            s.SetString(key, std::get<std::string>(v));
            break;
        default:
            // `FAIL` records a fatal failure and returns from this function only, not from the
            // calling test. Callers ask `PrefsHold` first, so that this branch is not reached.
            FAIL() << "preferences hold no " << StoreTypeName(TypeOf(v));
    }
}

// The defaults are values that no entry in `Cases` stores. With plain zero or empty defaults, a
// lost `zero` or `emptyText` would still compare equal.
StoreValue Read(const PrefStore& s, std::string_view key, StoreType type) {
    switch (type) {
        case StoreType::Int:
            return s.GetInt(key, -7);
        case StoreType::Float:
            return s.GetFloat(key, -7);
        case StoreType::String:
            return s.GetString(key, "missing");
        default:
            return {};
    }
}

struct ValueCase {
    const char* key;
    StoreValue value;
};

std::vector<ValueCase> Cases() {
    std::vector<int32_t> ladder(1000);
    // The product is cast to a signed type before 5000 is taken off, because the subtraction in
    // `size_t` would wrap for small `i`. The ladder runs from -5000 at index 0 to 999 * 37 - 5000
    // = 31963 at the end.
    for (size_t i = 0; i < ladder.size(); ++i) ladder[i] = static_cast<int32_t>(i * 37) - 5000;
    // Picked for the edges of storage: integer limits, floats that need every bit kept, a string
    // whose zero byte needs an explicit length of 3, and a key and a value containing quotes and
    // SQL text, which must be stored as plain data. Keys must stay distinct, since the round-trip
    // test compares the key count with the number of cases. NaN cannot be listed: the stores
    // refuse it and it never equals itself.
    return {
        {"money", int32_t{1234}},
        {"zero", int32_t{0}},
        {"negative", int32_t{-1}},
        {"intMax", std::numeric_limits<int32_t>::max()},
        {"intMin", std::numeric_limits<int32_t>::min()},
        {"hr1", 3.5f},
        {"tinyFloat", 1e-30f},
        {"negativeFloat", -0.1f},
        {"floatMax", std::numeric_limits<float>::max()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"apple1", true},
        {"milk1", false},
        {"emptyText", std::string()},
        {"text", std::string("hello")},
        {"unicode", std::string("caf\xc3\xa9 \xe2\x9c\x93")},
        {"embeddedZero", std::string("a\0b", 3)},
        {"it's; DROP TABLE kv;--", std::string("'); DELETE FROM kv; --")},
        {"price1", std::vector<int32_t>{100, 250, -3, std::numeric_limits<int32_t>::min(),
                                        std::numeric_limits<int32_t>::max()}},
        {"emptyArray", std::vector<int32_t>{}},
        {"oneElement", std::vector<int32_t>{7}},
        {"longArray", ladder},
    };
}

// Must agree with the types that the `PrefStore` overload of `Write` handles.
bool PrefsHold(StoreType t) {
    return t == StoreType::Int || t == StoreType::Float || t == StoreType::String;
}

// --- Both backends behind one opener, so every case runs against each ---

enum class Kind { Memory, Sqlite };

class StoreBackendTest : public ::testing::TestWithParam<Kind> {
protected:
    // Owned through one pointer, so leaving the block that holds it destroys both stores, which is
    // how the tests close them before the next `Open`.
    struct Stores {
        SaveStore save;
        PrefStore prefs;
    };

    // A fresh pair of stores over whatever an earlier pair wrote.
    std::unique_ptr<Stores> Open() {
        // New backends are built over the same two maps on each call. The maps belong to the
        // fixture, so they outlive any pair of stores and play the part of the disk.
        if (GetParam() == Kind::Memory) {
            return std::unique_ptr<Stores>(
                new Stores{SaveStore(std::make_unique<MemoryBackend>(save_)),
                           PrefStore(std::make_unique<MemoryBackend>(prefs_))});
        }
        SqliteStores s = OpenSqliteStores(dir_.Path());
        // An `EXPECT` is used because `ASSERT` returns without a value and this function has one
        // to return.
        EXPECT_EQ(s.result, StoreOpenResult::Opened);
        return std::unique_ptr<Stores>(
            new Stores{SaveStore(std::move(s.save)), PrefStore(std::move(s.prefs))});
    }

    TempDir dir_;
    std::shared_ptr<MemoryStorage> save_ = std::make_shared<MemoryStorage>();
    std::shared_ptr<MemoryStorage> prefs_ = std::make_shared<MemoryStorage>();
};

TEST_P(StoreBackendTest, EveryValueTypeReadsBackAsWrittenBeforeAndAfterAReopen) {
    const std::vector<ValueCase> cases = Cases();
    {
        auto s = Open();
        for (const auto& c : cases) {
            Write(s->save, c.key, c.value);
            if (PrefsHold(TypeOf(c.value))) Write(s->prefs, c.key, c.value);
        }
        // This pass reads from the stores that did the writing. The pass after the reopen is the
        // one that shows the values reached the backend.
        for (const auto& c : cases)
            EXPECT_EQ(Read(s->save, c.key, TypeOf(c.value)), c.value) << c.key;
    }
    // Started before the reopen, so a line logged while loading counts as well as one from a read.
    ScopedLogCapture quiet;
    auto s = Open();
    for (const auto& c : cases) {
        const StoreType t = TypeOf(c.value);
        EXPECT_EQ(Read(s->save, c.key, t), c.value) << "save " << c.key;
        if (PrefsHold(t)) {
            EXPECT_EQ(Read(s->prefs, c.key, t), c.value) << "prefs " << c.key;
        } else {
            // The save holds this key, so finding it in the preferences would mean that the two
            // had mixed.
            EXPECT_FALSE(s->prefs.HasKey(c.key)) << c.key;
        }
    }
    EXPECT_EQ(s->save.KeyCount(), cases.size());
    EXPECT_TRUE(quiet.lines.empty()) << quiet.lines.front();
}

TEST_P(StoreBackendTest, AKeyWrittenWithAnotherTypeTakesTheNewTypeAcrossAReopen) {
    {
        auto s = Open();
        s->save.SetFloat("money", 2.5f);
        s->save.SetInt("money", 40);
        s->prefs.SetString("Sound", "off");
        s->prefs.SetInt("Sound", 1);
    }
    ScopedLogCapture log;
    auto s = Open();
    EXPECT_EQ(s->save.GetInt("money"), 40);
    // Falling back to -1 shows that the earlier 2.5 is gone: a row left over under the old type
    // would come back here.
    EXPECT_EQ(s->save.GetFloat("money", -1.0f), -1.0f);
    EXPECT_EQ(s->prefs.GetInt("Sound"), 1);
}

// First writes of keys take nodes made ahead; more keys than there are of them, and keys
// longer than their room, must read back the same. An array rewritten in place must take the
// new length, also after its key held another type.
TEST_P(StoreBackendTest, ManyFirstWritesAndArraysRewrittenInPlaceReadBackAcrossAReopen) {
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i) keys.push_back("key" + std::to_string(i));
    // Each long key uses its own letter, so keys cut to a common length would still differ from
    // one another and only the lookup by full name would fail.
    keys.push_back(std::string(47, 'k'));
    keys.push_back(std::string(48, 'm'));
    keys.push_back(std::string(80, 'n'));
    // The lengths go 3, 3, 5, 1, 0, 2, which covers an identical rewrite, growth, shrinking,
    // emptying and growth from empty. Stale elements from a longer array would show in the shorter
    // one that follows.
    const std::vector<std::vector<int32_t>> ladders = {{1, 2, 3}, {1, 2, 3}, {4, 5, 6, 7, 8},
                                                       {9},       {},        {10, 11}};
    {
        auto s = Open();
        for (size_t i = 0; i < keys.size(); ++i) {
            s->save.SetInt(keys[i], static_cast<int32_t>(i));
            // Twice the save's value, so that reading from the wrong store shows for every key but
            // the first, where both are 0.
            s->prefs.SetInt(keys[i], static_cast<int32_t>(2 * i));
        }
        for (const auto& ladder : ladders) {
            s->save.SetIntArray("price1", ladder);
            EXPECT_EQ(s->save.GetIntArray("price1"), ladder);
        }
        // Goes from an int to five elements and then to one, so the final read fails if either the
        // old type or the old length survives.
        s->save.SetInt("price2", 5);
        s->save.SetIntArray("price2", ladders[2]);
        s->save.SetIntArray("price2", ladders[3]);
    }
    auto s = Open();
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(s->save.GetInt(keys[i]), static_cast<int32_t>(i)) << keys[i];
        EXPECT_EQ(s->prefs.GetInt(keys[i]), static_cast<int32_t>(2 * i)) << keys[i];
    }
    EXPECT_EQ(s->save.GetIntArray("price1"), ladders.back());
    EXPECT_EQ(s->save.GetIntArray("price2"), ladders[3]);
    // The 103 listed keys plus `price1` and `price2`, 105 in all. Rewrites must not add keys.
    EXPECT_EQ(s->save.KeyCount(), keys.size() + 2);
}

TEST_P(StoreBackendTest, DeletedKeysStayDeletedAfterAReopen) {
    {
        auto s = Open();
        s->save.SetInt("TutorialIndex", 3);
        s->save.SetInt("keep", 1);
        s->prefs.SetInt("GDPRAccepted", 1);
        s->save.DeleteKey("TutorialIndex");
        s->prefs.DeleteKey("GDPRAccepted");
        // Deleting a key that was never there must be harmless.
        s->prefs.DeleteKey("neverWritten");
        EXPECT_FALSE(s->save.HasKey("TutorialIndex"));
    }
    auto s = Open();
    EXPECT_FALSE(s->save.HasKey("TutorialIndex"));
    EXPECT_FALSE(s->prefs.HasKey("GDPRAccepted"));
    // Guards against passing by accident: a store that lost everything would satisfy the two
    // checks above.
    EXPECT_TRUE(s->save.HasKey("keep"));
}

TEST_P(StoreBackendTest, TheTwoStoresKeepSeparateValuesUnderTheSameKey) {
    {
        auto s = Open();
        s->save.SetInt("shared", 1);
        // With SQLite both stores live in one database file, so the rows must be told apart by
        // store as well as by key.
        s->prefs.SetInt("shared", 2);
    }
    auto s = Open();
    EXPECT_EQ(s->save.GetInt("shared"), 1);
    EXPECT_EQ(s->prefs.GetInt("shared"), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreBackendTest, ::testing::Values(Kind::Memory, Kind::Sqlite),
                         [](const auto& info) {
                             // The returned text becomes part of the test name, so it has to be
                             // unique and made of letters, digits or underscores.
                             return info.param == Kind::Memory ? "Memory" : "Sqlite";
                         });

// --- Reads: defaults, required keys, mismatched types ---

TEST(SaveStore, ReadsWithADefaultReturnItWhenTheKeyIsMissing) {
    SaveStore s;
    ScopedLogCapture log;
    EXPECT_EQ(s.GetInt("money", 5), 5);
    EXPECT_EQ(s.GetFloat("PR", 2.5f), 2.5f);
    EXPECT_TRUE(s.GetBool("apple1", true));
    EXPECT_EQ(s.GetString("name", "shop"), "shop");
    const std::vector<int32_t> ladder = {100, 200};
    EXPECT_EQ(s.GetIntArray("price1", ladder), ladder);
    // Passing a default marks the key as optional, so its absence is not reported.
    EXPECT_TRUE(log.lines.empty());
}

TEST(SaveStore, RequiredReadsOfAMissingKeyReturnZeroAndLogOncePerKey) {
    SaveStore s;
    ScopedLogCapture log;
    EXPECT_EQ(s.GetInt("unlockNum2"), 0);
    // The repeated read returns zero again but adds no line: six reads give the five lines
    // expected below.
    EXPECT_EQ(s.GetInt("unlockNum2"), 0);
    EXPECT_EQ(s.GetFloat("hr1"), 0.0f);
    EXPECT_FALSE(s.GetBool("milk1"));
    EXPECT_EQ(s.GetString("name"), "");
    EXPECT_TRUE(s.GetIntArray("price1").empty());
    // The whole list is compared, so the order of the lines and the absence of extra ones are
    // checked along with the wording.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "save: required key 'unlockNum2' is missing",
                             "save: required key 'hr1' is missing",
                             "save: required key 'milk1' is missing",
                             "save: required key 'name' is missing",
                             "save: required key 'price1' is missing",
                         }));
}

TEST(SaveStore, LookupGivesAValueOfWhateverTypeItHoldsWithoutALine) {
    SaveStore s;
    s.SetFloat("c11", 3.5f);
    const std::vector<int32_t> ladder = {80, 150};
    s.SetIntArray("price1", ladder);
    ScopedLogCapture log;
    ASSERT_NE(s.Lookup("c11"), nullptr);
    EXPECT_EQ(TypeOf(*s.Lookup("c11")), StoreType::Float);
    EXPECT_EQ(std::get<std::vector<int32_t>>(*s.Lookup("price1")), ladder);
    // A missing key gives a null pointer and no line, unlike the getters without a default, so
    // callers must test the result before using it.
    EXPECT_EQ(s.Lookup("money"), nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST(SaveStore, AKeyReadAsAnotherTypeGivesTheDefaultAndOneLinePerKey) {
    SaveStore s;
    s.SetFloat("money", 12.0f);
    s.SetBool("apple1", true);
    ScopedLogCapture log;
    EXPECT_EQ(s.GetInt("money", 7), 7);
    EXPECT_EQ(s.GetInt("money", 7), 7);
    // The key exists, so this is a mismatch and not a missing required key. It returns zero, and
    // no line follows because `money` has already been reported.
    EXPECT_EQ(s.GetInt("money"), 0);
    EXPECT_EQ(s.GetInt("apple1", -1), -1);  // a bool is not an int
    // The limit is one line per key, not per pair of key and requested type, so this array read
    // stays silent after the int read. Five mismatched reads produce two lines.
    EXPECT_EQ(s.GetIntArray("apple1", std::vector<int32_t>{}).size(), 0u);
    // Earlier mismatches leave the held value alone: it still reads back under its own type.
    EXPECT_EQ(s.GetFloat("money", 0), 12.0f);
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "save: key 'money' holds a float, read as int; using the default",
                             "save: key 'apple1' holds a bool, read as int; using the default",
                         }));
}

TEST(PrefStore, ReadsDefaultToZeroOrEmptyAndMismatchesLogOnce) {
    PrefStore p;
    EXPECT_EQ(p.GetInt("Sound"), 0);
    EXPECT_EQ(p.GetFloat("LevelPlayTime"), 0.0f);
    EXPECT_EQ(p.GetString("name"), "");
    EXPECT_EQ(p.GetInt("DeliveryTruckAppearTime1", 30), 30);
    p.SetFloat("LevelPlayTime", 12.5f);
    // Capturing starts after the reads of missing keys, so this test checks their values but not
    // whether they log.
    ScopedLogCapture log;
    EXPECT_EQ(p.GetInt("LevelPlayTime"), 0);
    EXPECT_EQ(p.GetString("LevelPlayTime", "x"), "x");
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{
                  "prefs: key 'LevelPlayTime' holds a float, read as int; using the default"}));
}

// --- Writes ---

TEST(SaveStore, EveryChangedValueReachesTheBackendAtOnceAndUnchangedOnesAreNotRewritten) {
    auto backend = std::make_unique<MemoryBackend>();
    // The store takes ownership of the backend, and this reference keeps a way to inspect it. The
    // object itself does not move, so the reference holds for as long as `s` lives.
    MemoryBackend& b = *backend;
    SaveStore s(std::move(backend));
    s.SetInt("money", 10);
    EXPECT_EQ(std::get<int32_t>(b.Storage()->at("money")), 10);
    s.SetInt("money", 10);
    s.SetInt("money", 11);
    s.SetIntArray("price1", std::vector<int32_t>{1, 2});
    s.SetIntArray("price1", std::vector<int32_t>{1, 2});
    // Five calls make three writes: 10, 11 and the array. Repeating 10 or the same array must not
    // reach the backend.
    EXPECT_EQ(b.putCount, 3);
    EXPECT_EQ(std::get<int32_t>(b.Storage()->at("money")), 11);
}

TEST(SaveStore, NaNAndEmptyKeysAreRefusedWithALineAndChangeNothing) {
    SaveStore s;
    PrefStore p;
    s.SetFloat("hs1", 2.0f);
    ScopedLogCapture log;
    s.SetFloat("hs1", std::nanf(""));
    p.SetFloat("LevelPlayTime", std::nanf(""));
    s.SetInt("", 3);
    EXPECT_EQ(s.GetFloat("hs1"), 2.0f);
    EXPECT_FALSE(p.HasKey("LevelPlayTime"));
    // Only `hs1` counts; the write under an empty key must not have created an entry.
    EXPECT_EQ(s.KeyCount(), 1u);
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "save: refusing NaN for 'hs1'; the old value stays",
                             "prefs: refusing NaN for 'LevelPlayTime'; the old value stays",
                             "save: refusing to write an int under an empty key",
                         }));
}

// --- SQLite: damage, kills, the folder ---

class SqliteStoreTest : public ::testing::Test {
protected:
    // Writes a few values through a clean open and close.
    void WriteSome(int count = 300) {
        // An `ASSERT` in a helper leaves only the helper, so after a failed open the test itself
        // carries on.
        SqliteStores s = OpenSqliteStores(dir_.Path());
        ASSERT_EQ(s.result, StoreOpenResult::Opened);
        // Takes over the save's backend, so the end of this function closes it and a test may then
        // edit the file directly.
        SaveStore save(std::move(s.save));
        // The default 300 values of 200 characters come to 60000 bytes of text, enough to spread
        // over many pages. The truncation and broken page cases depend on that size.
        for (int i = 0; i < count; ++i)
            save.SetString("key" + std::to_string(i),
                           std::string(200, static_cast<char>('a' + i % 26)));
    }

    // Runs `sql` on the database with a connection of its own.
    void Exec(const std::string& sql) {
        // Goes round the stores and their checks, so a test can plant rows or tables that they
        // would not write. Opening also creates the file when it does not exist yet.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(dir_.Database().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    TempDir dir_;
};

enum class Damage { Garbage, GarbageWithSideFiles, Truncated, ForeignTables, BrokenPage };

class DamagedDatabaseTest : public SqliteStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedDatabaseTest, IsMovedAsideUnderATimestampedNameWithOneLineAndAFreshStoreWorks) {
    const std::string db = dir_.Database();
    switch (GetParam()) {
        case Damage::Garbage:
            WriteBytes(db, std::string(5000, '\x5a') + "not a database");
            break;
        case Damage::GarbageWithSideFiles:
            WriteBytes(db, "garbage garbage garbage");
            // SQLite finds these files by the database's name. Left behind, they would be taken as
            // belonging to the fresh database, so they have to move with the damaged one.
            WriteBytes(db + "-wal", "old wal");
            WriteBytes(db + "-shm", "old shm");
            break;
        case Damage::Truncated:
            WriteSome();
            // Makes sure the cut to 8192 bytes really removes pages; on a smaller file the case
            // could test nothing.
            ASSERT_GT(fs::file_size(db), 16384u);
            fs::resize_file(db, 8192);
            break;
        case Damage::ForeignTables:
            // This is a sound SQLite file that holds someone else's table. It must be set aside
            // too, not filled with the store's own data.
            Exec("CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('mine');");
            break;
        case Damage::BrokenPage: {
            // A bad cell count on page 2: SQLite's report of it runs over two lines.
            WriteSome();
            std::string bytes = ReadBytes(db);
            // The SQLite header keeps the page size big-endian in bytes 16 and 17: 0x10 and 0x00
            // give 4096. The casts stop a byte of 0x80 or more from turning negative before the
            // shift.
            const size_t pageSize = (static_cast<unsigned char>(bytes[16]) << 8) |
                                    static_cast<unsigned char>(bytes[17]);
            ASSERT_GT(bytes.size(), 2 * pageSize);
            // Page 2 starts at offset `pageSize`, and bytes 3 and 4 of its header are the cell
            // count. With 4096-byte pages these are offsets 4099 and 4100, and the count becomes
            // 65535.
            bytes[pageSize + 3] = bytes[pageSize + 4] = '\xff';
            WriteBytes(db, bytes);
            break;
        }
    }
    // Taken before the store opens the file, so the copy moved aside can be compared byte for
    // byte.
    const std::string original = ReadBytes(db);

    ScopedLogCapture log;
    SqliteStores s = OpenSqliteStores(dir_.Path());
    ASSERT_EQ(s.result, StoreOpenResult::Recovered);
    ASSERT_EQ(log.lines.size(), 1u);
    // SQLite's own message may contain line breaks, and the logged reason must have them removed
    // to remain a single line.
    EXPECT_EQ(log.lines[0].find_first_of("\r\n"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("save: '" + db + "' was damaged ("), std::string::npos)
        << log.lines[0];
    EXPECT_NE(log.lines[0].find("moved it to '" + s.movedAsidePath + "' and started a fresh save"),
              std::string::npos)
        << log.lines[0];
    // `regex_match` has to cover the whole file name, so any extra suffix after the eight and six
    // digits fails.
    EXPECT_TRUE(std::regex_match(fs::path(s.movedAsidePath).filename().string(),
                                 std::regex(R"(shopfloor\.db\.damaged-\d{8}-\d{6})")))
        << s.movedAsidePath;
    // Compared inside `EXPECT_TRUE` so that a failure prints the short message and not two whole
    // database files.
    EXPECT_TRUE(ReadBytes(s.movedAsidePath) == original) << "the damaged file was changed";
    if (GetParam() == Damage::GarbageWithSideFiles) {
        EXPECT_EQ(ReadBytes(s.movedAsidePath + "-wal"), "old wal");
        EXPECT_EQ(ReadBytes(s.movedAsidePath + "-shm"), "old shm");
    }

    {
        // The block closes the fresh save before the reopen, which must then report `Opened`: a
        // recovered database is an ordinary one the next time.
        SaveStore save(std::move(s.save));
        EXPECT_FALSE(save.HasKey("key1"));
        save.SetInt("money", 77);
    }
    SqliteStores again = OpenSqliteStores(dir_.Path());
    EXPECT_EQ(again.result, StoreOpenResult::Opened);
    EXPECT_EQ(SaveStore(std::move(again.save)).GetInt("money"), 77);
}

std::string DamageName(const ::testing::TestParamInfo<Damage>& info) {
    // Indexed by the enum's value, so the names must keep the order of `Damage`, and a new kind
    // needs a name here.
    static const char* const kNames[] = {"Garbage", "GarbageWithSideFiles", "Truncated",
                                         "ForeignTables", "BrokenPage"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedDatabaseTest,
                         ::testing::Values(Damage::Garbage, Damage::GarbageWithSideFiles,
                                           Damage::Truncated, Damage::ForeignTables,
                                           Damage::BrokenPage),
                         DamageName);

TEST_F(SqliteStoreTest, ADatabaseDamagedAgainKeepsBothDamagedCopiesUnderTheirOwnNames) {
    ScopedLogCapture log;
    WriteBytes(dir_.Database(), "first damage, first damage, first damage");
    // The temporary stores are destroyed at the end of this statement, so the database is closed
    // before the next line overwrites it.
    const std::string firstAside = OpenSqliteStores(dir_.Path()).movedAsidePath;
    WriteBytes(dir_.Database(), "second damage, second damage, second");
    SqliteStores second = OpenSqliteStores(dir_.Path());
    ASSERT_EQ(second.result, StoreOpenResult::Recovered);
    // Both recoveries can fall within the same second, so a timestamp alone would not keep the
    // second copy from replacing the first.
    EXPECT_NE(firstAside, second.movedAsidePath);
    EXPECT_EQ(ReadBytes(firstAside), "first damage, first damage, first damage");
    EXPECT_EQ(ReadBytes(second.movedAsidePath), "second damage, second damage, second");
}

TEST_F(SqliteStoreTest, AWriteIsVisibleToASecondConnectionWhileTheFirstIsStillOpen) {
    SqliteStores first = OpenSqliteStores(dir_.Path());
    SaveStore writer(std::move(first.save));
    writer.SetInt("money", 500);
    writer.SetIntArray("price1", std::vector<int32_t>{10, 20});
    // Opened while `writer` is still alive, so the values can only be seen if each write was
    // committed when it was made, not on close.
    SqliteStores second = OpenSqliteStores(dir_.Path());
    const SaveStore reader(std::move(second.save));
    EXPECT_EQ(reader.GetInt("money"), 500);
    EXPECT_EQ(reader.GetIntArray("price1"), (std::vector<int32_t>{10, 20}));
}

TEST_F(SqliteStoreTest, AWriteSurvivesAProcessKilledWithoutClosingTheDatabase) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child opens the database itself, because an SQLite connection must not be carried
        // across a fork.
        SqliteStores s = OpenSqliteStores(dir_.Path());
        SaveStore save(std::move(s.save));
        PrefStore prefs(std::move(s.prefs));
        save.SetInt("money", 4321);
        prefs.SetFloat("LevelPlayTime", 99.5f);
        kill(getpid(), SIGKILL);  // no destructors, no close, no checkpoint
        // Reached only if the signal was not delivered. `_exit` keeps the child from running on
        // into the remaining tests, and the parent then sees a normal exit and fails.
        _exit(1);
    }
    int status = 0;
    // Waiting comes first, so the child is gone and its locks are released before the parent opens
    // the database.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_TRUE(fs::exists(dir_.Database() + "-wal"));  // the write sits in the log, uncheckpointed

    ScopedLogCapture log;
    SqliteStores s = OpenSqliteStores(dir_.Path());
    // Replaying the leftover log is part of a normal open, so the result is `Opened` and not
    // `Recovered`, and nothing is logged.
    EXPECT_EQ(s.result, StoreOpenResult::Opened);
    EXPECT_EQ(SaveStore(std::move(s.save)).GetInt("money"), 4321);
    EXPECT_EQ(PrefStore(std::move(s.prefs)).GetFloat("LevelPlayTime"), 99.5f);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SqliteStoreTest, TheDatabaseRunsInWriteAheadLogMode) {
    SqliteStores s = OpenSqliteStores(dir_.Path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir_.Database().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    // The text read above belongs to the statement, so it is compared before this call. The
    // statement must also go before the connection, or `sqlite3_close` refuses with a busy error.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

TEST_F(SqliteStoreTest, AStoredRowThatDoesNotMatchItsTypeIsDroppedWithALine) {
    // Creates the database and its `kv` table, which the insert below needs.
    WriteSome(1);
    Exec(
        "INSERT INTO kv VALUES('save', 'money', 0, 'lots'), ('save', 'odd', 4, x'010203'),"
        " ('save', 'future', 9, 1), ('save', 'fine', 0, 5);");
    ScopedLogCapture log;
    SaveStore save(OpenSqliteStores(dir_.Path()).save);
    EXPECT_FALSE(save.HasKey("money"));
    EXPECT_FALSE(save.HasKey("odd"));
    EXPECT_FALSE(save.HasKey("future"));
    EXPECT_EQ(save.GetInt("fine"), 5);
    // One line for each of the three bad rows. The good row beside them still loads, so a bad row
    // costs only itself and not the whole save.
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_TRUE(
        log.Contains("save: dropping stored key 'money': its value does not match its type"));
}

TEST_F(SqliteStoreTest, AnUnusableDataFolderFallsBackToMemoryWithOneLine) {
    // A regular file stands where a parent folder is needed, so creating the path fails whatever
    // rights the user has; a permission change would not stop root.
    const std::string notAFolder = dir_.Path() + "/file";
    WriteBytes(notAFolder, "x");
    ScopedLogCapture log;
    SqliteStores s = OpenSqliteStores(notAFolder + "/shopfloor");
    EXPECT_EQ(s.result, StoreOpenResult::InMemory);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("save: cannot use data directory '" + notAFolder + "/shopfloor'"),
              std::string::npos);
    EXPECT_NE(log.lines[0].find("keeping saves in memory for this run"), std::string::npos);
    SaveStore save(std::move(s.save));
    // The fallback store must still take writes and return them, so the game can run on without a
    // usable folder.
    save.SetInt("money", 3);
    EXPECT_EQ(save.GetInt("money"), 3);
}

TEST_F(SqliteStoreTest, AMissingDataFolderIsCreated) {
    // None of `a`, `b` and `shopfloor` exists yet, so the whole chain has to be created.
    const std::string nested = dir_.Path() + "/a/b/shopfloor";
    SqliteStores s = OpenSqliteStores(nested);
    EXPECT_EQ(s.result, StoreOpenResult::Opened);
    EXPECT_TRUE(fs::exists(nested + "/shopfloor.db"));
}

// --- The data folder ---

TEST(DataDirectory, ComesFromTheOverrideThenXdgDataHomeThenHome) {
    struct Case {
        const char* shopfloor;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // The override is used as it stands, while the other two get a subfolder appended. An empty
    // variable counts as unset, and a relative XDG path is passed over for the home folder. With
    // nothing set the result is an empty string.
    const Case cases[] = {
        {"/data/sf", "/xdg", "/home/u", "/data/sf"},
        {"", "/xdg", "/home/u", "/xdg/shopfloor"},
        {nullptr, "/xdg", "/home/u", "/xdg/shopfloor"},
        {nullptr, "relative/xdg", "/home/u", "/home/u/.local/share/shopfloor"},
        {nullptr, "", "/home/u", "/home/u/.local/share/shopfloor"},
        {nullptr, nullptr, "/home/u", "/home/u/.local/share/shopfloor"},
        {nullptr, nullptr, nullptr, ""},
    };
    // Null pointers are replaced in the message, because streaming a null `char*` is not valid.
    for (const Case& c : cases)
        EXPECT_EQ(ResolveDataDirectory(c.shopfloor, c.xdg, c.home), c.expected)
            << (c.shopfloor ? c.shopfloor : "null") << " " << (c.xdg ? c.xdg : "null");
}

TEST(DataDirectory, ReadsTheEnvironment) {
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"SHOPFLOOR_DATA_DIR", "XDG_DATA_HOME"}) {
        const char* v = getenv(name);
        // The value is copied into a string because the pointer from `getenv` may stop being valid
        // once `setenv` runs. An unset variable is kept apart from an empty one so that each can
        // be restored as it was.
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    // The override would win over the XDG path, so it has to be absent for the first check.
    unsetenv("SHOPFLOOR_DATA_DIR");
    EXPECT_EQ(DataDirectory(), "/tmp/xdg-test/shopfloor");
    setenv("SHOPFLOOR_DATA_DIR", "/tmp/override-test", 1);
    EXPECT_EQ(DataDirectory(), "/tmp/override-test");
    // The checks above are `EXPECT`s, so a failure still gets here and later tests find the
    // environment unchanged.
    for (const Saved& s : saved) {
        if (s.value)
            setenv(s.name, s.value->c_str(), 1);
        else
            unsetenv(s.name);
    }
}

}  // namespace
}  // namespace sf
