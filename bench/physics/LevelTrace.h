#pragma once
// The bodies, colliders and motion of a level as the physics glue saw them at each physics step,
// recorded from a headless run (record_physics_trace) and replayed by bench_physics_level.
//
// The file is text, one change per line, each step's changes ended by a line "S":
//   O id parent layer active          an object (parent -1 at the root), then its local pose:
//   P id px py pz qw qx qy qz sx sy sz
//   H id parent                       a new parent (a P with the local pose under it follows)
//   L id layer       A id active      layer and own active flag
//   B cid id shape a b c cx cy cz trigger enabled
//                                     a collider on object id: shape 0 box (a b c = size), 1 sphere
//                                     (a = radius), 2 capsule (a = radius, b = height, c = axis);
//                                     centre; flags
//   E cid enabled    T cid trigger    a collider's flags changed
//   R id kinematic mass gravity       a rigid body on object id
//   K id kinematic                    the body switched kind
//   J id connected kind collide ax ay az xx xy xz sx sy sz l1 l2 l3
//                                     a joint on object id's body to the body of object connected (-1:
//                                     the world): kind 0 cone-twist, 1 hinge; whether the two still
//                                     collide; its anchor, axis and swing axis in the object's local
//                                     space; limits in degrees (cone-twist: swing 1, swing 2, twist;
//                                     hinge: least, greatest, 1 if limited). Its rest pose is the two
//                                     objects' poses where it appears; it goes with either object.
//   X id                              the object and its components were removed
// Dynamic bodies' poses and velocities are not recorded: the simulation moves them (a thrown rider
// falls from where it was let go).

#include <array>
#include <string>
#include <vector>

namespace bench {

struct TraceOp {
    char kind = 'S';
    int id = 0;
    int arg = 0;               ///< parent, layer, flag, object of a collider, kind or connected object
    std::array<float, 14> v{}; ///< the numbers that follow
};

struct LevelTrace {
    /// ops[i] are the changes made before physics step i
    std::vector<std::vector<TraceOp>> steps;
    int objectCount = 0;
    int colliderCount = 0;
};

/// @throw std::runtime_error naming the file and line when the trace cannot be read
LevelTrace loadTrace(const std::string& path);
void saveTrace(const LevelTrace& trace, const std::string& path);

} // namespace bench
