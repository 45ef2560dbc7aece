/*
 * Models a directed road as two borrowed node pointers and a random id made at construction.
 * Positions are read from the nodes at each call, so both ends must be non-null and alive when a
 * random point is drawn.
 */
#include "game/Map/Graphs/Edge.h"

#include <random>

#include "engine/Random/Random.h"
#include "game/Map/Graphs/Node.h"

namespace Olvan::Map {

namespace {
// Ids come from their own generator: making edges must not shift the game's shared random
// sequence, which seeded runs and tests rely on.
std::mt19937_64& IdSource() {
    static std::mt19937_64 source = [] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }();
    return source;
}
}  // namespace

Edge::Edge(Node* from, Node* to) : startNode(from), endNode(to), Id(NewId()) {}

std::string Edge::NewId() {
    static constexpr char kHex[] = "0123456789abcdef";
    uint64_t hi = IdSource()();
    uint64_t lo = IdSource()();
    // Clears bits 12 to 15 and puts 4 there; they become the thirteenth digit, at text index 14.
    hi = (hi & ~0xF000ull) | 0x4000ull;                  // version 4
    // The top two bits become 10, so the seventeenth digit is 8, 9, a or b.
    lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);  // RFC 4122 variant
    std::string text(36, '-');
    int pos = 0;
    for (int i = 0; i < 32; ++i) {
        // The text starts as all hyphens, so stepping over these four positions leaves them
        // standing: 32 digits and 4 hyphens fill the 36 characters.
        if (pos == 8 || pos == 13 || pos == 18 || pos == 23)
            ++pos;
        const uint64_t word = i < 16 ? hi : lo;
        // Highest digit first: i = 0 shifts by 60 and i = 15 by 0, then i = 16 starts at 60 again
        // in the second word.
        const int shift = 60 - 4 * (i % 16);
        text[static_cast<size_t>(pos++)] = kHex[(word >> shift) & 0xF];
    }
    return text;
}

Engine::Vector3 Edge::GenerateRandomPoint() const {
    const Engine::Vector3 start = startNode->GetPosition();
    const Engine::Vector3 end = endNode->GetPosition();
    const float r = Engine::Random::value();
    return start + (end - start) * r;
}

bool Edge::IsSameConnection(const Edge* edge) const {
    if (!edge)
        return false;
    if (Id == edge->Id)
        return true;
    return startNode == edge->endNode && endNode == edge->startNode;
}

bool Edge::IsPointOnEdge(const Engine::Vector3& /*point*/) const {
    return false;
}

}  // namespace Olvan::Map
