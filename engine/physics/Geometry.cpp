/*
 * Each ray test solves for the distance at which a ray enters a shape and writes its result only
 * when it reports a hit. The closest-point functions project a point or segment onto a shape and
 * clamp the result to its limits. RayCapsule combines two sphere tests with a cylinder test, and
 * both it and AppendCapsule rely on ClosestOnSegment. The two append functions add triangles to
 * lists the caller may already have filled, so their indices are offset by the vertex count found
 * on entry. Nothing is kept between calls.
 */
#include "engine/physics/Geometry.h"

#include <cmath>

namespace eng::geom {

// Solves t*t + 2*b*t + cc = 0, which holds only for a unit direction. With the centre 5 ahead and
// r = 1, b = -5, cc = 24 and disc = 1, so t = 4.
bool RaySphere(Vector3 o, Vector3 d, float maxT, Vector3 c, float r, RayResult& out) {
    const Vector3 m = o - c;
    const float cc = glm::dot(m, m) - r * r;
    if (cc < 0) return false;  // starts inside
    const float b = glm::dot(m, d);
    // A start outside with the centre behind it can only move further away.
    if (b > 0) return false;
    const float disc = b * b - cc;
    if (disc < 0) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxT) return false;
    out.t = t;
    out.normal = Vec::Normalized(o + d * t - c);
    return true;
}

bool RayBox(Vector3 o, Vector3 d, float maxT, Vector3 c, Quaternion q, Vector3 half, RayResult& out) {
    // Working in the box's own frame turns the faces into axis-aligned slabs; a rotation keeps
    // lengths, so t needs no conversion back.
    const Quaternion inv = glm::conjugate(q);
    const Vector3 lo = inv * (o - c);
    const Vector3 ld = inv * d;
    if (std::fabs(lo.x) < half.x && std::fabs(lo.y) < half.y && std::fabs(lo.z) < half.z) return false;
    float tEnter = -1e30f, tExit = 1e30f;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: dividing would blow up, and the ray either stays between
        // them all along or misses.
        if (std::fabs(ld[i]) < 1e-12f) {
            if (lo[i] < -half[i] || lo[i] > half[i]) return false;
            continue;
        }
        // With lo = -5, half = 1 and ld = 1 on an axis, t1 = 4 and t2 = 6: it enters through the
        // negative face at 4.
        float t1 = (-half[i] - lo[i]) / ld[i];
        float t2 = (half[i] - lo[i]) / ld[i];
        float s = -1;  // entering through the negative face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        // The ray is inside the box only once it is inside every slab, so the latest entry gives
        // both the distance and the face normal.
        if (t1 > tEnter) {
            tEnter = t1;
            axis = i;
            sign = s;
        }
        tExit = std::min(tExit, t2);
    }
    if (axis < 0 || tEnter > tExit || tEnter < 0 || tEnter > maxT) return false;
    Vector3 n(0);
    n[axis] = sign;
    out.t = tEnter;
    out.normal = q * n;
    return true;
}

bool RayCapsule(Vector3 o, Vector3 d, float maxT, Vector3 a, Vector3 b, float r, RayResult& out) {
    const Vector3 closest = ClosestOnSegment(o, a, b);
    if (glm::dot(o - closest, o - closest) < r * r) return false;  // starts inside
    bool found = false;
    RayResult best;
    best.t = maxT;
    RayResult s;
    if (RaySphere(o, d, best.t, a, r, s)) best = s, found = true;
    // best.t is now the first cap's distance if that was hit, so this cap replaces it only when it
    // is no further away.
    if (RaySphere(o, d, best.t, b, r, s)) best = s, found = true;
    // Side of the cylinder between the caps.
    const Vector3 ba = b - a;
    const float baba = glm::dot(ba, ba);
    if (baba > 1e-12f) {
        const Vector3 oa = o - a;
        const float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
        const float A = baba - bard * bard;
        // A ray along the axis never crosses the side, so A nears zero and the caps alone decide.
        if (A > 1e-9f) {
            const float B = baba * glm::dot(oa, d) - baoa * bard;
            const float C = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
            const float h = B * B - A * C;
            if (h >= 0) {
                const float t = (-B - std::sqrt(h)) / A;
                // Position along the axis scaled by the segment's length, hence the range 0 to
                // baba. For a segment from (0,0,0) to (0,2,0), r = 1, and a ray from (-5,1,0)
                // along +x: A = 4, B = -20, C = 96, so t = 4 and y = 2, half-way up.
                const float y = baoa + t * bard;
                if (t >= 0 && t <= best.t && y >= 0 && y <= baba) {
                    const Vector3 p = o + d * t;
                    best.t = t;
                    best.normal = Vec::Normalized(p - (a + ba * (y / baba)));
                    found = true;
                }
            }
        }
    }
    if (found) out = best;
    return found;
}

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 < 1e-12f) return a;
    const float t = Mathf::Clamp01(glm::dot(p - a, ab) / len2);
    return a + ab * t;
}

// Clamps in the box's frame; a point already inside comes back unchanged, apart from rounding.
Vector3 ClosestOnBox(Vector3 p, Vector3 c, Quaternion q, Vector3 half) {
    Vector3 l = glm::conjugate(q) * (p - c);
    l = glm::clamp(l, -half, half);
    return c + q * l;
}

Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    // Voronoi regions of the triangle (Ericson, Real-Time Collision Detection 5.1.5).
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vector3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // d1 - d3 is the squared length of ab. If ab is 4 long and p projects 1 along it, d1 = 4 and
    // d3 = -12, giving 4 / 16 = 0.25.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Only the interior is left, where the weights of b and c are vb and vc over the sum. A sliver
    // with almost no area would divide by nearly zero, so a stands in.
    const float denom = va + vb + vc;
    if (std::fabs(denom) < 1e-20f) return a;
    const float v = vb / denom, w = vc / denom;
    return a + ab * v + ac * w;
}

// Finds s on the first segment as if both lines were endless, derives t on the second, then clamps
// t and recomputes s for the end it was clamped to. Segments shorter than about 1e-6 are treated
// as points.
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0, t = 0;
    if (a <= 1e-12f && e <= 1e-12f) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= 1e-12f) {
        t = Mathf::Clamp01(f / e);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= 1e-12f) {
            s = Mathf::Clamp01(-c / a);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel lines have no single closest pair, so s starts at 0 and t follows from it.
            s = denom > 1e-12f ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Every face gets its own four vertices, so a box adds 24 vertices and 36 indices.
void AppendBox(std::vector<Vector3>& v, std::vector<int>& idx, Vector3 c, Quaternion q, Vector3 half) {
    // Per face: normal n and tangents u, v with u x v = n, so (c1 - c0) x (c2 - c0) points out.
    static const int kFaces[6][3][3] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const auto& f : kFaces) {
        const Vector3 n(f[0][0], f[0][1], f[0][2]), u(f[1][0], f[1][1], f[1][2]),
            w(f[2][0], f[2][1], f[2][2]);
        const int base = static_cast<int>(v.size());
        const Vector3 corners[4] = {n - u - w, n + u - w, n + u + w, n - u + w};
        for (const Vector3& k : corners) v.push_back(c + q * (k * half));
        for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
    }
}

void AppendCapsule(std::vector<Vector3>& v, std::vector<int>& idx, Vector3 a, Vector3 b, float r) {
    constexpr int kSegments = 12, kRings = 6;  // rings per hemisphere
    Vector3 axis = b - a;
    const float len = glm::length(axis);
    axis = len > 1e-6f ? axis / len : Vector3(0, 1, 0);
    // The helper must not be parallel to the axis, or the cross product would vanish and normalize
    // would divide by zero.
    const Vector3 helper = std::fabs(axis.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    const Vector3 u = glm::normalize(glm::cross(helper, axis));
    const Vector3 w = glm::cross(axis, u);
    const Vector3 mid = (a + b) * 0.5f;
    const int base = static_cast<int>(v.size());
    // Poles, then rings from the bottom pole to the top pole.
    v.push_back(a - axis * r);
    std::vector<int> ringStart;
    for (int ring = 1; ring < 2 * kRings; ++ring) {
        // Rings 1 to 11 step by 15 degrees: ring 3 lies at -45, ring 6 at the equator. Lower rings
        // centre on a, upper ones on b and the equator on the midpoint, which stretches the sphere
        // into a capsule.
        const float phi = Mathf::PI * (static_cast<float>(ring) / (2 * kRings)) - Mathf::PI / 2;  // -90..90
        const Vector3 capCentre = ring < kRings ? a : (ring > kRings ? b : mid);
        ringStart.push_back(static_cast<int>(v.size()) - base);
        for (int s = 0; s < kSegments; ++s) {
            const float th = 2 * Mathf::PI * static_cast<float>(s) / kSegments;
            const Vector3 dir = (u * std::cos(th) + w * std::sin(th)) * std::cos(phi) + axis * std::sin(phi);
            v.push_back(capCentre + dir * r);
        }
    }
    v.push_back(b + axis * r);
    const int top = static_cast<int>(v.size()) - 1 - base;
    // Takes indices relative to base. Swaps two corners when the normal points towards the
    // segment, so callers need not care about winding.
    auto tri = [&](int i0, int i1, int i2) {
        const Vector3 p0 = v[base + i0], p1 = v[base + i1], p2 = v[base + i2];
        const Vector3 n = glm::cross(p1 - p0, p2 - p0);
        const Vector3 centroid = (p0 + p1 + p2) / 3.0f;
        const Vector3 out = centroid - ClosestOnSegment(centroid, a, b);
        if (glm::dot(n, out) < 0) std::swap(i1, i2);
        idx.push_back(base + i0);
        idx.push_back(base + i1);
        idx.push_back(base + i2);
    };
    for (int s = 0; s < kSegments; ++s) {
        const int s1 = (s + 1) % kSegments;
        tri(0, ringStart.front() + s, ringStart.front() + s1);
        tri(top, ringStart.back() + s1, ringStart.back() + s);
    }
    // Joins each ring to the next with two triangles per segment; s1 wraps round to close the
    // seam.
    for (size_t r0 = 0; r0 + 1 < ringStart.size(); ++r0) {
        for (int s = 0; s < kSegments; ++s) {
            const int s1 = (s + 1) % kSegments;
            const int i00 = ringStart[r0] + s, i01 = ringStart[r0] + s1;
            const int i10 = ringStart[r0 + 1] + s, i11 = ringStart[r0 + 1] + s1;
            tri(i00, i10, i11);
            tri(i00, i11, i01);
        }
    }
}

}  // namespace eng::geom
