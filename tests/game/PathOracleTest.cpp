#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <unordered_set>
#include <vector>

#include "engine/Core/Runtime.h"
#include "engine/Core/Scene.h"
#include "game/Map/Graphs/RoadNetworkContent.h"
#include "game/Map/Graphs/WPManager.h"
#include "support/RoadGridNetwork.h"
#include "support/RoadOracle.h"

using namespace Olvan::Map;
using Engine::Vector3;

namespace {

// Sanitizer builds are many times slower; they check memory, the release build checks numbers.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kScale = 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kScale = 10;
#else
constexpr int kScale = 1;
#endif
#else
constexpr int kScale = 1;
#endif

struct Mix {
    int pairs = 0;
    int none = 0;
    int sameRoad = 0;
    int routed = 0;
};

PathPoint PointOn(const Edge& e, float t) {
    const Vector3 p = Vector3::LerpUnclamped(e.startNode->GetPosition(), e.endNode->GetPosition(), t);
    return PathPoint(p, e.endNode->Id(), e.Id);
}

// Whether a point on road `from` can drive to a point on road `to`: out of the start road's
// ends that the road allows, into the target road's ends that it allows.
bool Reaches(const Edge& from, const Edge& to) {
    std::vector<const Node*> stack = {from.endNode};
    if (from.endNode->GetEdgeToNode(from.startNode))
        stack.push_back(from.startNode);
    const Node* entryA = to.startNode;
    const Node* entryB = to.endNode->GetEdgeToNode(to.startNode) ? to.endNode : nullptr;
    std::unordered_set<const Node*> seen(stack.begin(), stack.end());
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n == entryA || n == entryB)
            return true;
        for (const Edge* e : n->edgeList)
            if (seen.insert(e->endNode).second)
                stack.push_back(e->endNode);
    }
    return false;
}

// Random pairs of road points: anywhere, on the same road (either direction), and at the
// very ends of a road, where the spliced node sits on a waypoint.
Mix Compare(WPManager& wp, int pairs, uint32_t seed, RoadOracle::Manager::Plumbing plumbing) {
    std::mt19937 rng(seed);
    const auto& edges = wp.graph().GetEdges();
    std::uniform_int_distribution<size_t> pick(0, edges.size() - 1);
    std::uniform_real_distribution<float> along(0.0f, 1.0f);
    auto t = [&] {
        const float r = along(rng);
        return r < 0.05f ? 0.0f : (r > 0.95f ? 1.0f : along(rng));
    };
    RoadOracle::Manager oracle(wp.graph(), plumbing);
    std::vector<RouteStep> steps;
    Mix mix;
    for (int i = 0; i < pairs; ++i) {
        const Edge* a = edges[pick(rng)];
        const Edge* b = edges[pick(rng)];
        if (along(rng) < 0.1f) {
            b = a;
            if (along(rng) < 0.5f)
                if (Edge* reverse = a->endNode->GetEdgeToNode(a->startNode))
                    b = reverse;
        }
        const PathPoint from = PointOn(*a, t());
        const PathPoint to = PointOn(*b, t());
        const auto fast = wp.EvaluatePath(from, to);
        if (plumbing == RoadOracle::Manager::Plumbing::Recorded && !fast && !a->IsSameConnection(b) &&
            !Reaches(*a, *b)) {
            // A whole scan of a large network with plain lists takes seconds; a walk over the
            // directed edges settles the answer as surely.
            EXPECT_FALSE(fast.has_value()) << "pair " << i << ": a route where no road leads";
            ++mix.pairs;
            ++mix.none;
            continue;
        }
        const auto plain = oracle.EvaluatePath(from, to);
        if (fast != plain) {
            ADD_FAILURE() << "pair " << i << " differs: fast " << (fast ? fast->size() : 0)
                          << " points, oracle " << (plain ? plain->size() : 0);
            return mix;
        }
        // The steps a vehicle drives are the same places along the same roads.
        const bool found = wp.EvaluateRoute(from, to, steps);
        EXPECT_EQ(found, fast.has_value()) << "pair " << i;
        if (found && fast) {
            EXPECT_EQ(steps.size(), fast->size()) << "pair " << i;
            for (size_t k = 0; k < std::min(steps.size(), fast->size()); ++k) {
                EXPECT_EQ(steps[k].point, (*fast)[k].point) << "pair " << i;
                EXPECT_EQ(steps[k].edge->Id, (*fast)[k].edgeToPoint) << "pair " << i;
                if (!a->IsSameConnection(b)) {
                    EXPECT_EQ(wp.ToPathPoint(steps[k]), (*fast)[k]) << "pair " << i;
                }
            }
        }
        ++mix.pairs;
        if (!fast)
            ++mix.none;
        else if (a->IsSameConnection(b))
            ++mix.sameRoad;
        else
            ++mix.routed;
        if (i % 211 == 0) {  // the restore leaves nothing behind
            for (Node* n : wp.graph().GetNodes()) {
                for (Edge* e : n->edgeList)
                    EXPECT_FALSE(e->endNode->isTemp());
                EXPECT_FALSE(n->f || n->g || n->h || n->cameFrom);
            }
        }
    }
    return mix;
}

struct Network {
    const char* name;
    RoadGrid::Options options;
    int pairs;
    RoadOracle::Manager::Plumbing plumbing;
};

TEST(PathOracle, FastSearchGivesTheOracleRoutesOnGeneratedCities) {
    // Small cities with many one-way streets and gaps give many unreachable pairs; the large
    // ones are mostly connected, since the oracle needs a whole scan of the network for each
    // unreachable pair. Exact spacing makes ties everywhere; jitter makes long greedy detours.
    std::vector<Network> networks;
    for (uint32_t seed : {1u, 2u, 3u}) {
        RoadGrid::Options small;
        small.width = small.height = 32;
        small.seed = seed;
        small.oneWayRate = 0.3;
        small.gapRate = 0.15;
        small.jitter = seed == 2 ? 0.4f : 0.0f;
        networks.push_back({"1,024 crossings", small, 2500 / kScale, RoadOracle::Manager::Plumbing::Literal});
        RoadGrid::Options large;
        large.width = large.height = 100;
        large.seed = seed;
        large.oneWayRate = 0.1;
        large.gapRate = 0.05;
        large.jitter = seed == 3 ? 0.3f : 0.0f;
        networks.push_back({"10,000 crossings", large, (seed == 1 ? 834 : 833) / kScale,
                            RoadOracle::Manager::Plumbing::Recorded});
    }
    Mix total;
    for (const Network& net : networks) {
        SCOPED_TRACE(std::string(net.name) + ", seed " + std::to_string(net.options.seed));
        Engine::Runtime runtime;
        Engine::Scene scene(runtime, "Map");
        WPManager* wp = RoadNetworkContent::Build(RoadGrid::Make(net.options), scene);
        ASSERT_GT(wp->graph().GetEdges().size(), 0u);
        const Mix mix = Compare(*wp, net.pairs, net.options.seed * 7919u, net.plumbing);
        total.pairs += mix.pairs;
        total.none += mix.none;
        total.sameRoad += mix.sameRoad;
        total.routed += mix.routed;
    }
    EXPECT_GE(total.pairs, 10000 / kScale - 2);
    // The mix must hold each kind, or the comparison proves less than it seems.
    EXPECT_GT(total.none, total.pairs / 100);
    EXPECT_GT(total.sameRoad, total.pairs / 20);
    EXPECT_GT(total.routed, total.pairs / 2);
    std::printf("pairs %d: routed %d, same road %d, no route %d\n", total.pairs, total.routed, total.sameRoad,
                total.none);
}

}  // namespace
