// The data tables of the drawable components: the fields each one reads from an object's
// "sprite", "text", "line", "particles", "texture", "screenImage" and "camera".
#include "engine/render/Components.hpp"

namespace sf {

namespace {

// A field that sets two members to the one value it reads (both ends, both anchors).
template <class C, class V>
std::function<void(C&, FieldSource&)> Both(V C::*first, V C::*second) {
    // The codec reads into the first member and the result is copied to the second, so a width of
    // 0.2 leaves startWidth and endWidth both at 0.2.
    return [first, second](C& c, FieldSource& s) {
        FieldCodec<V>::read(c.*first, s);
        c.*second = c.*first;
    };
}

// A field of two numbers, [low, high], into two members.
template <class C>
std::function<void(C&, FieldSource&)> Range(float C::*low, float C::*high) {
    // The pair is read as one Vec2, x going to the low member and y to the high one: a particle
    // size of [0.1, 0.3] sets startSizeMin to 0.1 and startSizeMax to 0.3.
    return [low, high](C& c, FieldSource& s) {
        Vec2 v;
        FieldCodec<Vec2>::read(v, s);
        c.*low = v.x, c.*high = v.y;
    };
}

// Sorting layer by name (default: the project's "Default" layer) and order within it.
template <class T>
void DescribeSort(TypeBuilder<T>& t) {
    // One lambda serves both the present and the absent key. SortKey starts at layer index 0,
    // which need not be the layer called "Default", so a missing key still has to ask the source
    // for the index.
    auto layer = [](T& c, FieldSource& s) { c.sort.sortingLayer = s.sortingLayer(); };
    t.custom("layer", layer, "sorting layer", "draw order group, by name")
        .whenAbsent(layer)
        .custom(
            "order", [](T& c, FieldSource& s) { FieldCodec<int32_t>::read(c.sort.order, s); },
            "int", "draw order within the sorting layer");
}

// Reports a side outside 1 to kMaxSide, so 0 and 4097 both fail. The message spells out the limit
// and has to change together with the constant.
void ReadSide(int& side, FieldSource& s) {
    FieldCodec<int32_t>::read(side, s);
    if (side < 1 || side > WritableTexture::kMaxSide) s.fail("texture size must be 1..4096");
}

}  // namespace

void Sprite::Describe(TypeBuilder<Sprite>& t) {
    t.custom(
         "art", [](Sprite& c, FieldSource& s) { c.art = s.art(); }, "art",
         "a name of the art library, or inline primitives")
        .field("color", &Sprite::color, "tint")
        .field("flipX", &Sprite::flipX)
        .field("flipY", &Sprite::flipY)
        .field("enabled", &Sprite::enabled);
    DescribeSort(t);
}

// The "size" key fills fontSize, in points, and pointSize turns points into world units: the
// defaults 24 and 0.04 make text 0.96 units tall.
void TextLabel::Describe(TypeBuilder<TextLabel>& t) {
    t.field("text", &TextLabel::text)
        .field("color", &TextLabel::color)
        .field("size", &TextLabel::fontSize, "points")
        .field("pointSize", &TextLabel::pointSize, "world units per point")
        .field("bold", &TextLabel::bold)
        .choice(
            "align", &TextLabel::align,
            {{"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}})
        .field("enabled", &TextLabel::enabled);
    DescribeSort(t);
}

// The shared "color" and "width" keys are listed ahead of the single-end ones because Both
// overwrites both members; applied after them, it would wipe out a separate startColor or
// endWidth. Applied first, a width of 0.2 with an endWidth of 0 gives a line tapering from 0.2 to
// nothing.
void LineStrip::Describe(TypeBuilder<LineStrip>& t) {
    t.field("points", &LineStrip::points)
        .field("world", &LineStrip::useWorldSpace, "false: points in the object's frame")
        .custom("color", Both(&LineStrip::startColor, &LineStrip::endColor), "colour", "both ends")
        .field("startColor", &LineStrip::startColor)
        .field("endColor", &LineStrip::endColor)
        .custom("width", Both(&LineStrip::startWidth, &LineStrip::endWidth), "float",
                "world units, both ends")
        .field("startWidth", &LineStrip::startWidth, "world units")
        .field("endWidth", &LineStrip::endWidth, "world units")
        .field("enabled", &LineStrip::enabled);
    DescribeSort(t);
}

// The finishing step reserves room for particles, so it depends on fields such as burst and rate
// having their authored values. Room worked out from the defaults could be too small for a bigger
// burst, and playing would then allocate.
void ParticleEmitter::Describe(TypeBuilder<ParticleEmitter>& t) {
    t.field("startColor", &ParticleEmitter::startColor)
        .field("endColor", &ParticleEmitter::endColor)
        .custom("size", Range(&ParticleEmitter::startSizeMin, &ParticleEmitter::startSizeMax),
                "vec2", "smallest and largest, world units")
        .custom("speed", Range(&ParticleEmitter::startSpeedMin, &ParticleEmitter::startSpeedMax),
                "vec2", "slowest and fastest, world units per second")
        .field("lifetime", &ParticleEmitter::startLifetime, "seconds")
        .field("sizeLimit", &ParticleEmitter::sizeLimit,
               "largest start size; a range past it is scaled down (0: none)")
        .field("speedLimit", &ParticleEmitter::speedLimit,
               "largest start speed; a range past it is scaled down (0: none)")
        .field("lifetimeLimit", &ParticleEmitter::lifetimeLimit, "longest lifetime (0: none)")
        .field("gravity", &ParticleEmitter::gravity, "world units per second squared, down")
        .field("drag", &ParticleEmitter::drag, "per second")
        .field("spread", &ParticleEmitter::spread, "degrees around the object's up axis")
        .field("burst", &ParticleEmitter::burst, "particles emitted at play")
        .field("rate", &ParticleEmitter::rate, "particles per second while playing")
        .field("duration", &ParticleEmitter::duration, "seconds of emission")
        .field("loop", &ParticleEmitter::loop)
        .field("playOnEnable", &ParticleEmitter::playOnEnable)
        .field("trail", &ParticleEmitter::trail)
        .field("trailColor", &ParticleEmitter::trailColor)
        .field("trailLength", &ParticleEmitter::trailLength, "seconds of motion")
        .finish([](ParticleEmitter& p, FieldSource&) { p.reserveRoom(); });
    DescribeSort(t);
}

// Width and height start at 0 in the class, so an absent key has to set 16 itself. The pixels are
// sized in the finishing step because resize needs both sides: a table with only a width of 64
// ends as 64 by 16.
void WritableTexture::Describe(TypeBuilder<WritableTexture>& t) {
    auto side16 = [](int& side) { side = 16; };
    t.custom(
         "width", [](WritableTexture& x, FieldSource& s) { ReadSide(x.width, s); }, "int",
         "pixels, 1..4096 (default 16)")
        .whenAbsent([side16](WritableTexture& x, FieldSource&) { side16(x.width); })
        .custom(
            "height", [](WritableTexture& x, FieldSource& s) { ReadSide(x.height, s); }, "int",
            "pixels, 1..4096 (default 16)")
        .whenAbsent([side16](WritableTexture& x, FieldSource&) { side16(x.height); })
        .field("size", &WritableTexture::size, "world units")
        .field("enabled", &WritableTexture::enabled)
        .finish([](WritableTexture& x, FieldSource&) { x.resize(x.width, x.height); });
    DescribeSort(t);
}

// This component has its own order member and no SortKey, so DescribeSort is not used. The
// "anchor" key sets both anchors to one point, such as [0, 1] for the parent's top left corner,
// and is listed before anchorMin and anchorMax so that either can still differ.
void ScreenImage::Describe(TypeBuilder<ScreenImage>& t) {
    t.custom(
         "art", [](ScreenImage& c, FieldSource& s) { c.art = s.art(); }, "art",
         "drawn over the rectangle (null: a plain rectangle)")
        .field("color", &ScreenImage::color)
        .field("enabled", &ScreenImage::enabled)
        .custom("anchor", Both(&ScreenImage::anchorMin, &ScreenImage::anchorMax), "vec2",
                "both anchors, 0..1 of the parent rectangle")
        .field("anchorMin", &ScreenImage::anchorMin)
        .field("anchorMax", &ScreenImage::anchorMax)
        .field("pivot", &ScreenImage::pivot, "0..1 of the rectangle")
        .field("position", &ScreenImage::anchoredPosition, "pivot from the anchor, canvas units")
        .field("size", &ScreenImage::sizeDelta, "canvas units")
        .field("order", &ScreenImage::order);
}

// The "layers" key replaces the mask, while "excludeLayers" clears bits from whatever the mask
// holds at that moment, so it has to be applied second. With "layers" left out the mask is still
// 0xFFFFFFFF, and excluding 0x8 leaves 0xFFFFFFF7.
void Camera::Describe(TypeBuilder<Camera>& t) {
    t.field("size", &Camera::viewSize, "half the view height, world units")
        .field("background", &Camera::background)
        .custom(
            "layers", [](Camera& c, FieldSource& s) { c.cullingMask = ReadLayerMask(s); }, "layers",
            "the layers drawn (default: all)")
        .custom(
            "excludeLayers", [](Camera& c, FieldSource& s) { c.cullingMask &= ~ReadLayerMask(s); },
            "layers", "layers left out")
        .field("depth", &Camera::depth, "cameras draw in depth order")
        .field("clear", &Camera::clear, "fill the background first");
}

}  // namespace sf
