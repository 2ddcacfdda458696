// Path queries and goal fields on the baked floor.
#include "platform/NavQuery.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/Log.h"
#include "platform/NavFloor.h"

namespace sf {

using nav::Distance2;
using nav::Finite;
using nav::kDi;
using nav::kDiagonal;
using nav::kDj;
using nav::kInfinity;
using nav::kSide;
using nav::XZ;

namespace {

// How many recent plan goals are remembered to spot the frequent ones.
constexpr size_t kRecentGoals = 64;  // more than the fields, so a second visit is seen
constexpr uint16_t kUnreached = 0xffff;

// How far cell (i, j) lies from the straight line from the start to the goal (a cross
// product): among equally good ways, the one nearest the line pulls straightest.
int64_t OffLine(int i, int j, int si, int sj, int gi, int gj) {
    return std::llabs(static_cast<int64_t>(i - gi) * (sj - gj) -
                      static_cast<int64_t>(j - gj) * (si - gi));
}

}  // namespace

void NavQuery::OnFloorBaked() {
    // The fields belong to the old floor; their buffers are kept for the next one.
    if (fields_.size() != kGoalFields) fields_.resize(kGoalFields);
    for (GoalField& f : fields_) {
        f.goal = -1;
        f.usable = false;
    }
    recentGoals_.assign(kRecentGoals, -1);
    recentNext_ = 0;
    if (floor_.Width() == 0) return;  // no grid: nothing is searched
    const size_t cells = floor_.CellCount();
    search_.assign(cells, SearchCell{0, -1, 0, 0});
    stamp_ = 0;
    open_.reserve(std::min<size_t>(cells, 8192));
    cellPath_.reserve(std::min<size_t>(cells, 2048));
    // Fields are made while agents walk; their room is made here, with the floor.
    for (GoalField& f : fields_) f.cost.reserve(cells);
}

bool NavQuery::IsWalkable(const Vector3& point) const {
    return floor_.Walkable(floor_.CellAt(point.x, point.z));
}

bool NavQuery::SamplePosition(const Vector3& point, float maxDistance, NavHit& out) const {
    out = {};
    if (!Finite(point) || std::isnan(maxDistance)) {
        LogLine("navigation", "SamplePosition with a point or distance that is not a number");
        return false;
    }
    const Vector2 p = XZ(point);
    const int here = floor_.CellAt(p.x, p.y);
    if (floor_.Walkable(here)) {
        out = {floor_.ToWorld(p), 0.0f, true};
        return true;
    }
    float d = 0;
    const int cell = floor_.NearestCell(p, std::max(0.0f, maxDistance), 0, &d);
    if (cell < 0) return false;
    out = {floor_.ToWorld(floor_.ClosestInCell(cell, p)), d, true};
    return true;
}

bool NavQuery::Raycast(const Vector3& from, const Vector3& to, NavHit& hit) const {
    hit = {};
    if (!Finite(from) || !Finite(to)) {
        LogLine("navigation", "Raycast with a point that is not finite");
        hit.position = from;
        hit.hit = true;
        return true;
    }
    const Vector2 a = XZ(from), b = XZ(to);
    float t = 0;
    if (floor_.Trace(a, b, &t)) {
        hit.position = floor_.ToWorld(b);
        hit.distance = std::sqrt(Distance2(a, b));
        return false;
    }
    const float len = std::sqrt(Distance2(a, b));
    const float back = len > 0 ? floor_.CellSize() * 1e-3f / len : 0.0f;
    const Vector2 p = a + (b - a) * std::max(0.0f, t - back);
    hit.position = floor_.ToWorld(p);
    hit.distance = std::sqrt(Distance2(a, p));
    hit.hit = true;
    return true;
}

bool NavQuery::HasLineOfSight(const Vector3& from, const Vector3& to) const {
    return Finite(from) && Finite(to) && floor_.Trace(XZ(from), XZ(to), nullptr);
}

NavResult NavQuery::FindPath(const Vector3& from, const Vector3& to, std::vector<Vector3>& corners,
                             bool goalFields) {
    corners.clear();
    NavResult result;
    if (!Finite(from) || !Finite(to)) {
        LogLine("navigation", "FindPath with a point that is not finite");
        result.details = static_cast<uint32_t>(NavDetail::InvalidInput);
        return result;
    }
    if (!floor_.HasMesh()) {
        result.details = static_cast<uint32_t>(NavDetail::NoMesh);
        return result;
    }
    auto add = [&](NavDetail d) { result.details |= static_cast<uint32_t>(d); };

    Vector2 start = XZ(from);
    int startCell = floor_.CellAt(start.x, start.y);
    if (!floor_.Walkable(startCell)) {
        startCell = floor_.NearestCell(start, kInfinity, 0, nullptr);
        start = floor_.ClosestInCell(startCell, start);
        add(NavDetail::StartMoved);
    }
    const int part = floor_.Part(startCell);

    Vector2 end = XZ(to);
    int endCell = floor_.CellAt(end.x, end.y);
    result.status = NavStatus::Success;
    if (!floor_.Walkable(endCell) || floor_.Part(endCell) != part) {
        if (!floor_.Walkable(endCell)) {
            add(NavDetail::DestinationOffMesh);
            const int nearest = floor_.NearestCell(end, kInfinity, 0, nullptr);
            if (floor_.Part(nearest) != part) add(NavDetail::DestinationUnreachable);
        } else {
            add(NavDetail::DestinationUnreachable);
        }
        // The path goes to the reachable point nearest the destination.
        endCell = floor_.NearestCell(end, kInfinity, part, nullptr);
        end = floor_.ClosestInCell(endCell, end);
        result.status = NavStatus::Partial;
    }

    if (startCell == endCell || floor_.Trace(start, end, nullptr)) {
        corners.push_back(floor_.ToWorld(start));
        corners.push_back(floor_.ToWorld(end));
        return result;
    }
    const int field = goalFields ? FieldFor(endCell) : -1;
    if (field >= 0 ? !FollowField(fields_[field].cost, startCell, endCell)
                   : !AStar(startCell, endCell)) {  // labels promise a path: our own bug
        LogLine("navigation", "no path between cells of one connected part");
        result.status = NavStatus::Failure;
        return result;
    }
    PullString(start, end, corners);
    return result;
}

// Costs in whole numbers (10 a side step, 14 a diagonal) so that equal ways tie exactly
// (float sums broke ties on rounding noise and the search flooded whole regions). The
// heuristic is weighted by 9/8: a little longer grid paths, which the corners pull straight
// again, for a search that no longer fills the whole shadow of an obstacle.
bool NavQuery::AStar(int start, int goal) {
    const int width = floor_.Width();
    if (++stamp_ == 0) {  // the stamps wrapped: forget every old mark once
        for (SearchCell& c : search_) c.seen = c.closed = 0;
        stamp_ = 1;
    }
    int32_t delta[8];
    for (int k = 0; k < 8; ++k) delta[k] = kDj[k] * width + kDi[k];
    const int gi = goal % width, gj = goal / width;
    const int si = start % width, sj = start / width;
    auto heuristic = [&](int i, int j) {  // octile distance
        const int32_t dx = std::abs(i - gi), dz = std::abs(j - gj);
        return kSide * std::max(dx, dz) + (kDiagonal - kSide) * std::min(dx, dz);
    };
    // Capped to fit its place in the search key.
    auto offLine = [&](int i, int j) {
        return static_cast<int32_t>(std::min<int64_t>(OffLine(i, j, si, sj, gi, gj), INT32_MAX));
    };
    // Lowest f first; ties go to the node nearer the line, then to the lower cell. All three
    // packed into one number (f: 26 bits, plenty for 4M cells of 14; the line distance
    // capped at 16 bits; the cell: 22 bits), so the heap compares single integers.
    auto key = [](int32_t f, int32_t off, int32_t cell) {
        return static_cast<uint64_t>(std::min(f, (1 << 26) - 1)) << 38 |
               static_cast<uint64_t>(std::min(off, 0xffff)) << 22 | static_cast<uint64_t>(cell);
    };
    open_.clear();
    search_[start] = {0, -1, stamp_, 0};
    const int32_t h0 = heuristic(si, sj);
    open_.push_back(key(h0, 0, start));
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), std::greater<uint64_t>());
        const int cell = static_cast<int>(open_.back() & 0x3fffff);
        open_.pop_back();
        SearchCell& here = search_[cell];
        if (here.closed == stamp_) continue;  // a stale, costlier copy
        here.closed = stamp_;
        if (cell == goal) {
            cellPath_.clear();
            for (int c = goal; c >= 0; c = search_[c].parent) cellPath_.push_back(c);
            std::reverse(cellPath_.begin(), cellPath_.end());
            return true;
        }
        const uint32_t moves = floor_.Moves(cell);
        const int i = cell % width, j = cell / width;  // once: divisions are dear here
        for (int k = 0; k < 8; ++k) {
            if (!(moves & (1u << k))) continue;
            const int n = cell + delta[k];
            const int ni = i + kDi[k], nj = j + kDj[k];
            SearchCell& there = search_[n];
            if (there.closed == stamp_) continue;
            const int32_t g = here.g + (k >= 4 ? kDiagonal : kSide);
            if (there.seen == stamp_ && g >= there.g) continue;
            there = {g, cell, stamp_, 0};
            const int32_t h = heuristic(ni, nj);
            open_.push_back(key(g + h + h / 8, offLine(ni, nj), n));
            std::push_heap(open_.begin(), open_.end(), std::greater<uint64_t>());
        }
    }
    return false;
}

int NavQuery::GoalFieldCount() const {
    return static_cast<int>(std::count_if(fields_.begin(), fields_.end(),
                                          [](const GoalField& f) { return f.goal >= 0; }));
}

// The field for a goal cell: the one made already, or a new one when agents asked for this
// goal before (a one-off destination is searched; a field costs some twenty searches).
int NavQuery::FieldFor(int goal) {
    ++fieldClock_;
    for (size_t k = 0; k < fields_.size(); ++k)
        if (fields_[k].goal == goal) {
            fields_[k].lastUse = fieldClock_;
            return fields_[k].usable ? static_cast<int>(k) : -1;
        }
    const bool askedBefore =
        std::find(recentGoals_.begin(), recentGoals_.end(), goal) != recentGoals_.end();
    if (!askedBefore) {
        recentGoals_[recentNext_] = goal;
        recentNext_ = (recentNext_ + 1) % recentGoals_.size();
        return -1;
    }
    // The slot used longest ago makes way.
    size_t slot = 0;
    for (size_t k = 1; k < fields_.size(); ++k)
        if (fields_[k].lastUse < fields_[slot].lastUse) slot = k;
    GoalField& f = fields_[slot];
    f.goal = goal;
    f.lastUse = fieldClock_;
    f.usable = BuildField(goal, f.cost);
    return f.usable ? static_cast<int>(slot) : -1;
}

// Costs from every cell of the goal's part of the floor to the goal, in the searches' units
// (10 a side step, 14 a diagonal); false when one does not fit the field's 16 bits.
bool NavQuery::BuildField(int goal, std::vector<uint16_t>& cost) {
    const int width = floor_.Width();
    cost.assign(floor_.CellCount(), kUnreached);
    int32_t delta[8];
    for (int k = 0; k < 8; ++k) delta[k] = kDj[k] * width + kDi[k];
    open_.clear();
    cost[goal] = 0;
    open_.push_back(static_cast<uint64_t>(goal));
    while (!open_.empty()) {
        std::pop_heap(open_.begin(), open_.end(), std::greater<uint64_t>());
        const uint64_t top = open_.back();
        open_.pop_back();
        const int cell = static_cast<int>(top & 0x3fffff);
        const int32_t g = static_cast<int32_t>(top >> 22);
        if (g != cost[cell]) continue;  // a stale, costlier copy
        // Steps are allowed both ways alike, so the moves out of a cell are the ways in.
        const uint32_t moves = floor_.Moves(cell);
        for (int k = 0; k < 8; ++k) {
            if (!(moves & (1u << k))) continue;
            const int n = cell + delta[k];
            const int32_t ng = g + (k >= 4 ? kDiagonal : kSide);
            if (ng >= kUnreached) return false;
            if (ng >= cost[n]) continue;
            cost[n] = static_cast<uint16_t>(ng);
            open_.push_back(static_cast<uint64_t>(ng) << 22 | static_cast<uint64_t>(n));
            std::push_heap(open_.begin(), open_.end(), std::greater<uint64_t>());
        }
    }
    return true;
}

// The cell path from start to goal going downhill in a goal field: each step to a neighbour
// on a cheapest way, among those the one nearest the straight line from start to goal, as
// the search prefers.
bool NavQuery::FollowField(const std::vector<uint16_t>& cost, int start, int goal) {
    const int width = floor_.Width();
    if (cost[start] == kUnreached) return false;
    const int gi = goal % width, gj = goal / width;
    const int si = start % width, sj = start / width;
    cellPath_.clear();
    int cell = start;
    cellPath_.push_back(cell);
    while (cell != goal) {
        const int32_t here = cost[cell];
        const uint32_t moves = floor_.Moves(cell);
        const int i = cell % width, j = cell / width;
        int best = -1;
        int64_t bestOff = 0;
        for (int k = 0; k < 8; ++k) {
            if (!(moves & (1u << k))) continue;
            const int ni = i + kDi[k], nj = j + kDj[k];
            const int n = nj * width + ni;
            if (cost[n] == kUnreached ||
                static_cast<int32_t>(cost[n]) + (k >= 4 ? kDiagonal : kSide) != here)
                continue;
            const int64_t off = OffLine(ni, nj, si, sj, gi, gj);
            if (best < 0 || off < bestOff) {
                best = n;
                bestOff = off;
            }
        }
        if (best < 0) return false;  // a field that does not match the floor: our own bug
        cell = best;
        cellPath_.push_back(cell);
    }
    return true;
}

// Turns the cell path into corners: from each corner, go to the furthest cell of the path
// still in sight, found by galloping then halving (a handful of line tests per corner, not
// one per cell). Sight need not be monotone along the path; every leg taken was tested.
void NavQuery::PullString(const Vector2& start, const Vector2& end, std::vector<Vector3>& corners) {
    const size_t n = cellPath_.size();
    auto point = [&](size_t k) {
        if (k == 0) return start;
        if (k == n - 1) return end;
        return floor_.CellCenter(cellPath_[k]);
    };
    corners.push_back(floor_.ToWorld(start));
    size_t anchor = 0;
    Vector2 anchorPoint = start;
    while (anchor + 1 < n) {
        size_t best = n - 1;
        if (!floor_.Trace(anchorPoint, end, nullptr)) {
            // The next cell is always in sight (neighbours, no corner cutting).
            size_t seen = anchor + 1, hidden = n - 1;
            for (size_t step = 1; seen + step < hidden; step *= 2) {
                if (!floor_.Trace(anchorPoint, point(seen + step), nullptr)) {
                    hidden = seen + step;
                    break;
                }
                seen += step;
            }
            while (hidden - seen > 1) {
                const size_t mid = seen + (hidden - seen) / 2;
                if (floor_.Trace(anchorPoint, point(mid), nullptr))
                    seen = mid;
                else
                    hidden = mid;
            }
            best = seen;
        }
        anchor = best;
        anchorPoint = point(best);
        corners.push_back(floor_.ToWorld(anchorPoint));
    }
    // One pass of shortcuts: drop a corner when its neighbours see each other.
    size_t out = 1;
    for (size_t k = 1; k + 1 < corners.size(); ++k) {
        if (floor_.Trace(XZ(corners[out - 1]), XZ(corners[k + 1]), nullptr)) continue;
        corners[out++] = corners[k];
    }
    corners[out++] = corners.back();
    corners.resize(out);
}

}  // namespace sf
