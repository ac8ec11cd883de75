// The physics layers and object tags the game's behaviours test for. The numbers match the
// collision matrix in assets/project.json and the layers written in the scene and template
// files; the tags are the ones authored on objects.
#pragma once

#include <string>

namespace game {

namespace layer {
inline constexpr int kDefault = 0;
inline constexpr int kBlueBody = 8;      // the blue fighter's body parts (both humans in
                                         // two-player survival)
inline constexpr int kBlueWeapon = 9;    // the blue fighter's weapon parts
inline constexpr int kArena = 10;        // arena surfaces
inline constexpr int kRedBody = 11;      // the red fighter's and survival opponents' body parts
inline constexpr int kRedWeapon = 12;    // the red fighter's weapon parts
inline constexpr int kExtra = 13;        // a further layer some weapons test for
inline constexpr int kLaserWall = 16;    // laser-wall surfaces
inline constexpr int kBlueSpecial = 18;  // the blue weapon during a special move
inline constexpr int kRedSpecial = 19;   // the red weapon during a special move
inline constexpr int kPassThrough = 20;  // meets neither fighters nor weapons

// A fighter's body part, of either side.
constexpr bool IsFighterBody(int l) {
    return l == kBlueBody || l == kRedBody;
}
// The body layer of a side; in two-player survival both humans are on the blue one.
constexpr int BodyOf(bool red, bool twoPlayerSurvival) {
    return red && !twoPlayerSurvival ? kRedBody : kBlueBody;
}
// A weapon's layer during its special move (9 -> 18, 12 -> 19; others unchanged) and back.
constexpr int SpecialOf(int l) {
    return l == kBlueWeapon ? kBlueSpecial : l == kRedWeapon ? kRedSpecial : l;
}
constexpr int WeaponOf(int l) {
    return l == kBlueSpecial ? kBlueWeapon : l == kRedSpecial ? kRedWeapon : l;
}
constexpr unsigned Bit(int l) {
    return 1u << l;
}
}  // namespace layer

namespace tag {
inline constexpr const char* kWeapon = "arme";
inline constexpr const char* kHead = "tete";
inline constexpr const char* kLimb = "membre";
inline constexpr const char* kWeakPoint = "pointfaible";
inline constexpr const char* kGround = "sol";
inline constexpr const char* kBouncyGround = "rebond";
inline constexpr const char* kWall = "mur";
inline constexpr const char* kErasable = "efface";  // hidden when a survival run ends
// Menu buttons found by tag rather than name.
inline constexpr const char* kOnePlayerButton = "Player1";
inline constexpr const char* kTwoPlayerButton = "Player2";
inline constexpr const char* kHomeButton = "home";

inline bool IsBodyPart(const std::string& t) {
    return t == kHead || t == kLimb || t == kWeakPoint;
}
inline bool IsGround(const std::string& t) {
    return t == kGround || t == kBouncyGround;
}
}  // namespace tag

}  // namespace game
