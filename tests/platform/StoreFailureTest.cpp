// Storage that fails: writes that do not last are kept, retried and reported in a word; a
// save that cannot be written is shown read-only; the screen says while progress is not
// being saved; nothing saved is overwritten by a fresh state.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "core/Constants.h"
#include "core/SaveManager.h"
#include "core/SaveNotice.h"
#include "money/CashManager.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "platform/null/MemoryBackend.h"
#include "platform/sqlite/SqliteBackend.h"
#include "platform/ui/Text.h"
#include "scenes/Scenes.h"

namespace sf {
namespace {

namespace fs = std::filesystem;

// A disk that can be made to fail: while `trouble` is set nothing reaches `disk`.
struct FlakyDisk {
    // The transparent comparison lets find() take a string_view without building a string first.
    std::map<std::string, StoreValue, std::less<>> values;
    // Null while the disk works; otherwise one of the store_trouble reasons, which is handed on
    // unchanged.
    const char* trouble = nullptr;
    // Counts each Put and Delete that gets as far as the backend, including those that fail.
    int attempts = 0;
    bool unreadable = false;  // the values cannot be read (but are there)
};

// Shares its disk with the test, so a test can break or mend the disk and look at its values after
// a store has taken the backend over. Two backends on one disk stand for two runs of the game.
class FlakyBackend : public StoreBackend {
public:
    explicit FlakyBackend(std::shared_ptr<FlakyDisk> disk) : disk_(std::move(disk)) {}
    bool LoadAll(std::vector<StoreEntry>& out) override {
        if (disk_->unreadable) return false;
        for (const auto& [k, v] : disk_->values) out.push_back({k, v});
        return true;
    }
    bool Put(std::string_view key, const StoreValue& value) override {
        // Counted before the trouble check, so the tests can see that a write was tried even when
        // it failed.
        ++disk_->attempts;
        if (disk_->trouble) return false;
        disk_->values.insert_or_assign(std::string(key), value);
        return true;
    }
    bool Delete(std::string_view key) override {
        ++disk_->attempts;
        if (disk_->trouble) return false;
        // Looked up first because erasing by a string_view key is not in the library before C++23.
        // A missing key still counts as a successful delete.
        if (const auto it = disk_->values.find(key); it != disk_->values.end())
            disk_->values.erase(it);
        return true;
    }
    const char* Trouble() const override { return disk_->trouble; }

private:
    std::shared_ptr<FlakyDisk> disk_;
};

TEST(StoreFailure, AWriteThatFailsIsKeptReportedAndCarriedByTheNextOneThatLasts) {
    auto disk = std::make_shared<FlakyDisk>();
    SaveStore save(std::make_unique<FlakyBackend>(disk));
    save.SetInt("money", 10);
    EXPECT_EQ(save.Trouble(), nullptr);

    // Set after the first write has lasted, so the disk holds 10 while the store moves on to 20.
    disk->trouble = store_trouble::DiskFull;
    save.SetInt("money", 20);
    save.SetBool("milk1", true);
    save.DeleteKey("old");  // missing: nothing to delete
    EXPECT_EQ(save.GetInt("money"), 20) << "the game plays on with what it has";
    EXPECT_EQ(save.Trouble(), store_trouble::DiskFull);
    // money and milk1; deleting a key that was never there leaves nothing to save.
    EXPECT_EQ(save.UnsavedCount(), 2u);
    EXPECT_EQ(std::get<int32_t>(disk->values["money"]), 10);

    // The same value again is written again: its last write did not last.
    const int before = disk->attempts;
    save.SetInt("money", 20);
    EXPECT_EQ(disk->attempts, before + 1);
    // Retry reports whether everything lasts now, so it is false as long as the disk refuses.
    EXPECT_FALSE(save.Retry());

    ScopedLogCapture log;
    disk->trouble = nullptr;
    save.SetInt("TutorialIndex", 1);  // any write that lasts takes the others with it
    EXPECT_EQ(save.Trouble(), nullptr);
    EXPECT_EQ(save.UnsavedCount(), 0u);
    EXPECT_EQ(std::get<int32_t>(disk->values["money"]), 20);
    EXPECT_TRUE(std::get<bool>(disk->values["milk1"]));
    EXPECT_TRUE(log.Contains("writes last again"));
}

TEST(StoreFailure, ARetryAtASavePointClearsTheTroubleOnceWritesLast) {
    auto disk = std::make_shared<FlakyDisk>();
    PrefStore prefs(std::make_unique<FlakyBackend>(disk));
    // Set after the store is built, so reading works and the trouble comes from the writes alone.
    disk->trouble = store_trouble::Locked;
    prefs.SetInt("Sound", 1);
    prefs.SetInt("Haptic", 1);
    EXPECT_EQ(prefs.Trouble(), store_trouble::Locked);
    disk->trouble = nullptr;
    ScopedLogCapture log;
    EXPECT_TRUE(prefs.Retry());
    EXPECT_EQ(prefs.Trouble(), nullptr);
    // One Retry writes both waiting values, not just the latest.
    EXPECT_EQ(disk->values.size(), 2u);
}

TEST(StoreFailure, AStandInForStorageThatCouldNotBeUsedSaysSoBeforeAnyWrite) {
    const char* const cases[] = {store_trouble::NoFolder, store_trouble::NoStorage};
    for (const char* trouble : cases) {
        auto backend = std::make_unique<MemoryBackend>();
        // This backend takes values and gives them back, yet names a reason why they will not
        // outlast the run.
        backend->trouble = trouble;
        SaveStore save(std::move(backend));
        EXPECT_EQ(save.Trouble(), trouble);
        save.SetInt("money", 5);
        EXPECT_EQ(save.GetInt("money"), 5) << "kept for this run";
        EXPECT_EQ(save.Trouble(), trouble);
    }
    ScopedLogCapture log;
    EXPECT_EQ(OpenSqliteStores("").save->Trouble(), store_trouble::NoFolder);
}

TEST(StoreFailure, AStoreWhoseValuesCannotBeReadWritesNothingOverThem) {
    auto disk = std::make_shared<FlakyDisk>();
    disk->values["money"] = int32_t{900};
    disk->unreadable = true;
    ScopedLogCapture log;
    SaveStore save(std::make_unique<FlakyBackend>(disk));
    // Known as soon as the store is built, because it reads its values then.
    EXPECT_EQ(save.Trouble(), store_trouble::Unreadable);
    save.SetInt("money", 0);  // what a first-run reset would write
    save.Retry();
    // Neither SetInt nor Retry got as far as the backend, so the 900 was never at risk, not even
    // from a write that would have failed.
    EXPECT_EQ(disk->attempts, 0);
    EXPECT_EQ(std::get<int32_t>(disk->values["money"]), 900);
    EXPECT_TRUE(log.Contains("writing nothing over the rest"));
}

// --- SQLite: locked and read-only files ---

class TempFolder {
public:
    // mkdtemp replaces the X's in the buffer it is given, so it needs a string of our own to write
    // to. If it fails, path_ stays empty, and the destructor and Writable check for that.
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "shopfloor-fail-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        // Files cannot be removed from a read-only folder, so the rights have to come back first.
        Writable(true);
        // With an error code the removal does not throw on failure, which would end the program
        // from inside a destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }
    std::string Database() const { return path_ + "/" + kDatabaseFileName; }

    // Makes the folder and what is in it unwritable, as a read-only data folder or a
    // read-only disk would: by permissions, or for root (who writes anyway) by the
    // immutable attribute. False when neither is possible here.
    bool Writable(bool writable) {
        if (path_.empty()) return false;
        if (::geteuid() != 0) {
            // The folder keeps its execute right even when read-only; without it the files inside
            // could not be opened for reading either, and the tests need the save to stay
            // readable.
            const auto perms =
                writable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_exec;
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(path_, ec))
                fs::permissions(e.path(),
                                writable ? fs::perms::owner_read | fs::perms::owner_write
                                         : fs::perms::owner_read,
                                ec);
            fs::permissions(path_, perms, ec);
            return !ec;
        }
        const std::string flag = writable ? "-i" : "+i";
        const std::string cmd = "chattr " + flag + " '" + path_ + "' '" + path_ + "'/* 2>/dev/null";
        return std::system(cmd.c_str()) == 0;
    }

private:
    std::string path_;
};

TEST(SqliteFailure, ALockedDatabaseFailsWritesAsLockedUntilTheLockGoes) {
    TempFolder dir;
    SqliteStores stores = OpenSqliteStores(dir.Path());
    ASSERT_EQ(stores.result, StoreOpenResult::Opened);
    SaveStore save(std::move(stores.save));
    save.SetInt("money", 1);

    sqlite3* other = nullptr;
    // A second connection to the same file plays the part of another program using the database.
    ASSERT_EQ(sqlite3_open(dir.Database().c_str(), &other), SQLITE_OK);
    // An exclusive transaction keeps other connections from writing until it ends, so the store's
    // next write finds the file locked.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        ScopedLogCapture log;
        save.SetInt("money", 2);
        EXPECT_EQ(save.Trouble(), store_trouble::Locked);
        EXPECT_TRUE(log.Contains("cannot write 'money'"));
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ScopedLogCapture log;
    EXPECT_TRUE(save.Retry());
    EXPECT_EQ(save.Trouble(), nullptr);

    // A new store reads the file itself, so the 2 comes from disk and not from what the first
    // store holds in memory.
    SaveStore reopened(OpenSqliteStores(dir.Path()).save);
    EXPECT_EQ(reopened.GetInt("money"), 2);
}

TEST(SqliteFailure, ASaveThatCannotBeWrittenIsShownReadOnlyAndLeftAsItWas) {
    TempFolder dir;
    {
        // The inner scope closes the database before the folder is made read-only.
        SqliteStores stores = OpenSqliteStores(dir.Path());
        SaveStore save(std::move(stores.save));
        save.SetInt("money", 500);
    }
    // Where neither permissions nor the attribute can be changed, the test has nothing to show and
    // is skipped rather than failed.
    if (!dir.Writable(false)) GTEST_SKIP() << "cannot make a folder read-only here";
    {
        ScopedLogCapture log;
        SqliteStores stores = OpenSqliteStores(dir.Path());
        EXPECT_EQ(stores.result, StoreOpenResult::ReadOnly);
        EXPECT_TRUE(log.Contains("showing the save read-only")) << log.lines.size();
        SaveStore save(std::move(stores.save));
        EXPECT_EQ(save.GetInt("money"), 500) << "the player sees their progress";
        EXPECT_EQ(save.Trouble(), store_trouble::ReadOnly);
        // Accepted without a crash but not written: the last check reopens the file and still
        // finds 500.
        save.SetInt("money", 0);
        EXPECT_EQ(save.Trouble(), store_trouble::ReadOnly);
    }
    ASSERT_TRUE(dir.Writable(true));
    SaveStore again(OpenSqliteStores(dir.Path()).save);
    EXPECT_EQ(again.GetInt("money"), 500);
}

TEST(SqliteFailure, ASaveShownReadOnlyIsWrittenAgainAtASavePointOnceItCanBe) {
    TempFolder dir;
    {
        SaveStore save(OpenSqliteStores(dir.Path()).save);
        save.SetInt("money", 500);
    }
    if (!dir.Writable(false)) GTEST_SKIP() << "cannot make a folder read-only here";
    ScopedLogCapture log;
    SqliteStores stores = OpenSqliteStores(dir.Path());
    SaveStore save(std::move(stores.save));
    // Both stores come from one open, so they share the read-only state and later the return to a
    // writable file.
    PrefStore prefs(std::move(stores.prefs));
    save.SetInt("money", 650);  // earned while nothing could be saved
    EXPECT_FALSE(save.Retry()) << "still read-only";
    ASSERT_TRUE(dir.Writable(true));
    // The 650 set while read-only was kept in memory, and this writes it; the reopened store below
    // finds it on disk.
    EXPECT_TRUE(save.Retry());
    EXPECT_EQ(save.Trouble(), nullptr);
    EXPECT_TRUE(log.Contains("can be written again"));
    prefs.Retry();  // the other store follows onto the reopened file
    EXPECT_EQ(prefs.Trouble(), nullptr);
    prefs.SetInt("Sound", 1);
    EXPECT_EQ(prefs.Trouble(), nullptr);

    SqliteStores reopened = OpenSqliteStores(dir.Path());
    EXPECT_EQ(SaveStore(std::move(reopened.save)).GetInt("money"), 650);
    EXPECT_EQ(PrefStore(std::move(reopened.prefs)).GetInt("Sound"), 1);
}

// --- The game: the notice and the first-run reset ---

class AreaOnFlakyDisk : public ::testing::Test {
protected:
    // The backends go in before any scene is loaded, so the game reads and writes the flaky disks
    // from its first frame.
    AreaOnFlakyDisk() {
        RegisterGameScenes(world);
        world.GetServices().UseStoreBackends(std::make_unique<FlakyBackend>(saves),
                                             std::make_unique<FlakyBackend>(prefs));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(kTicksPerSecond / 60);
    }
    // Needs a loaded scene that contains a SaveNotice, since the result of the search is used
    // unchecked.
    SaveNotice& Notice() { return *world.FindObjectOfType<SaveNotice>(); }
    bool Shown() { return Notice().panel->ActiveSelf(); }

    // Both disks are held by the fixture, so a second world can be given the same ones, as the
    // next run of the game would find them.
    std::shared_ptr<FlakyDisk> saves = std::make_shared<FlakyDisk>();
    std::shared_ptr<FlakyDisk> prefs = std::make_shared<FlakyDisk>();
    World world;
};

TEST_F(AreaOnFlakyDisk, TheNoticeShowsWhileWritesFailAndGoesWhenOneLasts) {
    world.LoadSceneNow(1);
    Frames(3);
    EXPECT_FALSE(Shown());

    ScopedLogCapture log;
    saves->trouble = store_trouble::DiskFull;
    CashManager::instance->UpdateMoney(30);  // every wallet change is saved
    // The panel is brought up to date by a tick, not by the failing write itself, so a frame has
    // to pass before each check.
    Frames(1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Notice().label->text, "PROGRESS IS NOT BEING SAVED (DISK FULL)");

    saves->trouble = nullptr;
    SaveManager::Instance->SaveData();  // a save point retries
    Frames(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(std::get<int32_t>(saves->values["money"]), 30);
}

TEST_F(AreaOnFlakyDisk, ProgressKeptWithoutItsPreferenceMarkIsNotReset) {
    {
        // The first run has its own world, which is gone before the second one loads. The instance
        // pointers are shared by all worlds, so each use has to follow the load of the world it
        // means.
        World first;
        RegisterGameScenes(first);
        first.GetServices().UseStoreBackends(std::make_unique<FlakyBackend>(saves),
                                             std::make_unique<FlakyBackend>(prefs));
        first.LoadSceneNow(1);
        for (int i = 0; i < 3; ++i) first.Tick(kTicksPerSecond / 60);
        CashManager::instance->UpdateMoney(250);
        SaveManager::Instance->SaveData();
    }
    prefs->values.clear();  // the preferences lost, the progress kept

    ScopedLogCapture log;
    // Given again so that the stores read what the first run left; the fixture handed them over
    // while the disks were still empty.
    world.GetServices().UseStoreBackends(std::make_unique<FlakyBackend>(saves),
                                         std::make_unique<FlakyBackend>(prefs));
    world.LoadSceneNow(1);
    // Saved progress is enough to hold back the first-run reset, even though the preferences look
    // like those of a new player.
    EXPECT_FALSE(SaveManager::Instance->resetRan);
    EXPECT_TRUE(log.Contains("keeping the progress"));
    Frames(2);
    EXPECT_EQ(CashManager::instance->money, 250);
    EXPECT_EQ(std::get<int32_t>(saves->values["money"]), 250);
}

}  // namespace
}  // namespace sf
