#pragma once
#include <vector>

#include "engine/math/Math.h"

// Exact tests on simple shapes, shared by the queries and the colliders.
namespace eng::geom {

struct RayResult {
    float t = 0;
    Vector3 normal{0};
};

// Each ray test takes a unit direction and reports the first entry within maxT. A ray that starts
// inside the shape reports nothing.
bool RaySphere(Vector3 o, Vector3 d, float maxT, Vector3 c, float r, RayResult& out);
bool RayBox(Vector3 o, Vector3 d, float maxT, Vector3 c, Quaternion q, Vector3 half, RayResult& out);
bool RayCapsule(Vector3 o, Vector3 d, float maxT, Vector3 a, Vector3 b, float r, RayResult& out);

Vector3 ClosestOnSegment(Vector3 p, Vector3 a, Vector3 b);
Vector3 ClosestOnBox(Vector3 p, Vector3 c, Quaternion q, Vector3 half);
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c);
// Closest points of two segments.
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2);

// Closed triangle surfaces with outward front faces, for the navigation builder.
void AppendBox(std::vector<Vector3>& v, std::vector<int>& idx, Vector3 c, Quaternion q, Vector3 half);
void AppendCapsule(std::vector<Vector3>& v, std::vector<int>& idx, Vector3 a, Vector3 b, float r);

}  // namespace eng::geom
