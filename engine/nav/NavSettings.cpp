/*
 * Turns a scene's navigation JSON into settings, one key at a time, so that one bad value costs
 * only its own default and not the whole object. The range table is shared by the JSON reader and
 * by InRange, which keeps a single set of limits for both.
 */
#include "engine/nav/NavSettings.h"

#include "engine/core/JsonNumber.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

struct Range {
    double lo, hi;
    // NaN fails both comparisons, so it is never in range.
    bool Holds(double v) const { return v >= lo && v <= hi; }
};
constexpr Range kAgentRadius{0.05, 5.0}, kAgentHeight{0.2, 10.0}, kMaxClimb{0.0, 5.0}, kMaxSlope{0.0, 89.0},
    kCellSize{0.02, 1.0}, kCellHeight{0.01, 1.0},
    // A tile plus its border must fit the 8-bit sizes of a tile cache layer.
    kTileSize{8, 200}, kMaxObstacles{1, 4096};

template <class T>
void ReadNumber(const nlohmann::json& j, const char* key, T& out, Range range, const std::string& origin) {
    const double lo = range.lo, hi = range.hi;
    auto it = j.find(key);
    // A missing key is normal and leaves the default in place without a log line.
    if (it == j.end()) return;
    if (!it->is_number()) {
        Log::Error("{}: navigation.{}: expected a number; using {}", origin, key, out);
        return;
    }
    const double v = it->get<double>();
    // Written as a negated range test so that NaN is rejected too; v < lo || v > hi would let it
    // through.
    if (!(v >= lo && v <= hi)) {
        Log::Error("{}: navigation.{}: {} is outside {}..{}; using {}", origin, key, v, lo, hi, out);
        return;
    }
    // For the int settings the cast drops the fraction: a tileSize of 64.9 becomes 64.
    out = static_cast<T>(v);
}

}  // namespace

NavSettings NavSettings::FromJson(const nlohmann::json& j, const std::string& origin) {
    NavSettings s;
    if (j.is_null()) return s;
    if (!j.is_object()) {
        Log::Error("{}: navigation: expected an object; using the defaults", origin);
        return s;
    }
    ReadNumber(j, "agentRadius", s.agentRadius, kAgentRadius, origin);
    ReadNumber(j, "agentHeight", s.agentHeight, kAgentHeight, origin);
    ReadNumber(j, "maxClimb", s.maxClimb, kMaxClimb, origin);
    ReadNumber(j, "maxSlope", s.maxSlope, kMaxSlope, origin);
    ReadNumber(j, "cellSize", s.cellSize, kCellSize, origin);
    ReadNumber(j, "cellHeight", s.cellHeight, kCellHeight, origin);
    ReadNumber(j, "tileSize", s.tileSize, kTileSize, origin);
    ReadNumber(j, "maxObstacles", s.maxObstacles, kMaxObstacles, origin);
    if (auto it = j.find("layerMask"); it != j.end()) {
        // A mask reads as 32 bits, or as a signed number (-1 for every layer); anything wider would wrap.
        const auto bits = JsonWhole<std::uint32_t>(*it);
        const auto signedBits = JsonWhole<std::int32_t>(*it);
        if (it->is_number_integer() && (bits || signedBits))
            s.layerMask = bits ? *bits : static_cast<unsigned>(*signedBits);
        else
            Log::Error("{}: navigation.layerMask: expected a whole number of 32 bits; using all layers",
                       origin);
    }
    // Catches misspelt keys, which would otherwise leave a default in force without a word. A new
    // setting has to be added to this list as well, or it is read and still reported as unknown.
    for (auto it = j.begin(); it != j.end(); ++it) {
        static const char* known[] = {"agentRadius", "agentHeight", "maxClimb",     "maxSlope", "cellSize",
                                      "cellHeight",  "tileSize",    "maxObstacles", "layerMask"};
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (!found) Log::Warning("{}: navigation.{}: unknown setting, ignored", origin, it.key());
    }
    return s;
}

// The layer mask is not tested because any 32-bit value is a valid mask.
bool NavSettings::InRange() const {
    return kAgentRadius.Holds(agentRadius) && kAgentHeight.Holds(agentHeight) && kMaxClimb.Holds(maxClimb) &&
           kMaxSlope.Holds(maxSlope) && kCellSize.Holds(cellSize) && kCellHeight.Holds(cellHeight) &&
           kTileSize.Holds(tileSize) && kMaxObstacles.Holds(maxObstacles);
}

}  // namespace eng
