/*
 * Exercises the city simulator at two levels. The report and argument tests hand a command line to
 * RunSim, which captures the exit code, standard output and error text, and then look inside the
 * JSON or the printed words. The check tests hold a live simulation in CheckedMap, step it frame
 * by frame, plant a fault straight into its order storage, wallet or tip pool, and expect the
 * invariant checker to name that fault. CheckedMap must be started before use, because the probe
 * and the checker's baseline come from the running scene. Runs inside this process share its
 * content root, so a test that changes the root has to put it back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/sim/EventLog.h"
#include "app/sim/InvariantChecker.h"
#include "app/sim/MapProbe.h"
#include "app/sim/SimOptions.h"
#include "app/sim/SimProgram.h"
#include "app/sim/Simulation.h"
#include "app/sim/Sweep.h"
#include "engine/DI/Container.h"
#include "engine/Resources/Resources.h"
#include "game/Core/Events/CustomEventArgs.h"
#include "game/Core/Score/ScoreController.h"
#include "game/Map/Districts/DistrictType.h"
#include "game/Map/Storages/TaskStorage.h"
#include "game/Map/Storages/vo/TaskVO.h"
#include "game/Map/Tips/TipsControllerPool.h"
#include "game/Map/UI/VO/PlayerUpgradeVO.h"

namespace {

// The exit code starts at -1, a value that matches neither the 0 nor the 2 expected by the tests,
// and it stays so for a child that did not start or was ended by a signal.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Returns the whole text of a stream that was just written. Rewinding is needed because the
// position is at the end after writing, and appending by count keeps any zero bytes. The stream
// stays open and the caller closes it.
std::string ReadAll(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    return text;
}

RunResult RunSim(const std::vector<std::string>& args) {
    // Seeds played in child processes are played by this process's own program, which here is
    // the test program: each would run every test again, sweeps among them. Those runs go
    // through the simulator's program instead.
    std::string error;
    // Arguments that do not parse fall through to the run in this process, where the program
    // itself reports what is wrong with them; the error text filled in here is not used.
    if (const auto options = Sim::SimOptions::Parse(args, error); options && options->UsesChildren()) {
        std::vector<Sim::Sweep::Child> run(1);
        run[0].args = args;
        run = Sim::Sweep::Run(PARCEL_SIM_PROGRAM, std::move(run), 1);
        // An exit status means something only if the child started and ended by itself, so any
        // other ending becomes -1 and fails a comparison with 0 or 2.
        return {run[0].started && run[0].signal == 0 ? run[0].exitStatus : -1, run[0].out, run[0].err};
    }
    // Temporary files stand in for standard output and standard error, so the program's text can
    // be read back without touching the test program's own streams.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    RunResult r;
    r.exitCode = Sim::SimProgram::Run(args, out, err);
    // Both texts must be read before the streams are closed, because a file made by tmpfile is
    // deleted on closing.
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    std::fclose(out);
    std::fclose(err);
    return r;
}

// Parses the report with exceptions switched off: text that is not JSON gives a discarded value,
// which is recorded as a test failure together with both outputs instead of throwing. The ordered
// type keeps the fields in the order they were written, which the test of the field list depends
// on.
nlohmann::ordered_json Report(const RunResult& r) {
    auto j = nlohmann::ordered_json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << r.out << r.err;
    return j;
}

// Ten game minutes of a sensible player on the shipped content: the whole loop turns, every
// kind of purchase happens, and nothing impossible shows after any frame.
class TenMinutesOfAutoplay : public ::testing::TestWithParam<int> {};

TEST_P(TenMinutesOfAutoplay, DeliversBuysEveryUpgradeAndADistrictWithoutViolations) {
    const RunResult run = RunSim({"--seed", std::to_string(GetParam()), "--minutes", "10", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const nlohmann::ordered_json report = Report(run);
    EXPECT_EQ(report["seed"], GetParam());
    // Ten minutes are 600 game seconds, and at the default step of 1/60 s that makes 600 x 60 =
    // 36000 frames.
    EXPECT_EQ(report["frames"], 36000);
    EXPECT_DOUBLE_EQ(report["game_seconds"].get<double>(), 600.0);
    EXPECT_GT(report["delivered"].get<int>(), 20);
    // Not an equality, since orders still waiting or on their way when the time runs out are
    // neither delivered nor expired.
    EXPECT_GE(report["orders_created"].get<int>(),
              report["delivered"].get<int>() + report["expired"].get<int>());
    // Levels start at 1, as the run without a player shows, so anything above 1 proves a purchase.
    for (const char* kind : {"VEHICLE", "INCOME", "SPEED"})
        EXPECT_GT(report["levels"][kind].get<int>(), 1) << kind << " was never bought";
    EXPECT_GT(report["vehicles"].get<int>(), 2) << "the bought vehicles never arrived";
    EXPECT_GE(report["districts_open"].get<int>(), 2) << "no district was bought";
    EXPECT_GE(report["balance"]["STANDART_CURRENCY"].get<int>(), 0);
    EXPECT_TRUE(report["violations"].empty()) << report["violations"].dump();
    EXPECT_EQ(report["log_warnings"], 0) << run.err;
    EXPECT_EQ(report["log_errors"], 0) << run.err;
}

// Two seeds give two separate games, so the expectations above are lower bounds that both must
// meet rather than exact results of one game.
INSTANTIATE_TEST_SUITE_P(Seeds, TenMinutesOfAutoplay, ::testing::Values(1, 2));

// The report carries exactly the agreed fields, and a seed gives the same game every time,
// for the sensible player and for the random finger alike.
TEST(SimulatorReport, SameSeedGivesTheSameReportApartFromWallTime) {
    for (const char* player : {"--autoplay", "--tapper"}) {
        const std::vector<std::string> args = {"--seed", "5", "--minutes", "3", player, "--json"};
        nlohmann::ordered_json first = Report(RunSim(args));
        nlohmann::ordered_json second = Report(RunSim(args));
        std::vector<std::string> keys;
        for (auto it = first.begin(); it != first.end(); ++it)
            keys.push_back(it.key());
        // Comparing whole vectors fails on a missing, an added or a moved field, so a change to
        // the report's layout has to be made here too.
        EXPECT_EQ(keys, (std::vector<std::string>{"seed", "game_seconds", "frames", "orders_created",
                                                  "delivered", "expired", "tips_tapped", "balance", "levels",
                                                  "vehicles", "districts_open", "violations", "log_warnings",
                                                  "log_errors", "milestones", "wall_seconds"}));
        // The real time spent differs between two equal games, so it is taken out before
        // comparing, but only after the list of fields was checked with it in place.
        first.erase("wall_seconds");
        second.erase("wall_seconds");
        EXPECT_EQ(first, second) << player;
        EXPECT_TRUE(first["violations"].empty()) << player << ": " << first["violations"].dump();
    }
}

TEST(SimulatorReport, WithoutAutoplayNothingIsBoughtAndTheOrdersStillRun) {
    // Without a player the orders are still delivered, so the deliveries show that the game ran,
    // while the untouched tips and the levels still at 1 show that nobody acted in it.
    const nlohmann::json report =
        Report(RunSim({"--seed", "3", "--minutes", "3", "--no-autoplay", "--json"}));
    EXPECT_GT(report["delivered"].get<int>(), 0);
    EXPECT_EQ(report["tips_tapped"], 0);
    for (const char* kind : {"VEHICLE", "INCOME", "SPEED"})
        EXPECT_EQ(report["levels"][kind], 1) << kind;
}

// Content the game warns about but plays on (a road nobody can reach) still runs, and the
// report counts the complaints so a script sees that the run was not clean.
TEST(SimulatorReport, CountsTheWarningsOfAnUncleanRun) {
    namespace fs = std::filesystem;
    // Remembered before the run, so that the process can be pointed back to it afterwards.
    const fs::path shipped = Engine::Resources::contentRoot();
    std::string folder = (fs::temp_directory_path() / "parcel-sim-content-XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the X characters in place, so the
    // string must be modifiable and is valid as a path only after this call.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const fs::path content = fs::path(folder) / "content";
    fs::copy(shipped, content, fs::copy_options::recursive);
    {
        std::ifstream in(content / "Map/RoadNetwork.json");
        nlohmann::json network = nlohmann::json::parse(in);
        // The two new waypoints are linked to each other and to nothing else. That is one road cut
        // off from the rest, hence the single warning and the words "1 road" expected below.
        network["waypoints"].push_back({{"name", "island"}, {"position", {30, 30}}});
        network["waypoints"].push_back({{"name", "shore"}, {"position", {32, 30}}});
        network["links"].push_back({{"node1", "island"}, {"node2", "shore"}});
        // The old text was parsed in full before this opens the same file and empties it. The
        // unnamed stream closes at the end of the statement, so the file is complete when the run
        // reads it.
        std::ofstream(content / "Map/RoadNetwork.json") << network.dump();
    }
    const RunResult run =
        RunSim({"--seed", "2", "--minutes", "0.5", "--json", "--content", content.string()});
    // The content root belongs to the whole process. It is restored before the copy is deleted and
    // before the checks, so later tests do not look for content in a folder that is gone.
    Engine::Resources::SetContentRoot(shipped);
    std::error_code ec;
    fs::remove_all(folder, ec);

    EXPECT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::ordered_json report = Report(run);
    EXPECT_EQ(report["log_warnings"], 1) << run.err;
    EXPECT_EQ(report["log_errors"], 0) << run.err;
    EXPECT_NE(run.err.find("warning: RoadNetwork.json: links: 1 road cannot be reached from the spawn road"),
              std::string::npos)
        << run.err;
}

TEST(SimulatorReport, HumanSummaryNamesTheRunAndItsChecks) {
    // Half a minute is 30 s, and 30 / 0.05 gives the 600 frames named in the summary. No player
    // option is passed, so the summary also shows that autoplay is the default.
    const RunResult run = RunSim({"--seed", "4", "--minutes", "0.5", "--step", "0.05"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("seed 4, 0.5 game minutes (600 frames), autoplay"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("every check held"), std::string::npos) << run.out;
}

TEST(SimulatorArguments, BadArgumentsExitWithTwoAndSayWhy) {
    // Each case pairs a command line with a part of the message it must cause. Several sit just
    // past a limit: 4294967296 is one more than a 32-bit seed can hold, 10080 minutes at a step of
    // 0.001 s would be 604,800,000 frames, the same time sampled once a second would be 604,800
    // rows, and 0.001 minutes is 0.06 s, less than one 10 s frame.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{}, "--seed N is required"},
        {{"--seed", "1"}, "--minutes M is required"},
        {{"--seed", "-1", "--minutes", "1"}, "--seed must be a whole number"},
        {{"--seed", "4294967296", "--minutes", "1"}, "--seed must be a whole number"},
        {{"--seed", "1x", "--minutes", "1"}, "--seed must be a whole number"},
        {{"--seed", "1", "--minutes", "0"}, "--minutes must be"},
        {{"--seed", "1", "--minutes", "nan"}, "--minutes must be"},
        {{"--seed", "1", "--minutes", "1e9"}, "--minutes must be"},
        {{"--seed", "1", "--minutes", "1", "--step", "0"}, "--step must be"},
        {{"--seed", "1", "--minutes", "1", "--step", "-0.1"}, "--step must be"},
        {{"--seed", "1", "--minutes", "1", "--step", "11"}, "--step must be"},
        {{"--seed", "1", "--minutes", "1", "--step", "1e-60"}, "--step must be"},
        {{"--seed", "1", "--minutes", "1", "--step", "1e-30"}, "--step must be"},  // not a frame count
        {{"--seed", "1", "--minutes", "1", "--step", "1e-10"}, "--step must be"},  // would never end
        {{"--seed", "1", "--minutes", "1", "--step", "0x1p-4"}, "--step must be"},
        {{"--seed", "1", "--minutes", "10080", "--step", "0.001"}, "a run may take"},
        {{"--seed", " 5", "--minutes", "1"}, "--seed must be a whole number"},
        {{"--seed", "1", "--minutes", "0x10"}, "--minutes must be"},
        {{"--seed", "1", "--minutes", "0.001", "--step", "10"}, "shorter than one frame"},
        {{"--seed", "1", "--minutes", "1", "--step"}, "--step needs a value"},
        {{"--seed", "1", "--minutes", "1", "--autoplay", "--no-autoplay"}, "conflicts"},
        {{"--seed", "1", "--minutes", "1", "--tapper", "--autoplay"}, "conflicts"},
        {{"--seed", "1", "--minutes", "1", "--fast"}, "unknown argument '--fast'"},
        {{"--seed", "1", "--minutes", "1", "--events", ""}, "--events needs a file name"},
        {{"--seed", "1", "--minutes", "1", "--events", "/nonexistent-folder/log.txt"},
         "cannot write the event log"},
        {{"--seed", "1", "--minutes", "1", "--content", "/nonexistent-folder"}, "is not a folder"},
        {{"--seeds", "5..1", "--minutes", "1"}, "--seeds must be a range FIRST..LAST"},
        {{"--seeds", "5", "--minutes", "1"}, "--seeds must be a range"},
        {{"--seeds", "1..x", "--minutes", "1"}, "--seeds must be a range"},
        {{"--seeds", "-1..3", "--minutes", "1"}, "--seeds must be a range"},
        {{"--seeds", "0..4294967295", "--minutes", "1"}, "seeds a sweep may play"},
        {{"--seeds", "1..3"}, "--minutes M is required"},
        {{"--seed", "1", "--seeds", "1..3", "--minutes", "1"}, "conflict"},
        {{"--seeds", "1..3", "--minutes", "1", "--events", "e.txt"}, "--events records a single run"},
        {{"--seeds", "1..3", "--minutes", "1", "--jobs", "0"}, "--jobs must be"},
        {{"--seed", "1", "--minutes", "1", "--sample", "-60"}, "--sample must be"},
        {{"--seed", "1", "--minutes", "1", "--sample", "0"}, "--sample must be"},
        {{"--seed", "1", "--minutes", "10080", "--sample", "1"}, "rows the curves may take"},
        {{"--seed", "1", "--minutes", "1", "--curves", ""}, "--curves needs a file name"},
        {{"--seed", "1", "--minutes", "1", "--report", "/nonexistent-folder/r.html"}, "does not exist"},
        {{"--seed", "1", "--minutes", "1", "--curves", "/"}, "is a folder"},
        {{"--seed", "1", "--minutes", "1", "--data", "/proc/self/status/d.json"},
         "/proc/self/status is not a folder"},
        {{"--seed", "1", "--minutes", "1", "--compare", "/nonexistent-folder"}, "is not a folder"},
        {{"--seed", "1", "--minutes", "1", "--report", "/dev/null"}, "/dev/null is not a plain file"},
        {{"--seeds", "1..2", "--minutes", "1", "--data", "out.json", "--report", "./out.json"},
         "--report and --data name the same file"},
        {{"--seed", "1", "--minutes", "1", "--events", "run.txt", "--curves", "run.txt"},
         "--events and --curves name the same file"},
    };
    for (const auto& c : cases) {
        // All cases share one test, so the joined arguments are what tells a reader which case
        // failed.
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        const RunResult run = RunSim(c.args);
        EXPECT_EQ(run.exitCode, 2) << joined;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << joined << "\n" << run.err;
        // Complaints belong on the error stream; a script reading standard output must find
        // nothing there to take for a report.
        EXPECT_TRUE(run.out.empty()) << joined;
    }
    // Asking for help is not a mistake: it ends with 0 and prints the usage on standard output,
    // unlike the cases above.
    const RunResult help = RunSim({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: parcel-city-sim"), std::string::npos);
}

// A script reading the report must not take a report that never arrived for a clean run.
TEST(SimulatorArguments, AReportThatCannotBeWrittenFailsTheRun) {
    // The empty string stands for the human summary and is not passed on as an argument, so both
    // forms of the report are tried.
    for (const char* format : {"--json", ""}) {
        std::vector<std::string> args = {"--seed", "1", "--minutes", "0.05", "--step", "0.05"};
        if (*format)
            args.push_back(format);
        // On Linux /dev/full opens normally but refuses writes with "No space left on device". A
        // short report can wait in the stream's buffer, so the failure may show only when the
        // program flushes it. RunSim supplies its own output stream, which is why the program is
        // called directly here.
        std::FILE* full = std::fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        std::FILE* err = std::tmpfile();
        const int code = Sim::SimProgram::Run(args, full, err);
        const std::string said = ReadAll(err);
        std::fclose(full);
        std::fclose(err);
        EXPECT_EQ(code, 2) << format;
        EXPECT_NE(said.find("parcel-city-sim: cannot write the report: No space left on device"),
                  std::string::npos)
            << said;
    }
}

// A map scene with its checks, for planting faults.
struct CheckedMap {
    explicit CheckedMap(uint32_t seed) : sim({.seed = seed}) {}
    // The order matters: the container and the scene are taken from a started simulation, the
    // probe attaches to them, and the checker then takes its baseline before the test plays a
    // frame. On false the reason is in sim.error().
    bool Start() {
        if (!sim.Start())
            return false;
        map.Attach(*sim.container(), *sim.scene());
        checker.SetBaseline(sim.runtime());
        return true;
    }
    // Checks the map as it stands now and returns true when it is clean. Violations are stamped
    // with the current frame and game time, so call it after the step whose result is meant.
    bool Check() { return checker.Check(map, sim.runtime(), sim.frames(), sim.gameSeconds()); }
    // Plays until an order is being served, so there is something to break; every frame is clean.
    void ServeAnOrder() {
        // Returning true keeps the run going, so it ends at the first frame with an active order,
        // or after 120 game seconds without one.
        sim.RunFor(120.0, [&] {
            EXPECT_TRUE(Check());
            return map.tasks()->activeTasks().empty();
        });
        // A failed ASSERT leaves only this helper, not the test that called it, so callers check
        // the active list again before taking its first entry.
        ASSERT_FALSE(map.tasks()->activeTasks().empty());
    }

    // Declared first so that it is destroyed last: the probe is attached to objects owned by the
    // running simulation.
    Sim::Simulation sim;
    Sim::MapProbe map;
    Sim::InvariantChecker checker;
};

// The checks must actually catch a broken game: each fault is planted in a running map and
// must come back as that check, at the frame it was planted.
TEST(SimulatorChecks, PlantedFaultsAreReportedWithTheirFrame) {
    CheckedMap run(9);
    ASSERT_TRUE(run.Start()) << run.sim.error();
    run.ServeAnOrder();
    ASSERT_FALSE(run.map.tasks()->activeTasks().empty());
    ASSERT_TRUE(run.checker.violations().empty());

    // An order served twice over: it also waits, and no second vehicle carries it.
    run.map.tasks()->AddTask(run.map.tasks()->activeTasks().front());
    // The frame number is read after the step, because the fault is first seen by the check that
    // follows this frame.
    run.sim.Step();
    const int64_t plantedAt = run.sim.frames();
    EXPECT_FALSE(run.Check());
    // A wallet taken below zero.
    const int32_t balance = run.map.score()->GetGoods(Olvan::Core::Score::GoodsType::STANDART_CURRENCY);
    // Taking five more than the wallet holds leaves exactly -5 whatever was earned so far: a
    // balance of 20 becomes 20 - 25 = -5, the figure looked for in the detail below.
    run.map.score()->RemoveGoods({Olvan::Core::Score::GoodsType::STANDART_CURRENCY, balance + 5}, false);
    run.sim.Step();
    EXPECT_FALSE(run.Check());

    std::vector<std::string> checks;
    for (const auto& v : run.checker.violations())
        checks.push_back(v.check);
    // Check ran twice after the order was planted, yet each fault is expected once, in the order
    // they were planted.
    EXPECT_EQ(checks, (std::vector<std::string>{"order_in_both_lists", "negative_balance"}));
    ASSERT_FALSE(run.checker.violations().empty());
    EXPECT_EQ(run.checker.violations().front().frame, plantedAt);
    // Compared with a small tolerance, since the game time and the product of frame and step may
    // be rounded differently.
    EXPECT_NEAR(run.checker.violations().front().gameSeconds, plantedAt * run.sim.frameStep(), 1e-5);
    EXPECT_NE(run.checker.violations().back().detail.find("STANDART_CURRENCY is -5"), std::string::npos)
        << run.checker.violations().back().detail;
}

// Order ids are compared as numbers while they are short and as text otherwise: both ways
// must find an order that waits while served and an order nobody carries.
TEST(SimulatorChecks, OrderFaultsAreFoundWhateverTheIdLength) {
    for (const std::string id : {"77", "an-order-id-far-longer-than-a-marker-id"}) {
        CheckedMap run(3);
        ASSERT_TRUE(run.Start()) << run.sim.error();
        run.sim.Step();
        // A clean check first, so that whatever is found later comes from the planted order.
        ASSERT_TRUE(run.Check());

        auto order = std::make_shared<const Olvan::Map::Task::TaskVO>(
            id, 30.0f, std::vector<Olvan::Map::Task::TaskAction>{}, false, 0);
        // The order has to be waiting before it can be activated by its id. Adding the same record
        // again afterwards puts it in both lists at once.
        run.map.tasks()->AddTask(order);
        run.map.tasks()->ActivateTask(id);  // served, by no vehicle
        run.map.tasks()->AddTask(order);    // and waiting again
        // No step is played between planting and checking, so the game has no chance to act on the
        // order before it is seen.
        EXPECT_FALSE(run.Check()) << id;
        std::vector<std::string> checks;
        for (const auto& v : run.checker.violations())
            checks.push_back(v.check);
        EXPECT_EQ(checks, (std::vector<std::string>{"order_in_both_lists", "active_order_vehicles"})) << id;
        ASSERT_EQ(run.checker.violations().size(), 2u);
        EXPECT_NE(
            run.checker.violations().back().detail.find("order " + id + " is being served by 0 vehicles"),
            std::string::npos)
            << run.checker.violations().back().detail;
    }
}

// Tips wait on the map for as long as the player leaves them, so a crowd of them may come
// back to their pool at once; only items made beyond the most ever out are a leak.
TEST(SimulatorChecks, TipPoolIsBoundedByTheMostTipsEverOut) {
    CheckedMap run(4);
    ASSERT_TRUE(run.Start()) << run.sim.error();
    auto* pool = run.sim.container()->TryResolve<Olvan::Map::Tips::TipsControllerPool>();
    ASSERT_NE(pool, nullptr);

    std::vector<Olvan::Map::Tips::TipsController*> crowd;
    const Olvan::Map::Tips::VO::TipsViewVO reward({Olvan::Core::Score::GoodsType::STANDART_CURRENCY, 5}, 1.0f,
                                                  false);
    // Lays the tips out in rows of ten, 15 rows in all: tip 37 goes to x = 7, y = 3. The pointers
    // are kept so that each tip can be given back below.
    for (int i = 0; i < 150; ++i)
        crowd.push_back(
            pool->Spawn({static_cast<float>(i % 10), static_cast<float>(i / 10), 0.0f}, nullptr, reward));
    // Checked while all 150 are out, so that this crowd counts towards the most tips ever out
    // before it returns to the pool.
    run.sim.Step();
    EXPECT_TRUE(run.Check());
    for (auto* tip : crowd)
        pool->Despawn(tip);
    run.sim.Step();
    EXPECT_TRUE(run.Check());
    EXPECT_GE(pool->NumInactive(), 150);

    // At least 150 items already lie free, so this makes 250 or more, well beyond the crowd that
    // was ever out; no game action accounts for the extra hundred.
    pool->ExpandBy(100);  // made while 150 lay free
    run.sim.Step();
    EXPECT_FALSE(run.Check());
    ASSERT_EQ(run.checker.violations().size(), 1u);
    EXPECT_EQ(run.checker.violations().front().check, "pool_unbounded");
    EXPECT_NE(run.checker.violations().front().detail.find("TipsControllerPool"), std::string::npos)
        << run.checker.violations().front().detail;
}

// A clean frame is remembered and a matching later frame passes as clean: an order that dies
// and is replaced by a new record with a served order's id must not pass for the old one,
// even when the new record takes the old one's place in the list and in memory.
TEST(SimulatorChecks, ARecordTakingADeadOnesPlaceIsCheckedAfresh) {
    CheckedMap run(9);
    ASSERT_TRUE(run.Start()) << run.sim.error();
    run.ServeAnOrder();
    ASSERT_FALSE(run.map.tasks()->activeTasks().empty());
    // Builds a record with no actions. The result is handed straight to the storage and not kept
    // here, so deleting the order releases its memory.
    auto make = [](std::string id) {
        return std::make_shared<const Olvan::Map::Task::TaskVO>(
            std::move(id), 30.0f, std::vector<Olvan::Map::Task::TaskAction>{}, false, 0);
    };
    run.map.tasks()->AddTask(make("424242"));
    // The first check meets the new order, and the second sees an unchanged map, which is the case
    // where a remembered clean frame may be reused.
    ASSERT_TRUE(run.Check());
    ASSERT_TRUE(run.Check());
    run.map.tasks()->DeleteTask("424242");  // the only owner: the record is gone
    // The id is copied, so the new record shares its text with the served order but is a separate
    // object. No step is played from here to the check, so the frame number cannot give the change
    // away.
    const std::string served = run.map.tasks()->activeTasks().front()->id;
    run.map.tasks()->AddTask(make(served));
    EXPECT_FALSE(run.Check());
    ASSERT_EQ(run.checker.violations().size(), 1u);
    EXPECT_EQ(run.checker.violations().front().check, "order_in_both_lists");
}

// One log describes all the payloads, because it numbers order ids by first appearance and
// remembers them: "-4711" becomes 1, "-12" becomes 2, and "-4711" in another payload is 1 again.
// Two runs whose raw ids differ can therefore still write the same log. A null payload is written
// as "-".
TEST(SimulatorEventLog, PayloadsAreDescribedWithoutAllocationDependentIds) {
    using Olvan::Core::Events::CustomEventArgs;
    Sim::EventLog log;
    CustomEventArgs<std::string> first(std::string("-4711")), second(std::string("-12")),
        again(std::string("-4711"));
    EXPECT_EQ(log.Describe(nullptr), "-");
    EXPECT_EQ(log.Describe(&first), "order#1");
    EXPECT_EQ(log.Describe(&second), "order#2");
    EXPECT_EQ(log.Describe(&again), "order#1");
    CustomEventArgs<Olvan::Map::Districts::DistrictType> district(Olvan::Map::Districts::DistrictType::THIRD);
    EXPECT_EQ(log.Describe(&district), "THIRD");
    // Only the type and the price are set, and only these two appear in the expected text.
    Olvan::Map::UI::PlayerUpgradeVO vo;
    vo.type = Olvan::Map::UI::PlayerUpgradesType::SPEED;
    vo.price = {Olvan::Core::Score::GoodsType::STANDART_CURRENCY, 120};
    CustomEventArgs<Olvan::Map::UI::PlayerUpgradeVO> upgrade(vo);
    EXPECT_EQ(log.Describe(&upgrade), "SPEED price 120 STANDART_CURRENCY");
}

}  // namespace
