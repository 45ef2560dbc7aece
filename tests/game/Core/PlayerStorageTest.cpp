/*
 * Checks PlayerStorage, which turns typed reads and writes into calls on a key-value store passed
 * to it. Runs of the app are imitated by scopes: each scope builds a new file store on the same
 * folder, so what the next scope reads must have come from disk. The other tests use a memory
 * store, which counts saves and can be told to fail them, so both the stored values and the saving
 * itself can be checked. The last test takes storage and store from the container instead of
 * joining them by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/DI/Container.h"
#include "engine/Log/Log.h"
#include "engine/Storage/FileKeyValueStore.h"
#include "engine/Storage/MemoryKeyValueStore.h"
#include "game/Core/PlayerStorage.h"

using Olvan::Core::InvalidOperationError;
using Olvan::Core::PlayerStorage;

namespace {

TEST(PlayerStorageTest, FirstLoginSurvivesARestartAndClearResetsIt) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("parcel-storage-test-" + std::to_string(::getpid()));
    // Process ids get reused, so a folder may remain from an earlier run; its saved 1 would break
    // the first read of 0.
    std::filesystem::remove_all(folder);
    {
        Engine::FileKeyValueStore store(folder);
        PlayerStorage storage(store);
        EXPECT_EQ(storage.GetKey<int32_t>(storage.firstLogin), 0);
        EXPECT_TRUE(storage.SetKey<int32_t>(storage.firstLogin, 1));
        // Reading through the literal name ties storage.firstLogin to the key "FirstLogin", which
        // the later scopes use.
        EXPECT_EQ(storage.GetKey<int32_t>("FirstLogin"), 1);
    }
    {
        Engine::FileKeyValueStore store(folder);  // the next run of the app
        PlayerStorage storage(store);
        EXPECT_EQ(storage.GetKey<int32_t>("FirstLogin"), 1);
        EXPECT_TRUE(storage.Clear());
    }
    {
        Engine::FileKeyValueStore store(folder);
        PlayerStorage storage(store);
        EXPECT_EQ(storage.GetKey<int32_t>("FirstLogin"), 0);
    }
    std::filesystem::remove_all(folder);
}

TEST(PlayerStorageTest, AbsentKeysReadAsDefaultsAndEveryWriteSaves) {
    Engine::MemoryKeyValueStore store;
    PlayerStorage storage(store);
    EXPECT_EQ(storage.GetKey<float>("missing"), 0.0f);
    EXPECT_EQ(storage.GetKey<std::string>("missing"), "");
    storage.SetKey<float>("f", 2.5f);
    storage.SetKey<std::string>("s", std::string("hello"));
    EXPECT_EQ(storage.GetKey<float>("f"), 2.5f);
    EXPECT_EQ(storage.GetKey<std::string>("s"), "hello");
    // Two writes make two saves; the earlier reads of missing keys add none.
    EXPECT_EQ(store.saveCount(), 2);
    EXPECT_TRUE(PlayerStorage::ConvertToBool(1));
    EXPECT_FALSE(PlayerStorage::ConvertToBool(0));
    // Negative values are false, so the conversion is not a plain test for nonzero.
    EXPECT_FALSE(PlayerStorage::ConvertToBool(-0.5f));
}

TEST(PlayerStorageTest, UnsupportedTypeIsLoggedThrownAndWritesNothing) {
    Engine::MemoryKeyValueStore store;
    PlayerStorage storage(store);
    Engine::LogCapture log;
    try {
        storage.GetKey<bool>("FirstLogin");
        FAIL() << "no error";
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(), "Unsupported type: bool");
    }
    // The key's name makes no difference: the requested type decides, on writes as on reads.
    EXPECT_THROW(storage.SetKey<double>("FirstLogin", 1.0), InvalidOperationError);
    EXPECT_EQ(log.Lines(Engine::LogLevel::Error),
              (std::vector<std::string>{"Unsupported type: bool", "Unsupported type: double"}));
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(store.saveCount(), 0);
}

TEST(PlayerStorageTest, FailedSaveIsReportedToTheCaller) {
    Engine::MemoryKeyValueStore store;
    store.SetSaveFails(true);
    PlayerStorage storage(store);
    Engine::LogCapture log;
    EXPECT_FALSE(storage.SetKey<int32_t>("FirstLogin", 1));
    EXPECT_TRUE(log.Contains("PlayerStorage: \"FirstLogin\" was not saved"));
}

TEST(PlayerStorageTest, TakesTheStoreBoundInTheContainer) {
    Engine::MemoryKeyValueStore store;
    // The value 3 goes straight into the store, so reading it back proves that the container
    // passed on this very store.
    store.SetInt("FirstLogin", 3);
    DI::Container container;
    container.Bind<Engine::KeyValueStore>().FromInstance(&store);
    container.Bind<PlayerStorage>().AsSingle().NonLazy();
    container.Start();
    EXPECT_EQ(container.Resolve<PlayerStorage>().GetKey<int32_t>("FirstLogin"), 3);
}

}  // namespace
