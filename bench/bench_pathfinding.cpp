// Route search on a generated city of 10,000 crossings: the game's search against the
// plain-list search it must match, and against Boost Graph's A* on the same graph, costs,
// heuristic and queries (when Boost is installed).
//
// Per-query figures are counters: median_us, p90_us, mean_us, settled (nodes expanded),
// allocs (heap allocations per query, all of them the answered route's own storage).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "engine/Core/Transform.h"
#include "game/Map/Graphs/Pathfinders/AStarPathfinder.h"
#include "game/Map/Graphs/RoadNetworkContent.h"
#include "game/Map/Graphs/WPManager.h"
#include "tests/support/RoadGridNetwork.h"
#include "tests/support/RoadOracle.h"

#if __has_include(<boost/graph/astar_search.hpp>)
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#define PARCEL_HAVE_BOOST_GRAPH 1
#endif

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// Counting replacements of the global allocation functions; malloc and free underneath.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace Olvan::Map;
using Clock = std::chrono::steady_clock;

struct Query {
    PathPoint from;
    PathPoint to;
};

// One city for every benchmark, so all of them answer the same queries.
struct City {
    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "Map"};
    WPManager* wp = nullptr;
    std::vector<Query> queries;

    City() {
        RoadGrid::Options o;
        o.width = o.height = 100;
        o.seed = 1;
        o.oneWayRate = 0.1;
        o.gapRate = 0.05;
        wp = RoadNetworkContent::Build(RoadGrid::Make(o), scene);
        const auto& edges = wp->graph().GetEdges();
        std::mt19937 rng(42);
        std::uniform_int_distribution<size_t> pick(0, edges.size() - 1);
        std::uniform_real_distribution<float> along(0.0f, 1.0f);
        auto on = [&](const Edge* e) {
            const Engine::Vector3 p = Engine::Vector3::LerpUnclamped(e->startNode->GetPosition(),
                                                                     e->endNode->GetPosition(), along(rng));
            return PathPoint(p, e->endNode->Id(), e->Id);
        };
        for (int i = 0; i < 1000; ++i) {
            const Edge* a = edges[pick(rng)];
            const Edge* b = edges[pick(rng)];
            queries.push_back({on(a), on(b)});
        }
    }
};

City& TheCity() {
    static City city;
    return city;
}

struct Stats {
    std::vector<double> us;
    long allocations = 0;
    double settled = 0;
};

void Report(benchmark::State& state, Stats& s) {
    std::sort(s.us.begin(), s.us.end());
    double sum = 0;
    for (double v : s.us)
        sum += v;
    state.counters["queries"] = static_cast<double>(s.us.size());
    state.counters["median_us"] = s.us[s.us.size() / 2];
    state.counters["p90_us"] = s.us[s.us.size() * 9 / 10];
    state.counters["mean_us"] = sum / static_cast<double>(s.us.size());
    state.counters["allocs"] = static_cast<double>(s.allocations) / static_cast<double>(s.us.size());
    if (s.settled > 0)
        state.counters["settled"] = s.settled / static_cast<double>(s.us.size());
}

template <class F>
double TimeUs(F&& f) {
    const auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

void BM_WPManagerEvaluatePath(benchmark::State& state) {
    City& city = TheCity();
    for (const Query& q : city.queries)
        benchmark::DoNotOptimize(city.wp->EvaluatePath(q.from, q.to));  // warm
    Stats stats;
    for (auto _ : state) {
        for (const Query& q : city.queries) {
            const long before = gAllocations.load();
            stats.us.push_back(
                TimeUs([&] { benchmark::DoNotOptimize(city.wp->EvaluatePath(q.from, q.to)); }));
            stats.allocations += gAllocations.load() - before;
        }
    }
    Report(state, stats);
}
BENCHMARK(BM_WPManagerEvaluatePath)->Iterations(3)->Unit(benchmark::kMillisecond);

// As in the running game, where vehicles move every frame: something in the scene moves
// before each query, so the search reads the positions of the nodes it reaches afresh.
void BM_WPManagerEvaluatePathSceneMoving(benchmark::State& state) {
    City& city = TheCity();
    Engine::Transform* mover = city.scene.CreateGameObject("vehicle")->transform();
    Stats stats;
    float x = 0.0f;
    for (auto _ : state) {
        for (const Query& q : city.queries) {
            mover->SetPosition({x += 1.0f, 0.0f, 0.0f});
            stats.us.push_back(
                TimeUs([&] { benchmark::DoNotOptimize(city.wp->EvaluatePath(q.from, q.to)); }));
        }
    }
    Report(state, stats);
}
BENCHMARK(BM_WPManagerEvaluatePathSceneMoving)->Iterations(3)->Unit(benchmark::kMillisecond);

// The rules read literally: plain lists, a scan of every edge to find the roads, a walk over
// every node to restore. Fewer queries, as each takes milliseconds.
void BM_PlainListOracle(benchmark::State& state) {
    City& city = TheCity();
    RoadOracle::Manager oracle(city.wp->graph());
    Stats stats;
    for (auto _ : state) {
        for (size_t i = 0; i < 200; ++i) {
            const Query& q = city.queries[i];
            stats.us.push_back(TimeUs([&] { benchmark::DoNotOptimize(oracle.EvaluatePath(q.from, q.to)); }));
        }
    }
    Report(state, stats);
}
BENCHMARK(BM_PlainListOracle)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same 200 queries through the game's search, for the ratio.
void BM_WPManagerEvaluatePathFirst200(benchmark::State& state) {
    City& city = TheCity();
    Stats stats;
    for (auto _ : state) {
        for (size_t i = 0; i < 200; ++i) {
            const Query& q = city.queries[i];
            stats.us.push_back(
                TimeUs([&] { benchmark::DoNotOptimize(city.wp->EvaluatePath(q.from, q.to)); }));
        }
    }
    Report(state, stats);
}
BENCHMARK(BM_WPManagerEvaluatePathFirst200)->Iterations(3)->Unit(benchmark::kMillisecond);

// The search alone between real crossings (no splice), to see the cost per settled node.
void BM_AStarBetweenCrossings(benchmark::State& state) {
    City& city = TheCity();
    AStarPathfinder pathfinder;
    Graph& graph = city.wp->graph();
    Stats stats;
    for (auto _ : state) {
        for (const Query& q : city.queries) {
            Node* a = graph.FindEdge(q.from.edgeToPoint)->endNode;
            Node* b = graph.FindEdge(q.to.edgeToPoint)->startNode;
            stats.us.push_back(TimeUs([&] { benchmark::DoNotOptimize(pathfinder.EvaluatePath(a, b)); }));
            stats.settled += static_cast<double>(pathfinder.lastSettledCount());
            graph.RemoveAndClearTempNodes();
        }
    }
    Report(state, stats);
}
BENCHMARK(BM_AStarBetweenCrossings)->Iterations(3)->Unit(benchmark::kMillisecond);

#ifdef PARCEL_HAVE_BOOST_GRAPH
// Boost's A* on the same network: the crossings, plus two vertices for the query's ends that
// are joined to their roads exactly as the game splices them, with squared-length weights and
// the squared straight-line heuristic. Positions are read once up front, as Boost wants them.
struct BoostCity {
    using G = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, float>>;
    using V = boost::graph_traits<G>::vertex_descriptor;
    G g;
    std::vector<Engine::Vector3> pos;
    std::unordered_map<std::string, std::pair<V, V>> edgeEnds;  // edge id -> (start, end)
    std::unordered_map<std::string, bool> twoWay;
    V start = 0, goal = 0;
    std::vector<V> pred;
    std::vector<float> dist, rank;
    std::vector<boost::default_color_type> color;

    explicit BoostCity(const Graph& graph) : g(graph.GetNodes().size() + 2) {
        const auto& nodes = graph.GetNodes();
        std::unordered_map<const Node*, V> index;
        for (const Node* n : nodes) {
            index[n] = pos.size();
            pos.push_back(n->GetPosition());
        }
        start = pos.size();
        goal = pos.size() + 1;
        pos.resize(pos.size() + 2);
        for (const Edge* e : graph.GetEdges()) {
            const V a = index.at(e->startNode), b = index.at(e->endNode);
            boost::add_edge(a, b, Cost(a, b), g);
            edgeEnds[e->Id] = {a, b};
            twoWay[e->Id] = e->endNode->GetEdgeToNode(e->startNode) != nullptr;
        }
        pred.resize(pos.size());
        dist.resize(pos.size());
        rank.resize(pos.size());
        color.resize(pos.size());
    }
    float Cost(V a, V b) const { return AStarPathfinder::EvaluateDistance(pos[a], pos[b]); }

    struct Found {};
    struct Heuristic : boost::astar_heuristic<G, float> {
        const BoostCity* city;
        explicit Heuristic(const BoostCity* c) : city(c) {}
        float operator()(V v) const { return city->Cost(v, city->goal); }
    };
    struct Visitor : boost::default_astar_visitor {
        V goal;
        explicit Visitor(V g) : goal(g) {}
        void examine_vertex(V u, const G&) const {
            if (u == goal)
                throw Found{};
        }
    };

    size_t Route(const PathPoint& from, const PathPoint& to) {
        boost::clear_out_edges(start, g);
        const auto [s0, s1] = edgeEnds.at(from.edgeToPoint);
        const auto [t0, t1] = edgeEnds.at(to.edgeToPoint);
        pos[start] = from.point;
        pos[goal] = to.point;
        boost::add_edge(start, s1, Cost(start, s1), g);
        if (twoWay.at(from.edgeToPoint))
            boost::add_edge(start, s0, Cost(start, s0), g);
        boost::add_edge(t0, goal, Cost(t0, goal), g);
        const bool targetTwoWay = twoWay.at(to.edgeToPoint);
        if (targetTwoWay)
            boost::add_edge(t1, goal, Cost(t1, goal), g);
        size_t points = 0;
        try {
            boost::astar_search(g, start, Heuristic(this),
                                boost::visitor(Visitor(goal))
                                    .predecessor_map(boost::make_iterator_property_map(
                                        pred.begin(), boost::get(boost::vertex_index, g)))
                                    .distance_map(boost::make_iterator_property_map(
                                        dist.begin(), boost::get(boost::vertex_index, g)))
                                    .rank_map(boost::make_iterator_property_map(
                                        rank.begin(), boost::get(boost::vertex_index, g)))
                                    .color_map(boost::make_iterator_property_map(
                                        color.begin(), boost::get(boost::vertex_index, g))));
        } catch (const Found&) {
            for (V v = goal; v != start; v = pred[v])
                ++points;
        }
        boost::remove_edge(t0, goal, g);
        if (targetTwoWay)
            boost::remove_edge(t1, goal, g);
        return points;
    }
};

void BM_BoostAStar(benchmark::State& state) {
    City& city = TheCity();
    BoostCity boostCity(city.wp->graph());
    for (const Query& q : city.queries)
        benchmark::DoNotOptimize(boostCity.Route(q.from, q.to));  // warm
    Stats stats;
    for (auto _ : state) {
        for (const Query& q : city.queries) {
            const long before = gAllocations.load();
            stats.us.push_back(TimeUs([&] { benchmark::DoNotOptimize(boostCity.Route(q.from, q.to)); }));
            stats.allocations += gAllocations.load() - before;
        }
    }
    Report(state, stats);
}
BENCHMARK(BM_BoostAStar)->Iterations(3)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
