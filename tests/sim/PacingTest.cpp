#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/Curves.h"
#include "app/sim/MapProbe.h"
#include "app/sim/PacingSummary.h"
#include "app/sim/Sweep.h"
#include "app/sim/SweepProgram.h"
#include "engine/Resources/Resources.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scratch folder holding the small content: the shipped one with the files of
// tests/sim/pacing_content laid over it (one two-way road from the base, one kind of order
// paying exactly 10 wherever it is delivered, no tips, districts at 100, 1000 and 5000).
class PacingFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string folder = (fs::temp_directory_path() / "parcel-pacing-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        root = folder;
        content = root / "content";
        fs::copy(Engine::Resources::contentRoot(), content, fs::copy_options::recursive);
        fs::copy(PARCEL_PACING_FIXTURE, content,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The simulator itself, as a child process.
    Sim::Sweep::Child Sim(std::vector<std::string> args) const {
        std::vector<Sim::Sweep::Child> run(1);
        run[0].args = std::move(args);
        return Sim::Sweep::Run(PARCEL_SIM_PROGRAM, std::move(run), 1)[0];
    }

    fs::path root, content;
};

// Worked out by hand from the fixture: the balance starts at 20 and every delivery adds exactly
// 10, nothing is bought (no player), so after the n-th delivery it is 20 + 10 n. INCOME level 2
// costs round(50 x 1.4) = 70 (the 5th delivery), VEHICLE level 2 round(50 x 1.5) = 75 (the 6th),
// and district SECOND 100: reached exactly by the 8th, and a balance equal to the price counts.
TEST_F(PacingFixture, MilestonesAndCurvesMatchTheValuesWorkedOutByHand) {
    const fs::path events = root / "events.txt", curves = root / "curves.csv";
    const Sim::Sweep::Child run =
        Sim({"--seed", "1", "--minutes", "2", "--no-autoplay", "--json", "--content", content.string(),
             "--events", events.string(), "--curves", curves.string()});
    ASSERT_TRUE(run.Exited(0)) << run.HowItEnded() << run.err;
    const auto report = nlohmann::json::parse(run.out);

    // The delivery times, from the log: frame times the 1/60 s step.
    std::vector<double> deliveries;
    std::istringstream log(ReadFile(events));
    for (std::string line; std::getline(log, line);)
        if (line.find(" TaskCompleted ") != std::string::npos) {
            EXPECT_NE(line.find(" paid 10 STANDART_CURRENCY"), std::string::npos) << line;
            deliveries.push_back(std::round(std::stod(line) / 60.0 * 1e6) / 1e6);
        }
    ASSERT_GE(deliveries.size(), 8u);

    const auto& m = report["milestones"];
    EXPECT_DOUBLE_EQ(m["first_delivery"].get<double>(), deliveries[0]);
    EXPECT_DOUBLE_EQ(m["affordable"]["INCOME level 2"].get<double>(), deliveries[4]);
    EXPECT_DOUBLE_EQ(m["affordable"]["VEHICLE level 2"].get<double>(), deliveries[5]);
    EXPECT_DOUBLE_EQ(m["affordable"]["district SECOND"].get<double>(), deliveries[7]);
    EXPECT_FALSE(m["affordable"].contains("district THIRD"));
    EXPECT_TRUE(m["first_expiry"].is_null());
    EXPECT_TRUE(m["purchases"].empty());

    // The curves, row by row: the balance is the start plus 10 for every delivery so far.
    std::istringstream csv(ReadFile(curves));
    std::string header;
    std::getline(csv, header);
    EXPECT_EQ(header.rfind(
                  "seconds,balance_STANDART_CURRENCY,balance_PREMIUM_CURRENCY,income_STANDART_CURRENCY,", 0),
              0u);
    std::vector<std::vector<double>> rows;
    for (std::string line; std::getline(csv, line);) {
        std::vector<double> row;
        std::stringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            row.push_back(std::stod(cell));
        rows.push_back(row);
    }
    ASSERT_EQ(rows.size(), 3u);  // 0, 60 and 120 s
    double delivered = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        EXPECT_EQ(row[0], 60.0 * static_cast<double>(i));
        delivered += row[5];
        EXPECT_EQ(row[1], 20.0 + 10.0 * delivered) << "row " << i;
        EXPECT_EQ(row[3], 10.0 * row[5]) << "row " << i;  // the income of the period
        EXPECT_EQ(row[13], 70.0);                         // the next INCOME price
    }
    const auto after = [&](double t) {
        return static_cast<double>(
            std::count_if(deliveries.begin(), deliveries.end(), [t](double d) { return d <= t; }));
    };
    EXPECT_EQ(rows[1][5], after(60.0));
    EXPECT_EQ(report["balance"]["STANDART_CURRENCY"], 20 + 10 * static_cast<int>(deliveries.size()));
}

// A row is taken after the player has tapped in its frame, so every delivery, expiry and tip
// is in exactly one row and the last row is where the report ends. Seed 1 taps a tip in the
// very frame its ten minutes end.
TEST_F(PacingFixture, EveryEventIsInOneRowAndTheLastRowIsTheReportsEnd) {
    const fs::path curves = root / "curves.csv";
    const Sim::Sweep::Child run =
        Sim({"--seed", "1", "--minutes", "10", "--json", "--curves", curves.string()});
    ASSERT_TRUE(run.Exited(0)) << run.HowItEnded() << run.err;
    const auto report = nlohmann::json::parse(run.out);

    std::istringstream csv(ReadFile(curves));
    std::string line;
    std::getline(csv, line);
    std::vector<std::string> columns;
    std::stringstream names(line);
    for (std::string name; std::getline(names, name, ',');)
        columns.push_back(name);
    std::map<std::string, double> sums, last;
    for (; std::getline(csv, line);) {
        std::stringstream cells(line);
        std::string cell;
        for (size_t i = 0; i < columns.size() && std::getline(cells, cell, ','); ++i) {
            last[columns[i]] = cell.empty() ? std::nan("") : std::stod(cell);
            sums[columns[i]] += last[columns[i]];
        }
    }
    ASSERT_EQ(last["seconds"], 600.0);
    EXPECT_EQ(sums["deliveries"], report["delivered"].get<double>());
    EXPECT_EQ(sums["expiries"], report["expired"].get<double>());
    EXPECT_EQ(sums["tips_tapped"], report["tips_tapped"].get<double>());
    for (const auto& [currency, balance] : report["balance"].items())
        EXPECT_EQ(last["balance_" + currency], balance.get<double>()) << currency;
    for (const auto& [kind, level] : report["levels"].items())
        EXPECT_EQ(last["level_" + kind], level.get<double>()) << kind;
    EXPECT_EQ(last["vehicles"], report["vehicles"].get<double>());
    EXPECT_EQ(last["districts_open"], report["districts_open"].get<double>());
}

// A sweep gives the same bytes every time (whatever the order the children finish in), the
// report draws it, and a second content is played beside the first.
TEST_F(PacingFixture, SweepAndReportAreTheSameBytesEveryTime) {
    std::vector<std::string> data, csv, page;
    const fs::path d = root / "data.json", c = root / "curves.csv", r = root / "report.html";
    for (int i = 0; i < 2; ++i) {
        const Sim::Sweep::Child run =
            Sim({"--seeds", "1..3", "--minutes", "1", "--content", content.string(), "--jobs", "3", "--data",
                 d.string(), "--curves", c.string(), "--report", r.string(), "--compare", content.string()});
        ASSERT_TRUE(run.Exited(0)) << run.HowItEnded() << run.err;
        data.push_back(ReadFile(d));
        csv.push_back(ReadFile(c));
        page.push_back(ReadFile(r));
    }
    EXPECT_EQ(data[0], data[1]);
    EXPECT_EQ(csv[0], csv[1]);
    EXPECT_EQ(page[0], page[1]);

    const auto doc = nlohmann::json::parse(data[0]);
    ASSERT_EQ(doc["runs"].size(), 2u);
    EXPECT_EQ(doc["runs"][0]["seeds"], nlohmann::json({1, 2, 3}));
    EXPECT_EQ(doc["runs"][0]["values"]["districts"]["config"][1]["price"]["value"], 100);
    bool firstDelivery = false;
    for (const auto& m : doc["runs"][0]["milestones"])
        if (m["name"] == "first delivery") {
            firstDelivery = true;
            EXPECT_EQ(m["reached"], 3);
            EXPECT_LE(m["p10"].get<double>(), m["median"].get<double>());
            EXPECT_LE(m["median"].get<double>(), m["p90"].get<double>());
        }
    EXPECT_TRUE(firstDelivery);
    // The same content twice: the same summary.
    EXPECT_EQ(doc["runs"][0]["milestones"], doc["runs"][1]["milestones"]);
    EXPECT_EQ(csv[0]
                  .substr(0, csv[0].find('\n'))
                  .rfind("seconds,balance_STANDART_CURRENCY_p10,"
                         "balance_STANDART_CURRENCY_median,",
                         0),
              0u);
    EXPECT_NE(page[0].find("<svg"), std::string::npos);
    EXPECT_NE(page[0].find("parcel-city-sim --seeds 1..3"), std::string::npos);
    EXPECT_EQ(page[0].find("<script"), std::string::npos) << "the page must open offline, without scripts";
}

// A child that cannot play its seed ends the sweep with a clear error, and no file is
// written (nor left half-written).
TEST_F(PacingFixture, AFailingChildIsAClearErrorAndNothingIsWritten) {
    const fs::path broken = root / "broken";
    fs::copy(content, broken, fs::copy_options::recursive);
    std::ofstream(broken / "Map/RoadNetwork.json") << "{";
    const fs::path d = root / "data.json", r = root / "report.html";
    const Sim::Sweep::Child run =
        Sim({"--seeds", "1..2", "--minutes", "0.5", "--content", content.string(), "--compare",
             broken.string(), "--data", d.string(), "--report", r.string()});
    EXPECT_TRUE(run.Exited(2)) << run.HowItEnded() << run.err;
    EXPECT_NE(run.err.find("seed 1 of " + broken.string() + " exited with status 2"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("RoadNetwork.json"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("2 of 4 runs failed; nothing was written"), std::string::npos) << run.err;
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_TRUE(entry.is_directory()) << entry.path() << " was left behind";
}

// A report its tool cannot put in place (a file of /proc looks writable to root, but its folder
// takes no temp file) fails the run before the curves and data are written.
TEST_F(PacingFixture, AReportThatCannotBePutInPlaceLeavesNoOtherFile) {
    const Sim::Sweep::Child run = Sim(
        {"--seeds", "1..2", "--minutes", "0.5", "--content", content.string(), "--report", "/proc/version",
         "--curves", (root / "curves.csv").string(), "--data", (root / "data.json").string()});
    EXPECT_TRUE(run.Exited(2)) << run.HowItEnded() << run.err;
    EXPECT_NE(run.err.find("/proc/version"), std::string::npos) << run.err;
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_TRUE(entry.is_directory()) << entry.path() << " was written";
}

TEST(PacingSweep, ChildrenEndTheirOwnWayAndTheirOutputComesBack) {
    std::vector<Sim::Sweep::Child> children(4);
    children[0].args = {"-c", "printf 'out %s' \"$0\"; printf err >&2; exit 3", "arg with spaces"};
    children[1].args = {"-c", "kill -TERM $$"};
    children[2].args = {"-c", "head -c 300000 /dev/zero | tr '\\0' x"};  // more than a pipe holds
    children[3].args = {"-c", "exit 0"};
    children = Sim::Sweep::Run("/bin/sh", std::move(children), 2);
    EXPECT_TRUE(children[0].Exited(3));
    EXPECT_EQ(children[0].out, "out arg with spaces");
    EXPECT_EQ(children[0].err, "err");
    EXPECT_EQ(children[1].signal, SIGTERM);
    EXPECT_NE(children[1].HowItEnded().find("killed by signal 15"), std::string::npos);
    EXPECT_EQ(children[2].out.size(), 300000u);
    EXPECT_TRUE(children[3].Exited(0));

    std::vector<Sim::Sweep::Child> missing(1);
    missing = Sim::Sweep::Run("/nonexistent/program", std::move(missing), 1);
    EXPECT_FALSE(missing[0].started);
    EXPECT_NE(missing[0].HowItEnded().find("could not start"), std::string::npos);
}

TEST(PacingSweep, ChildrenGetTheRunsOptionsButNotTheSweepsOwn) {
    const std::vector<std::string> args = {"--seeds", "1..9",      "--minutes", "5",        "--jobs",
                                           "4",       "--step",    "0.05",      "--report", "r.html",
                                           "--json",  "--sample",  "30",        "--tapper", "--content",
                                           "mine",    "--compare", "theirs",    "--curves", "c.csv"};
    EXPECT_EQ(Sim::SweepProgram::ChildArgs(args, 7, "theirs"),
              (std::vector<std::string>{"--seed", "7", "--minutes", "5", "--step", "0.05", "--sample", "30",
                                        "--tapper", "--content", "theirs", "--record"}));
    EXPECT_EQ(
        Sim::SweepProgram::CommandLine({"--seeds", "1..3", "--content", "my content", "--data", "it's.json"}),
        "parcel-city-sim --seeds 1..3 --content 'my content' --data 'it'\\''s.json'");
}

// Rows fall on whole multiples of the period whatever the frame step, so seeds line up; the
// first row is the state after the first frame, at 0.
TEST(PacingCurves, RowsFallOnMultiplesOfThePeriod) {
    const Sim::MapProbe nothing;  // nothing attached: every value reads 0
    const struct {
        double period, step, until;
        std::vector<double> times;
    } cases[] = {
        {60.0, 1.0 / 60.0, 150.0, {0, 60, 120}},
        {1.0, 10.0, 30.0, {0, 10, 20, 30}},  // a step longer than the period
        {45.0, 0.5, 90.0, {0, 45, 90}},
    };
    for (const auto& c : cases) {
        Sim::Curves curves(c.period);
        const auto frames = static_cast<int64_t>(std::llround(c.until / c.step));
        for (int64_t f = 1; f <= frames; ++f)
            curves.AfterFrame(std::round(static_cast<double>(f) * c.step * 1e6) / 1e6, nothing);
        std::vector<double> times;
        for (const auto& row : curves.rows())
            times.push_back(row[0]);
        EXPECT_EQ(times, c.times) << "period " << c.period << ", step " << c.step;
        EXPECT_EQ(curves.rows().front().size(), Sim::Curves::Columns().size());
    }
}

TEST(PacingSummary, PercentilesTreatNeverAsLaterThanAnyTime) {
    const double never = std::numeric_limits<double>::infinity();
    const struct {
        std::vector<double> values;
        double fraction, expected;
    } cases[] = {
        {{5}, 0.1, 5},
        {{1, 2, 3, 4}, 0.5, 2.5},
        {{4, 1, 3, 2}, 0.5, 2.5},  // order does not matter
        {{0, 10}, 0.1, 1},
        {{0, 10}, 0.9, 9},
        {{1, 2, never}, 0.5, 2},
        {{1, 2, never}, 0.9, never},
        {{1, never, never}, 0.5, never},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Sim::PacingSummary::Percentile(c.values, c.fraction), c.expected)
            << c.values.size() << " values at " << c.fraction;
}

}  // namespace
