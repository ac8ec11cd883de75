/*
 * Lays out screen images on the canvas. A rectangle comes from anchors, size and pivot within the
 * nearest ancestor image's rectangle, or the whole canvas. Scale and rotation stay out of these
 * rectangles and are applied to points afterwards.
 */
#include "engine/render/Components.hpp"

namespace sf {

namespace {

const ScreenImage* ParentImage(const ScreenImage& s) {
    if (!s.owner()) return nullptr;
    for (const GameObject* o = s.gameObject().parent(); o; o = o->parent())
        if (const ScreenImage* img = o->get<ScreenImage>()) return img;
    return nullptr;
}

// The object's own scale and rotation about the pivot, or false when it has none.
bool OwnTransform(const ScreenImage& s, Vec2& scale, float& rot) {
    if (!s.owner()) return false;
    Vec3 sc = s.gameObject().localScale();
    scale = sc.xy();
    rot = s.gameObject().localRotation();
    return !(scale.x == 1 && scale.y == 1 && rot == 0);
}

}  // namespace

ScreenImage::Rect ScreenImage::parentRect(Vec2 canvas) const {
    const ScreenImage* p = ParentImage(*this);
    return p ? p->rect(canvas) : Rect{0, 0, canvas.x, canvas.y};
}

ScreenImage::Rect ScreenImage::rect(Vec2 canvas) const {
    Rect pr = parentRect(canvas);
    Vec2 lo{pr.x + anchorMin.x * pr.w, pr.y + anchorMin.y * pr.h};
    Vec2 hi{pr.x + anchorMax.x * pr.w, pr.y + anchorMax.y * pr.h};
    // With a parent 1000 wide, anchors 0 and 1 and sizeDelta.x -40, the width is 960; pivot 0.5
    // then puts pv.x at 500 and the left edge at 20.
    Vec2 size = hi - lo + sizeDelta;
    Vec2 pv{lo.x + (hi.x - lo.x) * pivot.x + anchoredPosition.x,
            lo.y + (hi.y - lo.y) * pivot.y + anchoredPosition.y};
    return {pv.x - size.x * pivot.x, pv.y - size.y * pivot.y, size.x, size.y};
}

Vec2 ScreenImage::pivotPosition(Vec2 canvas) const {
    Rect r = rect(canvas);
    return {r.x + r.w * pivot.x, r.y + r.h * pivot.y};
}

Vec2 ScreenImage::layoutToCanvas(Vec2 p, Vec2 canvas) const {
    // Works outwards from this image, each step about that image's unscaled pivot.
    for (const ScreenImage* s = this; s; s = ParentImage(*s)) {
        Vec2 scale;
        float rot;
        if (!OwnTransform(*s, scale, rot)) continue;
        Vec2 pv = s->pivotPosition(canvas);
        p = pv + Rotate({(p.x - pv.x) * scale.x, (p.y - pv.y) * scale.y}, rot);
    }
    return p;
}

Vec2 ScreenImage::canvasToLayout(Vec2 p, Vec2 canvas) const {
    // The inverse has to undo the outermost transform first, so the parent goes before this image.
    if (const ScreenImage* parent = ParentImage(*this)) p = parent->canvasToLayout(p, canvas);
    Vec2 scale;
    float rot;
    if (!OwnTransform(*this, scale, rot)) return p;
    Vec2 pv = pivotPosition(canvas);
    Vec2 l = Rotate(p - pv, -rot);
    // A zero scale flattens the axis onto the pivot and has no inverse; the pivot's coordinate is
    // returned.
    return {pv.x + (scale.x != 0 ? l.x / scale.x : 0), pv.y + (scale.y != 0 ? l.y / scale.y : 0)};
}

void ScreenImage::corners(Vec2 canvas, Vec2 out[4]) const {
    Rect r = rect(canvas);
    out[0] = layoutToCanvas({r.x, r.y}, canvas);
    out[1] = layoutToCanvas({r.x, r.y + r.h}, canvas);
    out[2] = layoutToCanvas({r.x + r.w, r.y + r.h}, canvas);
    out[3] = layoutToCanvas({r.x + r.w, r.y}, canvas);
}

void ScreenImage::setPivotKeepRect(Vec2 p, Vec2 /*canvas*/) {
    // The rectangle's corner is anchor + anchoredPosition - sizeDelta * pivot.
    anchoredPosition += Vec2{sizeDelta.x * (p.x - pivot.x), sizeDelta.y * (p.y - pivot.y)};
    pivot = p;
}

void ScreenImage::setAnchorsKeepRect(Vec2 a, Vec2 canvas) {
    // Both rectangles must be read before the anchors change, as rect depends on them. With equal
    // anchors, sizeDelta alone is the size.
    Rect r = rect(canvas);
    Rect pr = parentRect(canvas);
    anchorMin = anchorMax = a;
    Vec2 anchor{pr.x + a.x * pr.w, pr.y + a.y * pr.h};
    sizeDelta = {r.w, r.h};
    anchoredPosition = Vec2{r.x + r.w * pivot.x, r.y + r.h * pivot.y} - anchor;
}

void ScreenImage::setPivotPosition(Vec2 canvasPoint, Vec2 canvas) {
    anchoredPosition += canvasPoint - pivotPosition(canvas);
}

bool ScreenImage::canvasToLocal(Vec2 canvasPoint, Vec2 canvas, Vec2& local) const {
    // Written even when the result is false, which means only that the point is off the canvas.
    local = canvasToLayout(canvasPoint, canvas) - pivotPosition(canvas);
    return canvasPoint.x >= 0 && canvasPoint.y >= 0 && canvasPoint.x <= canvas.x &&
           canvasPoint.y <= canvas.y;
}

}  // namespace sf
