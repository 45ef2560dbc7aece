// Route search on generated cities of 10,000 and 100,000 crossings: the game's search against
// a plain A* on flat arrays (the yardstick it must keep up with), against the plain-list search
// it must match, and against Boost Graph's A* on the same graph, costs, heuristic and queries
// (when Boost is installed).
//
// Per-query figures are counters: median_us, p90_us, mean_us, settled (nodes expanded),
// allocs (heap allocations per query).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "bench/support/RoadPointPicker.h"
#include "engine/Core/BitCast.h"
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

using namespace Olvan::Map;
using Clock = std::chrono::steady_clock;

constexpr int kSmall = 100;  // 100 x 100 = 10,000 crossings
constexpr int kLarge = 317;  // 317 x 317 = 100,489 crossings

struct Query {
    PathPoint from;
    PathPoint to;
};

// One city per size for every benchmark, so all of them answer the same queries.
struct City {
    Engine::Runtime runtime;
    Engine::Scene scene{runtime, "Map"};
    WPManager* wp = nullptr;
    std::vector<Query> queries;

    explicit City(int side) {
        RoadGrid::Options o;
        o.width = o.height = side;
        o.seed = 1;
        o.oneWayRate = 0.1;
        o.gapRate = 0.05;
        wp = RoadNetworkContent::Build(RoadGrid::Make(o), scene);
        Bench::RoadPointPicker picker(*wp, 42);
        for (int i = 0; i < 1000; ++i) {
            auto [from, to] = picker.NextQuery();
            queries.push_back({from, to});
        }
    }
};

City& TheCity(int side) {
    static std::map<int, std::unique_ptr<City>> cities;
    auto& city = cities[side];
    if (!city)
        city = std::make_unique<City>(side);
    return *city;
}

struct Stats {
    // Room for every figure up front, so that keeping one is never counted as the query's.
    explicit Stats(const benchmark::State& state, size_t queries) {
        us.reserve(queries * static_cast<size_t>(state.max_iterations));
    }
    std::vector<double> us;
    size_t allocations = 0;
    double settled = 0;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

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

// The yardstick: A* on flat arrays as one would write it for this graph alone. Nodes are
// indices, each node's roads a run in one array (in edge-list order), positions one array read
// once up front, the open set a binary heap of (f, discovery order) keys with lazy deletion,
// and a query's two ends joined to their roads as the game joins them, the query's roads
// resolved to indices before the clock starts. Its answer is the route's node indices in a
// buffer it keeps. It knows nothing of scene objects, ids or moving waypoints.
class FlatAStar {
  public:
    struct Ends {
        Engine::Vector3 from, to;
        uint32_t startFrom, startTo, targetFrom, targetTo;
        bool startTwoWay, targetTwoWay;
    };

    explicit FlatAStar(const Graph& graph) {
        const auto& nodes = graph.GetNodes();
        std::unordered_map<const Node*, uint32_t> slot;
        for (const Node* n : nodes) {
            slot[n] = static_cast<uint32_t>(_pos.size());
            _pos.push_back(n->GetPosition());
        }
        _first.push_back(0);
        for (const Node* n : nodes) {
            for (const Edge* e : n->edgeList)
                _to.push_back(slot.at(e->endNode));
            _first.push_back(static_cast<uint32_t>(_to.size()));
        }
        for (const Edge* e : graph.GetEdges())
            _roads[e->Id] = {slot.at(e->startNode), slot.at(e->endNode)};
        _slots.resize(nodes.size() + 2);
    }

    Ends Resolve(const Query& q) const {
        const auto [sf, st] = _roads.at(q.from.edgeToPoint);
        const auto [tf, tt] = _roads.at(q.to.edgeToPoint);
        return {q.from.point, q.to.point, sf, st, tf, tt, HasRoad(st, sf), HasRoad(tt, tf)};
    }

    // The route's nodes after the start, the destination (index size()) last; false if none.
    bool Route(const Ends& q, std::vector<uint32_t>& route) {
        route.clear();
        const uint32_t goal = static_cast<uint32_t>(_pos.size());
        const uint32_t start = goal + 1;
        if (++_search >= (1u << 31)) {
            for (Slot& s : _slots)
                s.stamp = 0;
            _search = 1;
        }
        const uint32_t open = _search * 2, closed = open + 1;
        _heap.clear();
        _order.clear();
        Slot* slots = _slots.data();
        const Engine::Vector3* pos = _pos.data();
        slots[start] = {open, 0.0f, start, 0};
        _order.push_back(start);
        _heap.push_back(Key(Cost(q.from, q.to), 0));
        while (!_heap.empty()) {
            std::pop_heap(_heap.begin(), _heap.end(), std::greater<>{});
            const uint32_t u = _order[static_cast<uint32_t>(_heap.back())];
            _heap.pop_back();
            if (slots[u].stamp == closed)
                continue;
            if (u == goal) {
                for (uint32_t v = goal; v != start; v = slots[v].from)
                    route.push_back(v);
                std::reverse(route.begin(), route.end());
                return true;
            }
            slots[u].stamp = closed;
            const float g = slots[u].g;
            const Engine::Vector3 at = u == start ? q.from : pos[u];
            auto relax = [&](uint32_t v, const Engine::Vector3& p) {
                Slot& n = slots[v];
                const bool known = (n.stamp >> 1) == _search;
                if (known && n.stamp == closed)
                    return;
                const float t = g + Cost(at, p);
                if (!known) {
                    n.stamp = open;
                    n.order = static_cast<uint32_t>(_order.size());
                    _order.push_back(v);
                } else if (!(t < n.g)) {
                    return;
                }
                n.from = u;
                n.g = t;
                _heap.push_back(Key(t + Cost(p, q.to), n.order));
                std::push_heap(_heap.begin(), _heap.end(), std::greater<>{});
            };
            if (u == start) {
                relax(q.startTo, pos[q.startTo]);
                if (q.startTwoWay)
                    relax(q.startFrom, pos[q.startFrom]);
                continue;
            }
            for (uint32_t k = _first[u]; k < _first[u + 1]; ++k)
                relax(_to[k], pos[_to[k]]);
            if (u == q.targetFrom)
                relax(goal, q.to);
            if (q.targetTwoWay && u == q.targetTo)
                relax(goal, q.to);
        }
        return false;
    }

  private:
    struct Slot {
        uint32_t stamp = 0;
        float g = 0.0f;
        uint32_t from = 0;
        uint32_t order = 0;
    };
    static float Cost(const Engine::Vector3& a, const Engine::Vector3& b) {
        return AStarPathfinder::EvaluateDistance(a, b);
    }
    static uint64_t Key(float f, uint32_t order) {
        return (static_cast<uint64_t>(Engine::BitCast<uint32_t>(f)) << 32) | order;
    }
    bool HasRoad(uint32_t from, uint32_t to) const {
        for (uint32_t k = _first[from]; k < _first[from + 1]; ++k)
            if (_to[k] == to)
                return true;
        return false;
    }

    std::vector<Engine::Vector3> _pos;
    std::vector<uint32_t> _first, _to;
    std::unordered_map<std::string, std::pair<uint32_t, uint32_t>> _roads;
    std::vector<Slot> _slots;
    std::vector<uint64_t> _heap;
    std::vector<uint32_t> _order;
    uint32_t _search = 0;
};

// The yardstick must find the game's routes: the same nodes, in the same order, or none.
bool SameRoutes(City& city, FlatAStar& flat, const std::vector<FlatAStar::Ends>& ends, std::string& why) {
    const auto& nodes = city.wp->graph().GetNodes();
    std::vector<RouteStep> steps;
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < city.queries.size(); ++i) {
        const Query& q = city.queries[i];
        const bool game = city.wp->EvaluateRoute(q.from, q.to, steps);
        const bool same = city.wp->graph()
                              .FindEdge(q.from.edgeToPoint)
                              ->IsSameConnection(city.wp->graph().FindEdge(q.to.edgeToPoint));
        if (same)
            continue;  // no search: both go straight to the target
        const bool found = flat.Route(ends[i], slots);
        bool equal = game == found && steps.size() == slots.size();
        for (size_t k = 0; equal && k < steps.size(); ++k)
            equal = k + 1 == steps.size() ? steps[k].node == nullptr : steps[k].node == nodes[slots[k]];
        if (!equal) {
            why = "query " + std::to_string(i) + ": the yardstick found another route";
            return false;
        }
    }
    return true;
}

// The game's route search as vehicles ask it, into a buffer the caller keeps.
void BM_RouteSearch(benchmark::State& state) {
    City& city = TheCity(static_cast<int>(state.range(0)));
    std::vector<RouteStep> route;
    for (const Query& q : city.queries)
        benchmark::DoNotOptimize(city.wp->EvaluateRoute(q.from, q.to, route));  // warm
    Stats stats(state, 1000);
    for (auto _ : state) {
        for (const Query& q : city.queries) {
            const size_t before = gAllocations;
            stats.us.push_back(
                TimeUs([&] { benchmark::DoNotOptimize(city.wp->EvaluateRoute(q.from, q.to, route)); }));
            stats.allocations += gAllocations - before;
        }
    }
    Report(state, stats);
}
BENCHMARK(BM_RouteSearch)->Arg(kSmall)->Arg(kLarge)->Iterations(3)->Unit(benchmark::kMillisecond);

// The yardstick's ends of every query; false, with the bench skipped, when its routes are not the
// game's, since a yardstick that finds other routes measures nothing.
bool YardstickEnds(benchmark::State& state, City& city, FlatAStar& flat, std::vector<FlatAStar::Ends>& ends) {
    for (const Query& q : city.queries)
        ends.push_back(flat.Resolve(q));
    std::string why;
    if (!SameRoutes(city, flat, ends, why)) {
        state.SkipWithError(why.c_str());
        return false;
    }
    return true;
}

// The yardstick alone.
void BM_FlatAStar(benchmark::State& state) {
    City& city = TheCity(static_cast<int>(state.range(0)));
    FlatAStar flat(city.wp->graph());
    std::vector<FlatAStar::Ends> ends;
    if (!YardstickEnds(state, city, flat, ends))
        return;
    std::vector<uint32_t> route;
    for (const FlatAStar::Ends& q : ends)
        benchmark::DoNotOptimize(flat.Route(q, route));  // warm
    Stats stats(state, 1000);
    for (auto _ : state) {
        for (const FlatAStar::Ends& q : ends) {
            const size_t before = gAllocations;
            stats.us.push_back(TimeUs([&] { benchmark::DoNotOptimize(flat.Route(q, route)); }));
            stats.allocations += gAllocations - before;
        }
    }
    Report(state, stats);
}
BENCHMARK(BM_FlatAStar)->Arg(kSmall)->Arg(kLarge)->Iterations(3)->Unit(benchmark::kMillisecond);

// Both in turn on every query, so the two see the same machine at the same moment: the game's
// search over the yardstick's, as the ratio of medians (ratio) and of sums (ratio_mean).
void BM_RouteSearchOverFlatAStar(benchmark::State& state) {
    City& city = TheCity(static_cast<int>(state.range(0)));
    FlatAStar flat(city.wp->graph());
    std::vector<FlatAStar::Ends> ends;
    if (!YardstickEnds(state, city, flat, ends))
        return;
    std::vector<RouteStep> route;
    std::vector<uint32_t> slots;
    for (size_t i = 0; i < city.queries.size(); ++i) {  // warm
        benchmark::DoNotOptimize(city.wp->EvaluateRoute(city.queries[i].from, city.queries[i].to, route));
        benchmark::DoNotOptimize(flat.Route(ends[i], slots));
    }
    std::vector<double> game, yardstick;
    game.reserve(city.queries.size() * static_cast<size_t>(state.max_iterations));
    yardstick.reserve(game.capacity());
    size_t allocations = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < city.queries.size(); ++i) {
            const Query& q = city.queries[i];
            auto ours = [&] {
                const size_t before = gAllocations;
                game.push_back(
                    TimeUs([&] { benchmark::DoNotOptimize(city.wp->EvaluateRoute(q.from, q.to, route)); }));
                allocations += gAllocations - before;
            };
            auto theirs = [&] {
                yardstick.push_back(TimeUs([&] { benchmark::DoNotOptimize(flat.Route(ends[i], slots)); }));
            };
            if (i % 2) {  // neither always goes first
                ours();
                theirs();
            } else {
                theirs();
                ours();
            }
        }
    }
    double sumGame = 0, sumYardstick = 0;
    for (size_t i = 0; i < game.size(); ++i) {
        sumGame += game[i];
        sumYardstick += yardstick[i];
    }
    state.counters["game_median_us"] = Median(game);
    state.counters["flat_median_us"] = Median(yardstick);
    state.counters["ratio"] = Median(game) / Median(yardstick);
    state.counters["ratio_mean"] = sumGame / sumYardstick;
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(game.size());
}
BENCHMARK(BM_RouteSearchOverFlatAStar)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// As in the running game, where vehicles move every frame: something in the scene moves
// before each query. The search must not care.
void BM_RouteSearchSceneMoving(benchmark::State& state) {
    City& city = TheCity(static_cast<int>(state.range(0)));
    Engine::Transform* mover = city.scene.CreateGameObject("vehicle")->transform();
    std::vector<RouteStep> route;
    for (const Query& q : city.queries)
        benchmark::DoNotOptimize(city.wp->EvaluateRoute(q.from, q.to, route));  // warm
    Stats stats(state, 1000);
    float x = 0.0f;
    for (auto _ : state) {
        for (const Query& q : city.queries) {
            mover->SetPosition({x += 1.0f, 0.0f, 0.0f});
            const size_t before = gAllocations;
            stats.us.push_back(
                TimeUs([&] { benchmark::DoNotOptimize(city.wp->EvaluateRoute(q.from, q.to, route)); }));
            stats.allocations += gAllocations - before;
        }
    }
    Engine::Object::DestroyImmediate(mover->gameObject());
    Report(state, stats);
}
BENCHMARK(BM_RouteSearchSceneMoving)->Arg(kSmall)->Arg(kLarge)->Iterations(3)->Unit(benchmark::kMillisecond);

// Static and moving side by side: every query once with nothing moved since the last one and
// once right after a move, in turn, so that both see the same machine.
void BM_RouteSearchMovingOverStatic(benchmark::State& state) {
    City& city = TheCity(static_cast<int>(state.range(0)));
    Engine::Transform* mover = city.scene.CreateGameObject("vehicle")->transform();
    std::vector<RouteStep> route;
    for (const Query& q : city.queries)
        benchmark::DoNotOptimize(city.wp->EvaluateRoute(q.from, q.to, route));  // warm
    std::vector<double> still, moving;
    still.reserve(city.queries.size() * static_cast<size_t>(state.max_iterations));
    moving.reserve(still.capacity());
    float x = 0.0f;
    const size_t n = city.queries.size();
    for (auto _ : state) {
        for (size_t i = 0; i < n; ++i) {
            const Query& a = city.queries[i];
            still.push_back(
                TimeUs([&] { benchmark::DoNotOptimize(city.wp->EvaluateRoute(a.from, a.to, route)); }));
            mover->SetPosition({x += 1.0f, 0.0f, 0.0f});
            const Query& b = city.queries[(i + n / 2) % n];
            moving.push_back(
                TimeUs([&] { benchmark::DoNotOptimize(city.wp->EvaluateRoute(b.from, b.to, route)); }));
        }
    }
    Engine::Object::DestroyImmediate(mover->gameObject());
    state.counters["static_median_us"] = Median(still);
    state.counters["moving_median_us"] = Median(moving);
    state.counters["ratio"] = Median(moving) / Median(still);
}
BENCHMARK(BM_RouteSearchMovingOverStatic)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The list of points with their ids, for the callers that keep a route rather than drive it.
void BM_WPManagerEvaluatePath(benchmark::State& state) {
    City& city = TheCity(static_cast<int>(state.range(0)));
    for (const Query& q : city.queries)
        benchmark::DoNotOptimize(city.wp->EvaluatePath(q.from, q.to));  // warm
    Stats stats(state, 1000);
    for (auto _ : state) {
        for (const Query& q : city.queries) {
            const size_t before = gAllocations;
            stats.us.push_back(
                TimeUs([&] { benchmark::DoNotOptimize(city.wp->EvaluatePath(q.from, q.to)); }));
            stats.allocations += gAllocations - before;
        }
    }
    Report(state, stats);
}
BENCHMARK(BM_WPManagerEvaluatePath)->Arg(kSmall)->Arg(kLarge)->Iterations(3)->Unit(benchmark::kMillisecond);

// The rules read literally: plain lists, a scan of every edge to find the roads, a walk over
// every node to restore. Fewer queries, as each takes milliseconds.
void BM_PlainListOracle(benchmark::State& state) {
    City& city = TheCity(kSmall);
    RoadOracle::Manager oracle(city.wp->graph());
    Stats stats(state, 1000);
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
void BM_RouteSearchFirst200(benchmark::State& state) {
    City& city = TheCity(kSmall);
    std::vector<RouteStep> route;
    Stats stats(state, 1000);
    for (auto _ : state) {
        for (size_t i = 0; i < 200; ++i) {
            const Query& q = city.queries[i];
            stats.us.push_back(
                TimeUs([&] { benchmark::DoNotOptimize(city.wp->EvaluateRoute(q.from, q.to, route)); }));
        }
    }
    Report(state, stats);
}
BENCHMARK(BM_RouteSearchFirst200)->Iterations(3)->Unit(benchmark::kMillisecond);

// The search alone between real crossings (no splice), to see the cost per settled node.
void BM_AStarBetweenCrossings(benchmark::State& state) {
    City& city = TheCity(kSmall);
    AStarPathfinder pathfinder;
    Graph& graph = city.wp->graph();
    Stats stats(state, 1000);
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
    City& city = TheCity(kSmall);
    BoostCity boostCity(city.wp->graph());
    for (const Query& q : city.queries)
        benchmark::DoNotOptimize(boostCity.Route(q.from, q.to));  // warm
    Stats stats(state, 1000);
    for (auto _ : state) {
        for (const Query& q : city.queries) {
            const size_t before = gAllocations;
            stats.us.push_back(TimeUs([&] { benchmark::DoNotOptimize(boostCity.Route(q.from, q.to)); }));
            stats.allocations += gAllocations - before;
        }
    }
    Report(state, stats);
}
BENCHMARK(BM_BoostAStar)->Iterations(3)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
