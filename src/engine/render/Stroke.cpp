#include "engine/render/Stroke.hpp"

#include <algorithm>
#include <cmath>

namespace sf {

namespace {

// The two sides of the stroke at each end of each segment.
struct SegmentEnds {
    int startL, startR, endL, endR;
};

}  // namespace

bool StrokePolyline(MeshBuilder& mb, std::vector<Vec2> pts, float width) {
    // Consecutive repeats only: an open line may end where it started.
    pts.erase(std::unique(pts.begin(), pts.end(),
                          [](Vec2 a, Vec2 b) { return (a - b).sqrMagnitude() <= 1e-12f; }),
              pts.end());
    const float h = width * 0.5f;
    if (pts.size() < 2 || !(h > 0)) return false;
    const size_t nseg = pts.size() - 1;

    std::vector<Vec2> dir(nseg), nrm(nseg);
    std::vector<float> len(nseg);
    for (size_t i = 0; i < nseg; ++i) {
        Vec2 d = pts[i + 1] - pts[i];
        len[i] = d.magnitude();
        dir[i] = d / len[i];
        nrm[i] = {-dir[i].y, dir[i].x};  // left of travel
    }
    std::vector<SegmentEnds> ends(nseg);
    std::vector<Vec2> right, left;  // outline points of each side, in travel order
    std::vector<Vec2> arc;

    ends[0].startL = mb.vertex(pts[0] + nrm[0] * h);
    ends[0].startR = mb.vertex(pts[0] - nrm[0] * h);
    left.push_back(pts[0] + nrm[0] * h);
    right.push_back(pts[0] - nrm[0] * h);

    for (size_t i = 1; i < nseg; ++i) {
        const Vec2 p = pts[i], n0 = nrm[i - 1], n1 = nrm[i];
        const float cr = Cross(dir[i - 1], dir[i]), dt = Dot(dir[i - 1], dir[i]);
        if (std::fabs(cr) < 1e-4f && dt > 0) {  // straight on
            Vec2 m = (n0 + n1).normalized();
            int l = mb.vertex(p + m * h), r = mb.vertex(p - m * h);
            ends[i - 1].endL = ends[i].startL = l;
            ends[i - 1].endR = ends[i].startR = r;
            left.push_back(p + m * h);
            right.push_back(p - m * h);
            continue;
        }
        const float s = cr > 0 ? 1.0f : -1.0f;  // +1: the inside of the turn is on the left
        // The inner corner meets at the mitre point unless that cuts too far into a segment.
        const float back = dt > -0.99f ? h * std::fabs(cr) / (1 + dt) : 1e30f;
        const bool mitre = back <= 0.5f * std::min(len[i - 1], len[i]);
        Vec2 inner0 = p + n0 * (s * h), inner1 = p + n1 * (s * h);
        if (mitre) {
            Vec2 m = (n0 + n1).normalized();
            inner0 = inner1 = p + m * (s * h / Dot(m, n0));
        }
        const Vec2 outer0 = p - n0 * (s * h), outer1 = p - n1 * (s * h);
        int iIn0 = mb.vertex(inner0);
        int iIn1 = mitre ? iIn0 : mb.vertex(inner1);
        int iOut0 = mb.vertex(outer0), iOut1 = mb.vertex(outer1);
        int pivot = mitre ? iIn0 : mb.vertex(p);

        // Round outer joint: a fan over the arc from outer0 to outer1 around p.
        const float turnDeg = std::atan2(std::fabs(cr), dt) * kRadToDeg;
        const int segs = mb.segments(ArcSegments(turnDeg));
        mb.curve(h, turnDeg / static_cast<float>(segs));
        arc.clear();
        arc.push_back(outer0);
        int prev = iOut0;
        for (int k = 1; k < segs; ++k) {
            Vec2 q = p + Rotate(outer0 - p, s * turnDeg * static_cast<float>(k) / segs);
            int iq = mb.vertex(q);
            mb.triangle(pivot, prev, iq);
            prev = iq;
            arc.push_back(q);
        }
        mb.triangle(pivot, prev, iOut1);
        arc.push_back(outer1);

        std::vector<Vec2>& outerSide = s > 0 ? right : left;
        std::vector<Vec2>& innerSide = s > 0 ? left : right;
        outerSide.insert(outerSide.end(), arc.begin(), arc.end());
        innerSide.push_back(mitre ? inner0 : p + (n0 + n1).normalized() * (s * h));
        if (s > 0) {
            ends[i - 1].endL = iIn0, ends[i].startL = iIn1;
            ends[i - 1].endR = iOut0, ends[i].startR = iOut1;
        } else {
            ends[i - 1].endR = iIn0, ends[i].startR = iIn1;
            ends[i - 1].endL = iOut0, ends[i].startL = iOut1;
        }
    }

    const Vec2 last = pts.back(), nl = nrm[nseg - 1];
    ends[nseg - 1].endL = mb.vertex(last + nl * h);
    ends[nseg - 1].endR = mb.vertex(last - nl * h);
    left.push_back(last + nl * h);
    right.push_back(last - nl * h);

    for (const SegmentEnds& e : ends) {
        mb.triangle(e.startL, e.startR, e.endR);
        mb.triangle(e.startL, e.endR, e.endL);
    }
    // Counter-clockwise: out along the right side, back along the left.
    std::vector<Vec2> loop = right;
    loop.insert(loop.end(), left.rbegin(), left.rend());
    CleanLoop(loop);
    mb.outline(loop);
    return true;
}

}  // namespace sf
