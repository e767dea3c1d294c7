#!/usr/bin/env python3
"""Write the Track of assets/scenes/Level_1..18.json from the layouts below, and the build list.

Each level keeps its own objects outside "Track" as they are (services, light, HUD, ...); this script
replaces the Track root (the player rig, the camera rig, the roofs, rails, pieces and hazards) and the
camera objects it owns, keeping Track's other children (those whose names the layouts do not give). Run it from the project root after changing a layout:

    scripts/make-levels.py

The lanes: the player starts at X 0 and the road is 5 m wide, so steering reaches X -2.5 and +2.5
exactly by dragging past the edge. Pieces lie across the road at X -2.3 or +2.3 ("left"/"right"), so
only a stick at that edge picks them; hazards lie in the middle (|X| < 1.25) or at an edge, so a
player who holds still meets the middle ones. After a roof rail the player lands at X 0.
"""

import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SPEED = 8.0  # the player's forward speed, m/s
RAIL_Y = 1.5  # rail centre above the rail object
RAIL_THICK = 0.25
STICK_Y = 0.7  # the pieces folder above the character
STICK_RADIUS = 0.11


def v(*xs):
    return [round(float(x), 4) for x in xs]


def mesh(name, material, position=None, scale=None, rotation=None, mesh_name="cube", active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if position:
        o["position"] = v(*position)
    if rotation:
        o["rotation"] = v(*rotation)
    if scale:
        o["scale"] = v(*scale)
    o["components"] = [
        {"type": "MeshFilter", "fields": {"mesh": mesh_name}},
        {"type": "MeshRenderer", "fields": {"material": material}},
    ]
    return o


# ---- the player -------------------------------------------------------------------------------


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
        found = find(o.get("children", []), name)
        if found:
            return found
    return None


def player_rig(model):
    return {
        "id": "player",
        "name": "Player",
        "layer": "Player",
        "position": [0, 0, 0],
        "components": [
            {"type": "Player", "fields": {
                "_piecesFolder": {"ref": "player/Pieces"},
                "_meltEffect": {"ref": "sparks"},
                "_fracture": "templates/StickFracture"}},
            {"type": "PlayerMovement", "fields": {
                "_forwardSpeed": SPEED, "_horizontalSpeed": 6, "_jumpPower": 4,
                "_rigidbody": {"ref": "player"}, "_groundRay": {"ref": "player/Ground ray"}}},
            {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 60}},
            {"type": "CapsuleCollider", "fields": {
                "isTrigger": True, "radius": 0.35, "height": 1.8, "center": [0, 0.9, 0]}},
            {"type": "CollectablesPicker"},
            {"type": "Health", "fields": {"_maxPoints": 3}},
        ],
        "children": [
            model,
            # Pieces are unscaled (riders sit on them); the thin look is their mesh child's scale.
            {"name": "Pieces", "position": v(0, STICK_Y, 0.5), "children": [{
                "name": "Start piece", "layer": "Stick",
                "components": [
                    {"type": "BoxCollider", "fields": {"size": [0.308, 0.308, 0.9]}},
                    {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 0.3}},
                    {"type": "PlayerCollider"}],
                "children": [{
                    "name": "Mesh", "layer": "Stick", "scale": [0.22, 0.22, 1.0], "components": [
                        {"type": "MeshFilter", "fields": {"mesh": "meshes/stick_piece.obj"}},
                        {"type": "MeshRenderer", "fields": {"material": "materials/Stick"}}]}]}]},
            {"name": "Ground ray", "position": [0, 0.2, 0], "rotation": [90, 0, 0]},
        ],
    }


def particles(fields):
    return {"type": "ParticleSystem", "fields": fields}


def melt_sparks():
    return {"id": "sparks", "name": "Melt sparks", "components": [
        {"type": "LastPieceHook"},
        particles({"maxParticles": 80, "startLifetime": [0.3, 0.6], "startSpeed": [1.5, 3.0],
                   "startSize": [0.08, 0.16], "sizeOverLifetime": [1, 0.2], "gravity": 6,
                   "emission": {"rateOverTime": 60},
                   "shape": {"type": "Cone", "radius": 0.1, "angle": 35},
                   "colorOverLifetime": [1, 1, 1, 0]})]}


# ---- cameras ----------------------------------------------------------------------------------


def camera_rig(level):
    """The follow points, the virtual cameras, the wind and the end-of-level effects."""
    confetti = {"name": "Confetti", "active": False, "position": [0, 3.5, -1], "components": [particles({
        "playOnAwake": True, "maxParticles": 400, "duration": 1.5, "looping": True,
        "startLifetime": [1.5, 2.5], "startSpeed": [2, 5], "startSize": [0.12, 0.22],
        "startColorMin": "#ff3b6b", "startColorMax": "#ffe14a", "gravity": 3,
        "emission": {"rateOverTime": 80, "bursts": [{"time": 0, "count": 120}]},
        "shape": {"type": "Box", "boxSize": [7, 0.5, 4]}, "simulationSpace": "World",
        "colorOverLifetime": [1, 1, 1, 0.6]})]}
    smoke = {"name": "Smoke", "active": False, "position": [0, 0.5, 1], "components": [particles({
        "playOnAwake": True, "maxParticles": 200, "duration": 2, "looping": True,
        "startLifetime": [1.5, 2.5], "startSpeed": [0.5, 1.2], "startSize": [0.6, 1.0],
        "sizeOverLifetime": [1, 3], "startColorMin": "#4a4a4acc", "startColorMax": "#8a8a8acc",
        "gravity": -0.6, "emission": {"rateOverTime": 35, "bursts": [{"time": 0, "count": 30}]},
        "shape": {"type": "Sphere", "radius": 1.2}, "colorOverLifetime": [1, 1, 1, 0]})]}
    rig = {
        "id": "rig", "name": "Camera rig",
        "components": [
            {"type": "PlayerHook", "fields": {
                "_followAxes": [0, 1, 1], "hookRotation": False, "followSmoothness": 0.12}},
            {"type": "LevelEffects", "fields": {
                "_winEffect": {"ref": "rig/Confetti"}, "_loseEffect": {"ref": "rig/Smoke"}}}],
        "children": [
            {"name": "Camera point", "components": [{"type": "CameraPoint"}, {"type": "CameraMark"}]},
            confetti, smoke,
        ],
    }

    def vcam(name, priority, rotation, distance, offset, extra, damping=(0, 0, 0), keep=True, noise_seed=0):
        fields = {"priority": priority, "fieldOfView": 60,
                  "framing": {"cameraDistance": distance, "screenOffset": list(offset),
                              "damping": list(damping), "viewMargin": 0.22},
                  "noise": {"seed": noise_seed, "frequency": 6}}
        if keep:
            fields["keepInView"] = {"ref": "sparks"}
        return {"name": name, "rotation": v(*rotation), "components": [
            {"type": "VirtualCamera", "fields": fields},
            {"type": "CameraAutoFollow", "fields": {"_follow": True}}] + extra}

    player_cam = vcam("Player camera", 10, (24, 0, 0), 6.5, (0, -0.12), [{"type": "PlayerCamera"}], noise_seed=1)
    run_cam = vcam("Run camera", 5, (38, 0, 0), 8.5, (0, -0.18), [
        {"type": "SetCameraPriorityOnGameRun", "fields": {"_priority": 20}},
        {"type": "CameraZoom"},
        {"type": "GameStateCameraShake", "fields": {
            "_winShake": "resources/WinShake", "_loseShake": "resources/LoseShake"}}],
        damping=(0, 0.25, 0.1), noise_seed=2)
    win_cam = vcam("Win camera", 0, (35, 195, 0), 9.5, (0, 0.05), [
        {"type": "SetCameraPriorityOnGameWin", "fields": {"_priority": 30}},
        {"type": "GameStateCameraShake", "fields": {"_winShake": "resources/WinShake"}}],
        keep=False, noise_seed=3)
    main = {"name": "Main Camera", "position": [0, 6.5, -6.5], "rotation": [36, 0, 0], "components": [
        {"type": "Camera", "fields": {"main": True, "fieldOfView": 60, "backgroundColor": "#8fd3ff",
                                      "farClipPlane": 600}}]}
    wind = {"name": "Wind", "components": [
        {"type": "AttachSelfToCameraOnStart", "fields": {"_isZeroLocalPosition": False, "swift": [0, -1, 14]}},
        particles({"playOnAwake": True, "maxParticles": 120, "startLifetime": [1.2, 1.8],
                   "startSpeed": [0, 0], "startSize": [0.04, 0.07], "startColorMin": "#ffffffb0",
                   "startColorMax": "#ffffffff", "emission": {"rateOverTime": 0},
                   "shape": {"type": "Box", "boxSize": [9, 6, 3]}, "simulationSpace": "World",
                   "blend": "Additive"}),
        {"type": "SpeedWindEffect", "fields": {"_defaultRateOverTime": 45}}]}
    return [rig, melt_sparks(), main, player_cam, run_cam, win_cam, wind]


# ---- the road ---------------------------------------------------------------------------------


def roof(name, z0, z1, y):
    """A stretch of road on top of a building: the road's top is at y."""
    length = z1 - z0
    zc = (z0 + z1) / 2
    return {"name": name, "layer": "Ground", "position": v(0, y, zc), "components": [
        {"type": "BoxCollider", "fields": {"size": v(400, 1, length), "center": [0, -0.5, 0]}}],
        "children": [
            mesh("Surface", "materials/Road", (0, -0.1, 0), (6, 0.2, length)),
            mesh("Left edge", "materials/RoadEdge", (-3.05, 0, 0), (0.2, 0.25, length)),
            mesh("Right edge", "materials/RoadEdge", (3.05, 0, 0), (0.2, 0.25, length)),
            mesh("Building", "materials/Building", (0, -10.2, 0), (7.2, 20, length)),
            mesh("Ledge", "materials/RoadEdge", (0, -0.25, length / 2 - 0.1), (7.4, 0.3, 0.2)),
        ]}


def gap_plane(name, z0, z1, y):
    """No road to stand on, but the finger still finds a point under the gap (an invisible plane)."""
    return {"name": name, "layer": "Ground", "position": v(0, y, (z0 + z1) / 2), "components": [
        {"type": "BoxCollider", "fields": {"size": v(400, 0.2, z1 - z0), "center": [0, -0.1, 0]}}]}


def piece(name, x, z, y):
    return {"template": "templates/StickPiece", "name": name, "position": v(x, y + STICK_Y, z),
            "rotation": [0, 90, 0]}


def melting_zone(name, x, z, length, y, width=2.5):
    return {"template": "templates/MeltingZone", "name": name, "position": v(x, y, z + length / 2),
            "overrides": [
                {"object": "", "components": [{"type": "BoxCollider", "fields": {"size": v(width, 2.4, length)}}]},
                {"object": "Floor", "scale": v(width, 0.04, length)},
                {"object": "Heat", "scale": v(width, 2.4, length)}]}


class Rail:
    """A pair of rails over a gap between two roofs."""

    def __init__(self, ident, z, spacing, length, pitch, y, expected_pieces):
        self.ident, self.z, self.spacing, self.length, self.pitch, self.y = ident, z, spacing, length, pitch, y
        self.expected = expected_pieces
        self.drop = length * math.tan(math.radians(pitch))

    @property
    def exit_y(self):
        return self.y - self.drop

    def objects(self):
        d, length = self.spacing, self.length
        qx = math.sin(math.radians(self.pitch) / 2)
        # The slide sinks at the rail's slope: vertical speed = factor * sin(qx) * length * speed factor.
        angle_factor = -(SPEED * math.tan(math.radians(self.pitch))) / (math.sin(qx) * length) if self.pitch else -72
        hang = RAIL_Y + RAIL_THICK / 2 + STICK_RADIUS - STICK_Y  # the character's height below the stick
        rail_id = self.ident
        rails = [mesh(f"Rail {i}", "materials/Rail", (sx * d / 2, RAIL_Y, length / 2), (RAIL_THICK, RAIL_THICK, length))
                 for i, sx in enumerate((-1, 1))]
        posts = [mesh(f"Post {i}", "materials/Rail", (sx * d / 2, RAIL_Y / 2 - 5, zz), (0.2, RAIL_Y + 10, 0.2))
                 for i, (sx, zz) in enumerate(((-1, 0.3), (1, 0.3), (-1, length - 0.3), (1, length - 0.3)))]
        spark = lambda name, x: {"name": name, "position": v(x, 0, 0), "components": [particles({
            "playOnAwake": True, "maxParticles": 120, "startLifetime": [0.2, 0.45], "startSpeed": [2, 4],
            "startSize": [0.06, 0.12], "gravity": 9, "emission": {"rateOverTime": 90},
            "shape": {"type": "Cone", "radius": 0.05, "angle": 50}, "blend": "Additive",
            "material": "materials/Spark", "colorOverLifetime": [1, 1, 1, 0]})]}
        # Switched on for the slide: its sparks start and its source loops the slide sound until it goes off.
        slide = {"name": "Slide effect", "active": False, "position": v(0, RAIL_Y + RAIL_THICK / 2, 1.0),
                 "components": [{"type": "DestroyOnPostgame", "fields": {"_delay": 1.5}},
                                {"type": "AudioSource", "fields": {
                                    "clip": "sounds/rail_slide", "loop": True, "playOnAwake": True}}],
                 "children": [spark("Left sparks", -d / 2), spark("Right sparks", d / 2)]}
        detector = lambda name, zz, size: {"name": name, "layer": "Track", "position": v(0, 1.5, zz), "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, "size": v(*size)}},
            {"type": "PlayerOnceTouchDetector"}]}
        return [{
            "id": rail_id, "name": f"Roof rail {self.ident}", "position": v(0, self.y, self.z),
            "rotation": v(self.pitch, 0, 0),
            "components": [{"type": "RoofRail", "fields": {
                "_distance": d, "_cameraDistanceEffect": 2.5 + 0.35 * d,
                "_railBeginAnchor": v(hang, 1.0),
                "_nextRoadStartAnchor": v(-self.drop, length + 1.5 + self.expected),
                "_playerSpeedFactor": 1.0, "_jumpHeightt": 2.0, "_angleFactor": round(angle_factor, 5),
                "_rails": [{"ref": f"{rail_id}/Rail 0"}, {"ref": f"{rail_id}/Rail 1"}],
                "_playerEnterDetector": {"ref": f"{rail_id}/Entry"},
                "_playerFinishDetector": {"ref": f"{rail_id}/Exit"},
                "_slideEffect": {"ref": f"{rail_id}/Slide effect"}}}],
            "children": rails + posts + [detector("Entry", 0, (12, 4, 0.6)), detector("Exit", length, (60, 6, 0.6)), slide],
        }]


# ---- passengers, obstacles and the finish zone --------------------------------------------------

LANE_X = {"left": -2.3, "right": 2.3, "middle": 0.0}


def passengers(side, z0, count, y, spacing=2.0):
    """A row of passengers waiting on the road, facing the player; each sounds when it is thrown."""
    out = []
    for i in range(count):
        z = z0 + spacing * i
        out.append({"template": "templates/Passenger", "name": f"Passenger z{int(z)}",
                    "position": v(LANE_X[side], y, z), "rotation": [0, 180, 0],
                    "children": [{"name": "Thrown sound", "components": [
                        {"type": "AudioSource"},
                        {"type": "AudioPlayer", "fields": {"audioResource": "resources/PassengerThrownSound"}},
                        {"type": "PlayOnKickOut"}]}]})
    return out


def obstacle(z0, y):
    """A barrier across the road above the character's head: riders on the stick hit it and fly off."""
    return {"template": "templates/Obstacle", "name": f"Barrier z{int(z0)}", "position": v(0, y, z0)}


BLOCK_LENGTH = 4.0
MULTIPLIERS = (1, 2, 3, 4, 5, 6, 7, 8, 9, 10)


def finish_zone(z0, y, roof_start):
    """The finish line, the multiplier blocks after it (x1 to x10, labelled), the slow melting zone under
    them that uses the stick up block by block, a hot one at the end for a stick that outlasts them all,
    and the last roof."""
    first = 4.0  # the first block starts this far after the line
    blocks = []
    for i, m in enumerate(MULTIPLIERS):
        blocks.append({"template": "templates/MultiplierBlock", "id": f"block{m}", "name": f"Multiplier x{m}",
                       "position": v(0, 0, first + BLOCK_LENGTH * (i + 0.5)),
                       "overrides": [
                           {"object": "", "components": [{"type": "FinishMultiplier", "fields": {
                               "_multiplier": m, "_effect": {"ref": f"block{m}/Effect"}}}]},
                           {"object": "Tile", "components": [{"type": "MeshRenderer", "fields": {
                               "material": f"materials/MultiplierBlock{i + 1}"}}]}]})
    line = {"template": "templates/FinishLine", "name": "Finish line", "position": v(0, y, z0), "children": blocks}
    zone_length = first + BLOCK_LENGTH * len(MULTIPLIERS)
    slow = melting_zone("Finish melting zone", 0, z0 + first, zone_length - first, y, width=12)
    slow["overrides"][0]["components"].append({"type": "Melter", "fields": {"_meltSpeed": FINISH_MELT_SPEED}})
    slow["overrides"] += [{"object": "Floor", "active": False}, {"object": "Heat", "active": False}]  # tiles show
    final = melting_zone("Final melting zone", 0, z0 + zone_length, 12, y, width=12)
    final["overrides"][0]["components"].append({"type": "Melter", "fields": {"_meltSpeed": 2.5}})
    return [line, slow, final, roof("Roof (last)", roof_start, z0 + zone_length + 30, y)]


FINISH_MELT_SPEED = 0.4


# ---- levels -----------------------------------------------------------------------------------


def step_z(step):
    """Where a step starts along Z."""
    return step[1] if step[0] in ("log", "obstacle", "finish") else step[2]


def all_steps(layout):
    """The layout's steps with its listed passengers (rows of two) and obstacles merged in by Z."""
    extra = [("passengers", side, z, 2) for side, z in layout.get("passengers", [])]
    extra += [("obstacle", z) for _, z in layout.get("obstacles", [])]  # a barrier spans the road
    steps = list(layout["steps"])
    for e in sorted(extra, key=step_z):
        at = next((i for i, s in enumerate(steps) if step_z(s) > step_z(e)), len(steps))
        steps.insert(at, e)
    return steps


def build_track(layout, model):
    """layout: the level's plan as a list of ("kind", ...) steps along Z; model: the character's look."""
    objs = [player_rig(model)]
    y = 0.0
    roof_start = -20.0
    n = 0
    for step in all_steps(layout):
        kind = step[0]
        if kind == "pieces":
            _, side, z0, count = step
            x = {"left": -2.3, "right": 2.3, "middle": 0.0}[side]
            for i in range(count):
                n += 1
                objs.append(piece(f"Piece ({n})", x, z0 + 1.6 * i, y))
        elif kind == "melt":
            _, side, z0, length = step
            x = {"left": -2.0, "right": 2.0, "middle": 0.0}[side]
            objs.append(melting_zone(f"Melting zone z{int(z0)}", x, z0, length, y))
        elif kind == "heap":
            _, side, z0 = step
            x = {"left": -2.2, "right": 2.2, "middle": 0.0}[side]
            objs.append({"template": "templates/Heap", "name": f"Heap z{int(z0)}", "position": v(x, y + 0.7, z0)})
        elif kind == "log":
            _, z0 = step
            objs.append({"template": "templates/Log", "name": f"Log z{int(z0)}", "position": v(0, y, z0)})
        elif kind == "rail":
            _, ident, z0, spacing, length, pitch, expected = step
            rail = Rail(ident, z0, spacing, length, pitch, y, expected)
            objs.append(roof(f"Roof (to z{int(z0)})", roof_start, z0, y))
            objs.append(gap_plane(f"Gap under rail {ident}", z0, z0 + length, (y + rail.exit_y) / 2))
            objs += rail.objects()
            roof_start = z0 + length
            y = rail.exit_y
        elif kind == "passengers":
            _, side, z0, count = step
            objs += passengers(side, z0, count, y)
        elif kind == "obstacle":
            _, z0 = step
            objs.append(obstacle(z0, y))
        elif kind == "finish":
            _, z0 = step
            objs += finish_zone(z0, y, roof_start)
        else:
            raise ValueError(kind)
    return {"name": "Track", "children": objs + camera_rig(layout)}


LEVELS = {
    1: {"reward": 50, "steps": [
        ("pieces", "right", 10, 4),
        ("passengers", "right", 18, 2),
        ("melt", "middle", 22, 10),
        ("pieces", "left", 36, 6),
        ("melt", "right", 38, 14),
        ("passengers", "left", 46, 2),
        ("rail", "A", 66, 4, 16, 0, 11),
        ("pieces", "right", 100, 6),
        ("passengers", "right", 112, 2),
        ("melt", "middle", 116, 12),
        ("log", 134),
        ("melt", "left", 142, 12),
        ("rail", "B", 160, 8, 14, 4, 17),
        ("passengers", "middle", 180, 1),
        ("heap", "middle", 186),
        ("obstacle", 194),
        ("finish", 200),
    ]},
    2: {"reward": 60, "steps": [
        ("pieces", "left", 10, 3),
        ("passengers", "left", 16, 2),
        ("melt", "middle", 20, 12),
        ("rail", "A", 40, 2, 12, 3, 4),
        ("pieces", "right", 64, 3),
        ("melt", "left", 66, 14),
        ("passengers", "right", 70, 2),
        ("heap", "middle", 90),
        ("melt", "middle", 100, 10),
        # the pieces before this rail make the stick long enough for it: skip them and it breaks
        ("pieces", "left", 116, 4),
        ("passengers", "left", 124, 2),
        ("rail", "B", 140, 8, 16, 0, 11),
        ("pieces", "right", 172, 4),
        ("melt", "middle", 180, 10),
        ("passengers", "right", 184, 1),
        ("log", 196),
        ("obstacle", 204),
        ("finish", 212),
    ]},
    3: {"reward": 70, "steps": [
        ("pieces", "right", 10, 5),
        ("passengers", "right", 20, 2),
        ("melt", "middle", 22, 12),
        ("melt", "left", 40, 10),
        ("rail", "A", 56, 3, 14, 0, 6),
        ("pieces", "left", 84, 6),
        ("melt", "right", 88, 12),
        ("passengers", "left", 94, 2),
        ("log", 110),
        ("pieces", "right", 120, 5),
        ("melt", "left", 124, 10),
        ("passengers", "right", 130, 2),
        ("rail", "B", 148, 6, 16, 5, 17),
        ("passengers", "right", 172, 1),
        ("heap", "left", 180),
        ("melt", "middle", 186, 8),
        ("obstacle", 200),
        ("finish", 210),
    ]},
}



# Levels 4 to 18: 30 to 60 seconds each, harder as they go (docs/gameplay.md, "The level curve").
# Besides the track steps, a layout may give:
#   "coins": rows of coins on the road, (x, z0, count), 1.5 m apart;
#   "magnets": magnet coins in threes, (x, z0), 2 m apart;
#   "cures": cure bonuses, (x, z);
#   "passengers": (side, z) and "obstacles": (side, z), for the passenger and obstacle writers to place.
# The scene of a new level is made from Level_3's objects outside the track the first time.
LEVELS.update({
    4: {"steps": [  # warm-up at full length: one rail, both edges, middle zones
        ("pieces", "right", 12, 4),
        ("melt", "middle", 26, 10),
        ("pieces", "left", 42, 5),
        ("melt", "right", 46, 12),
        ("rail", "A", 76, 4, 14, 0, 10),
        ("pieces", "right", 108, 5),
        ("melt", "left", 112, 12),
        ("pieces", "left", 136, 4),
        ("melt", "middle", 148, 10),
        ("pieces", "right", 172, 4),
        ("melt", "left", 178, 12),
        ("melt", "middle", 206, 8),
        ("finish", 250),
    ], "coins": [(0, 60, 8), (0, 186, 8)], "magnets": [(1.5, 96), (-1.5, 160)], "cures": [(0, 130), (0, 230)],
        "passengers": [("left", 140), ("right", 176)], "obstacles": []},
    5: {"steps": [  # heaps: the middle is in the way
        ("pieces", "left", 12, 5),
        ("heap", "middle", 30),
        ("melt", "right", 34, 14),
        ("pieces", "right", 56, 5),
        ("heap", "left", 70),
        ("melt", "middle", 78, 10),
        ("rail", "A", 100, 5, 14, 0, 11),
        ("pieces", "left", 132, 4),
        ("heap", "right", 150),
        ("melt", "middle", 154, 12),
        ("pieces", "right", 176, 4),
        ("heap", "middle", 196),
        ("melt", "left", 200, 14),
        ("finish", 262),
    ], "coins": [(0, 16, 6), (-1.8, 100 - 30, 6), (0, 224, 10)], "magnets": [(1.5, 120), (-1.5, 236)],
        "cures": [(0, 128), (0, 246)], "passengers": [("right", 60)], "obstacles": [("middle", 220)]},
    6: {"steps": [  # logs, and zones that swap sides: a slalom
        ("pieces", "right", 12, 5),
        ("log", 30),
        ("melt", "left", 36, 10),
        ("melt", "right", 52, 10),
        ("pieces", "left", 66, 4),
        ("log", 80),
        ("melt", "left", 86, 10),
        ("melt", "right", 102, 10),
        ("rail", "A", 124, 5, 14, 0, 10),
        ("pieces", "right", 156, 5),
        ("log", 172),
        ("melt", "left", 178, 10),
        ("melt", "middle", 196, 8),
        ("pieces", "left", 212, 3),
        ("log", 228),
        ("melt", "right", 232, 12),
        ("finish", 276),
    ], "coins": [(0, 44, 6), (0, 138 + 20, 6), (0, 248, 8)], "magnets": [(-1.5, 60), (1.5, 186)],
        "cures": [(0, 118), (0, 262)], "passengers": [("left", 90)], "obstacles": [("right", 200)]},
    7: {"steps": [  # pitched rails: the road goes down, and a longer stick is needed
        ("pieces", "left", 12, 6),
        ("melt", "right", 16, 14),
        ("melt", "middle", 40, 10),
        ("rail", "A", 62, 6, 16, 4, 8),
        ("pieces", "right", 96, 5),
        ("melt", "left", 100, 12),
        ("log", 122),
        ("pieces", "left", 132, 4),
        ("melt", "right", 136, 12),
        ("rail", "B", 162, 7, 16, 5, 14),
        ("pieces", "right", 198, 4),
        ("heap", "left", 214),
        ("melt", "middle", 220, 10),
        ("finish", 270),
    ], "coins": [(0, 80, 8), (0, 240, 10)], "magnets": [(1.5, 30), (-1.5, 112), (1.5, 232)],
        "cures": [(0, 90), (0, 258)], "passengers": [("right", 104)], "obstacles": [("left", 230)]},
    8: {"steps": [  # two zones side by side: one free lane
        ("pieces", "right", 12, 5),
        ("melt", "middle", 30, 12),
        ("melt", "left", 30, 12),
        ("pieces", "left", 52, 5),
        ("melt", "middle", 68, 12),
        ("melt", "right", 68, 12),
        ("rail", "A", 96, 6, 14, 0, 11),
        ("pieces", "right", 128, 5),
        ("melt", "left", 142, 10),
        ("melt", "middle", 142, 10),
        ("pieces", "left", 162, 5),
        ("melt", "right", 176, 10),
        ("melt", "middle", 176, 10),
        ("heap", "left", 198),
        ("melt", "right", 204, 12),
        ("rail", "B", 228, 8, 14, 3, 16),
        ("melt", "middle", 262, 10),
        ("finish", 300),
    ], "coins": [(-1.8, 30, 6), (1.8, 68, 6), (0, 276, 10)], "magnets": [(1.5, 120), (-1.5, 222)],
        "cures": [(0, 124), (0, 290)], "passengers": [("right", 134), ("left", 168)], "obstacles": [("middle", 200)]},
    9: {"steps": [  # pieces right before a zone on the same side: take them and leave in time
        ("pieces", "right", 12, 4),
        ("melt", "right", 22, 10),
        ("pieces", "left", 40, 5),
        ("melt", "left", 50, 10),
        ("melt", "middle", 66, 8),
        ("pieces", "right", 80, 5),
        ("melt", "right", 90, 12),
        ("rail", "A", 116, 6, 14, 0, 12),
        ("pieces", "left", 148, 4),
        ("melt", "left", 156, 12),
        ("log", 176),
        ("pieces", "right", 184, 5),
        ("melt", "right", 194, 12),
        ("melt", "middle", 214, 8),
        ("pieces", "left", 230, 4),
        ("melt", "left", 238, 12),
        ("rail", "B", 262, 9, 16, 4, 18),
        ("heap", "middle", 300),
        ("finish", 316),
    ], "coins": [(0, 26, 8), (0, 96, 8), (0, 200, 8)], "magnets": [(-1.5, 132), (1.5, 252)],
        "cures": [(0, 144), (0, 306)], "passengers": [("right", 86), ("left", 234)], "obstacles": [("right", 216)]},
    10: {"steps": [  # three rails, wider and wider
        ("pieces", "left", 12, 5),
        ("melt", "right", 20, 12),
        ("rail", "A", 46, 4, 12, 0, 6),
        ("pieces", "right", 76, 5),
        ("melt", "middle", 88, 10),
        ("pieces", "left", 104, 4),
        ("melt", "right", 108, 12),
        ("rail", "B", 134, 7, 14, 3, 11),
        ("pieces", "right", 166, 5),
        ("melt", "left", 172, 12),
        ("heap", "middle", 192),
        ("pieces", "left", 204, 5),
        ("melt", "middle", 220, 10),
        ("rail", "C", 246, 11, 16, 4, 16),
        ("melt", "middle", 284, 10),
        ("log", 302),
        ("finish", 330),
    ], "coins": [(0, 24, 8), (0, 110, 6), (0, 180, 6)], "magnets": [(1.5, 66), (-1.5, 154), (1.5, 270)],
        "cures": [(0, 160), (0, 316)], "passengers": [("right", 80)], "obstacles": [("left", 290)]},
    11: {"steps": [  # long zones along the edges: change sides inside a corridor
        ("pieces", "right", 12, 6),
        ("melt", "left", 20, 30),
        ("melt", "middle", 56, 12),
        ("pieces", "left", 74, 5),
        ("melt", "right", 80, 30),
        ("melt", "middle", 118, 10),
        ("rail", "A", 140, 7, 14, 0, 12),
        ("pieces", "right", 172, 5),
        ("melt", "left", 176, 28),
        ("log", 190),
        ("pieces", "left", 212, 5),
        ("melt", "right", 216, 28),
        ("heap", "left", 250),
        ("melt", "middle", 256, 10),
        ("rail", "B", 276, 9, 16, 4, 18),
        ("melt", "middle", 312, 10),
        ("finish", 340),
    ], "coins": [(0, 24, 10), (0, 84, 10), (0, 180, 8)], "magnets": [(-1.5, 130), (1.5, 300)],
        "cures": [(0, 166), (0, 326)], "passengers": [("left", 78)], "obstacles": [("right", 260)]},
    12: {"steps": [  # heaps in front of the pieces: a slow run or fewer pieces
        ("pieces", "left", 12, 5),
        ("heap", "right", 24),
        ("pieces", "right", 30, 4),
        ("melt", "middle", 44, 10),
        ("heap", "left", 62),
        ("pieces", "left", 68, 5),
        ("melt", "right", 72, 14),
        ("rail", "A", 100, 7, 14, 0, 14),
        ("heap", "middle", 134),
        ("pieces", "right", 140, 5),
        ("melt", "left", 146, 12),
        ("heap", "right", 170),
        ("pieces", "left", 176, 5),
        ("melt", "middle", 190, 10),
        ("log", 206),
        ("pieces", "right", 214, 5),
        ("melt", "left", 218, 14),
        ("rail", "B", 246, 10, 16, 4, 20),
        ("heap", "left", 282),
        ("melt", "right", 286, 12),
        ("heap", "middle", 316),
        ("finish", 344),
    ], "coins": [(0, 54, 6), (-1.8, 118, 6), (0, 292, 10)], "magnets": [(1.5, 122), (-1.5, 264)],
        "cures": [(0, 160), (0, 330)], "passengers": [("left", 180), ("right", 218)], "obstacles": [("middle", 300)]},
    13: {"steps": [  # everything so far, closer together
        ("pieces", "right", 12, 5),
        ("log", 26),
        ("melt", "left", 30, 10),
        ("melt", "middle", 30, 10),
        ("heap", "right", 48),
        ("pieces", "left", 54, 5),
        ("melt", "right", 58, 12),
        ("melt", "middle", 78, 8),
        ("rail", "A", 96, 6, 14, 3, 11),
        ("pieces", "right", 128, 5),
        ("melt", "left", 132, 12),
        ("log", 150),
        ("pieces", "left", 158, 5),
        ("melt", "right", 164, 10),
        ("melt", "middle", 164, 10),
        ("heap", "left", 184),
        ("pieces", "right", 190, 4),
        ("melt", "left", 196, 12),
        ("rail", "B", 222, 9, 16, 4, 19),
        ("melt", "middle", 258, 10),
        ("log", 274),
        ("heap", "right", 286),
        ("melt", "left", 292, 10),
        ("finish", 330),
    ], "coins": [(0, 16, 6), (0, 112, 6), (0, 300, 10)], "magnets": [(-1.5, 70), (1.5, 210), (-1.5, 270)],
        "cures": [(0, 122), (0, 316)], "passengers": [("right", 130), ("left", 162)], "obstacles": [("right", 260)]},
    14: {"steps": [  # one very wide rail at the end: every piece counts
        ("pieces", "left", 12, 5),
        ("melt", "right", 18, 12),
        ("pieces", "right", 40, 5),
        ("melt", "left", 46, 12),
        ("melt", "middle", 66, 10),
        ("rail", "A", 90, 6, 14, 0, 11),
        ("pieces", "left", 122, 5),
        ("melt", "right", 128, 12),
        ("pieces", "right", 148, 5),
        ("melt", "left", 154, 12),
        ("log", 172),
        ("pieces", "left", 180, 5),
        ("melt", "middle", 194, 10),
        ("pieces", "right", 214, 5),
        ("melt", "left", 220, 12),
        ("heap", "middle", 240),
        ("pieces", "left", 248, 4),
        ("melt", "right", 252, 12),
        ("rail", "B", 280, 14, 18, 4, 28),
        ("melt", "middle", 320, 10),
        ("finish", 360),
    ], "coins": [(0, 22, 8), (0, 132, 8), (0, 330, 10)], "magnets": [(1.5, 108), (-1.5, 206)],
        "cures": [(0, 116), (0, 346)], "passengers": [("left", 184)], "obstacles": [("middle", 336)]},
    15: {"steps": [  # a long level of slaloms between rails
        ("pieces", "right", 12, 5),
        ("melt", "left", 16, 10),
        ("melt", "right", 32, 10),
        ("melt", "left", 48, 10),
        ("pieces", "left", 62, 4),
        ("melt", "middle", 76, 10),
        ("rail", "A", 98, 7, 14, 3, 10),
        ("pieces", "right", 130, 5),
        ("melt", "left", 134, 10),
        ("melt", "right", 150, 10),
        ("log", 166),
        ("melt", "left", 170, 10),
        ("pieces", "left", 186, 5),
        ("melt", "right", 190, 12),
        ("heap", "middle", 210),
        ("rail", "B", 226, 8, 16, 4, 15),
        ("pieces", "right", 262, 5),
        ("melt", "left", 266, 10),
        ("melt", "middle", 284, 10),
        ("pieces", "left", 300, 4),
        ("melt", "right", 304, 12),
        ("heap", "left", 326),
        ("melt", "middle", 336, 10),
        ("finish", 380),
    ], "coins": [(0, 20, 8), (0, 134, 8), (0, 266, 8)], "magnets": [(-1.5, 90), (1.5, 246), (-1.5, 350)],
        "cures": [(0, 124), (0, 366)], "passengers": [("left", 190), ("right", 306)], "obstacles": [("right", 340)]},
    16: {"steps": [  # three rails, the corridors of level 11 and the heaps of level 12
        ("pieces", "left", 12, 5),
        ("melt", "right", 16, 24),
        ("heap", "middle", 44),
        ("melt", "middle", 52, 8),
        ("rail", "A", 70, 5, 12, 0, 6),
        ("pieces", "right", 100, 5),
        ("melt", "left", 104, 24),
        ("heap", "right", 134),
        ("pieces", "left", 140, 5),
        ("melt", "middle", 154, 10),
        ("melt", "right", 154, 10),
        ("rail", "B", 180, 8, 14, 3, 11),
        ("pieces", "right", 212, 5),
        ("melt", "left", 216, 26),
        ("log", 230),
        ("pieces", "left", 250, 5),
        ("melt", "right", 254, 24),
        ("heap", "left", 284),
        ("melt", "middle", 290, 10),
        ("rail", "C", 310, 12, 18, 4, 20),
        ("melt", "middle", 350, 10),
        ("log", 366),
        ("finish", 396),
    ], "coins": [(0, 18, 10), (0, 106, 10), (0, 220, 8)], "magnets": [(1.5, 90), (-1.5, 170), (1.5, 340)],
        "cures": [(0, 200), (0, 380)], "passengers": [("right", 214)], "obstacles": [("left", 356)]},
    17: {"steps": [  # one free lane after another
        ("pieces", "right", 12, 5),
        ("melt", "left", 28, 10),
        ("melt", "middle", 28, 10),
        ("pieces", "left", 46, 5),
        ("melt", "right", 60, 10),
        ("melt", "middle", 60, 10),
        ("pieces", "right", 78, 5),
        ("melt", "left", 92, 10),
        ("melt", "middle", 92, 10),
        ("rail", "A", 116, 8, 14, 3, 16),
        ("pieces", "left", 150, 5),
        ("melt", "right", 164, 10),
        ("melt", "middle", 164, 10),
        ("heap", "left", 184),
        ("pieces", "right", 190, 5),
        ("melt", "left", 204, 10),
        ("melt", "middle", 204, 10),
        ("log", 222),
        ("pieces", "left", 230, 5),
        ("melt", "right", 244, 10),
        ("melt", "middle", 244, 10),
        ("rail", "B", 270, 12, 16, 4, 24),
        ("pieces", "right", 304, 5),
        ("melt", "left", 318, 10),
        ("melt", "middle", 318, 10),
        ("heap", "right", 338),
        ("melt", "left", 344, 12),
        ("finish", 400),
    ], "coins": [(-1.8, 28, 6), (1.8, 60, 6), (-1.8, 92, 6), (0, 360, 10)], "magnets": [(1.5, 140), (-1.5, 290)],
        "cures": [(0, 146), (0, 386)], "passengers": [("left", 152), ("right", 306)], "obstacles": [("middle", 350)]},
    18: {"steps": [  # the last level: four rails and every hazard
        ("pieces", "left", 12, 5),
        ("melt", "right", 16, 14),
        ("log", 34),
        ("melt", "middle", 40, 8),
        ("rail", "A", 58, 5, 12, 0, 6),
        ("pieces", "right", 88, 5),
        ("melt", "left", 92, 12),
        ("heap", "middle", 112),
        ("pieces", "left", 118, 5),
        ("melt", "right", 124, 10),
        ("melt", "middle", 124, 10),
        ("rail", "B", 150, 8, 14, 3, 11),
        ("pieces", "right", 182, 5),
        ("melt", "left", 186, 20),
        ("log", 200),
        ("pieces", "left", 212, 5),
        ("melt", "right", 216, 12),
        ("melt", "middle", 234, 8),
        ("rail", "C", 254, 11, 16, 4, 16),
        ("pieces", "right", 290, 5),
        ("melt", "left", 296, 10),
        ("melt", "middle", 296, 10),
        ("heap", "right", 318),
        ("pieces", "left", 324, 5),
        ("melt", "right", 330, 12),
        ("log", 350),
        ("melt", "middle", 356, 8),
        ("rail", "D", 376, 14, 18, 4, 24),
        ("melt", "middle", 416, 10),
        ("finish", 450),
    ], "coins": [(0, 20, 8), (0, 96, 6), (0, 190, 8), (0, 300, 6)], "magnets": [(1.5, 80), (-1.5, 176), (1.5, 276), (-1.5, 404)],
        "cures": [(0, 240), (0, 436)], "passengers": [("right", 184), ("left", 326)], "obstacles": [("middle", 420)]},
})

# After the last level the game plays a random level of this range: the levels that combine everything.
LOOP_RANGE = (8, 18)

# ---- input scripts ----------------------------------------------------------------------------
# Steering to an edge: press at the screen's middle, drag far past the edge of the screen (the road
# point runs past the road's edge, so the character stops exactly at the edge), release.

SCRIPTS = {
    "Level_1_win.json": (1, [(0.5, "right"), (4.1, "left"), (10.6, "right")]),
    "Level_1_lose.json": (1, [(0.5, "right")]),  # stays right into the melting zone at z 38
    "Level_2_win.json": (2, [(0.5, "left"), (7.5, "right"), (13.4, "left"), (19.7, "right")]),
    "Level_2_rail_crash.json": (2, [(0.5, "left"), (7.5, "right")]),  # skips the pieces before rail B
    "Level_3_win.json": (3, [(0.5, "right"), (9.5, "left"), (13.5, "right"), (19.8, "right")]),
    "hold_still.json": (None, [(0.5, None)]),
    # the win (at 28.0 s) or the loss, then the finger is lifted and taps the window's button
    "Level_1_win_next.json": (1, [(0.5, "right"), (4.1, "left"), (10.6, "right"), (31.2, "tap")]),
    "Level_1_lose_retry.json": (1, [(0.5, "right"), (8.0, "tap")]),
}


def script_events(steps):
    events = []
    for t, side in steps:
        events.append({"time": round(t, 3), "pointer": "down", "x": 270, "y": 300})
        if side is None:
            continue  # pressed and held where it is: the run starts, the character never moves
        if side == "tap":  # on the result window's button
            events[-1:] = [{"time": round(t, 3), "pointer": "down", "x": 270, "y": 400},
                           {"time": round(t + 0.1, 3), "pointer": "up"}]
            continue
        x = {"left": 270 - 1200, "right": 270 + 1200}[side]
        events.append({"time": round(t + 0.05, 3), "pointer": "move", "x": (270 + x) / 2, "y": 300})
        events.append({"time": round(t + 0.1, 3), "pointer": "move", "x": x, "y": 300})
        events.append({"time": round(t + 0.15, 3), "pointer": "up"})
    return events


def write_scripts():
    for name, (_, steps) in SCRIPTS.items():
        path = ROOT / "tests/levels" / name
        path.write_text(json.dumps({"events": script_events(steps)}, indent=1) + "\n")


# Names the layouts give; other objects found under Track (added by hand or by other tools) are kept.
GENERATED_PREFIXES = ("Player", "Piece (", "Melting zone z", "Heap z", "Log z", "Roof", "Gap under rail",
                      "Finish line", "Finish melting zone", "Final melting zone", "Passenger z", "Barrier z", "Camera rig", "Melt sparks", "Main Camera",
                      "Player camera", "Run camera", "Win camera", "Wind")


def services(scene, layout):
    """The level's services for passengers and rewards, set on its "Services" object (others kept)."""
    obj = find(scene["objects"], "Services")
    ours = {
        "PassengersPicker": {"type": "PassengersPicker"},
        "LevelReward": {"type": "LevelReward", "fields": {"_completionReward": layout["reward"]}},
        "FlyingUISpawner": {"type": "FlyingUISpawner", "fields": {
            "_flyingUITemplate": "templates/MoneyIcon", "_randomSwiftAmplitude": 24}},
    }
    obj["components"] = [c for c in obj["components"] if c["type"] not in ours] + list(ours.values())


def road_height(layout, z):
    """The road's top at z: it drops by a rail's fall after each pitched rail (gaps count as their roof)."""
    y = 0.0
    for step in layout["steps"]:
        if step[0] == "rail":
            _, _, z0, _, length, pitch, _ = step
            if z < z0 + length:
                break
            y -= length * math.tan(math.radians(pitch))
    return y


def in_gap(layout, z, margin=4.0):
    return any(step[0] == "rail" and step[2] - margin < z < step[2] + step[4] + margin for step in layout["steps"])


def collectables(layout):
    """The coins, magnet coins and cure bonuses of a layout that lists them."""
    children = []
    for x, z0, count in layout.get("coins", []):
        for i in range(count):
            z = z0 + 1.5 * i
            children.append({"template": "templates/Coin", "name": f"Coin ({len(children)})",
                             "position": v(x, road_height(layout, z) + 0.9, z)})
    for x, z0 in layout.get("magnets", []):
        for i in range(3):
            z = z0 + 2 * i
            children.append({"template": "templates/MagnetCoin", "name": f"Magnet coin ({len(children)})",
                             "position": v(x, road_height(layout, z) + 0.9, z)})
    for n, (x, z) in enumerate(layout.get("cures", [])):
        children.append({"template": "templates/CureBonus", "name": f"Cure bonus ({n})",
                         "position": v(x, road_height(layout, z) + 0.9, z)})
    return {"name": "Collectables", "children": children}


def scenery(layout):
    """Rooftop blocks every 20 m by turns on the two sides, at the road's height, none beside a gap."""
    finish = next(step[1] for step in layout["steps"] if step[0] == "finish")
    children = []
    for i, z in enumerate(range(10, int(finish) + 70, 10)):
        if in_gap(layout, z):
            continue
        x = -7.5 if i % 2 == 0 else 13
        children.append({"template": "templates/RooftopBlock", "name": f"Rooftop block ({len(children)})",
                         "position": v(x, road_height(layout, z), z)})
    return {"name": "Scenery", "children": children}


def new_scene(number):
    """A level scene made from Level_3's objects outside the track, numbered `number`."""
    base = json.loads((ROOT / "assets/scenes/Level_3.json").read_text())
    objects = [o for o in base["objects"] if o.get("name") not in ("Track", "Collectables", "Scenery")]
    for o in objects:
        if o.get("name") == "Level":
            o["components"][0]["fields"]["_levelNumber"] = number
    return {"objects": objects}


def write_build_list():
    names = ["MainMenu"] + [f"Level_{n}" for n in sorted(LEVELS)]
    (ROOT / "assets/build.json").write_text(json.dumps({"scenes": names}) + "\n")
    path = ROOT / "assets/resources/CoreSettings.json"
    text = path.read_text()
    start = text.index('"loopRangeLevel"')
    end = text.index("]", start) + 1
    path.write_text(text[:start] + f'"loopRangeLevel": [{LOOP_RANGE[0]}, {LOOP_RANGE[1]}]' + text[end:])


def main():
    write_scripts()
    write_build_list()
    for number, layout in LEVELS.items():
        layout.setdefault("reward", 40 + 10 * number)  # 50 for the first level, 10 more each level
        path = ROOT / f"assets/scenes/Level_{number}.json"
        scene = json.loads(path.read_text()) if path.exists() else new_scene(number)
        owner = scene if find(scene["objects"], "Player") else json.loads((ROOT / "assets/scenes/Level_3.json").read_text())
        track = build_track(layout, find(find(owner["objects"], "Player")["children"], "Model"))
        for i, o in enumerate(scene["objects"]):
            if o.get("name") == "Track":
                track["children"] += [c for c in o.get("children", [])
                                      if not c.get("name", "").startswith(GENERATED_PREFIXES)]
                scene["objects"][i] = track
                break
        else:
            scene["objects"].insert(6, track)
        services(scene, layout)
        for o in scene["objects"]:
            if o.get("name") in ("Grass", "Street"):
                o["name"] = "Street"
                o["position"] = [0, -20.5, 130.0]
                o["components"][1]["fields"]["material"] = "materials/Street"
        if "coins" in layout:
            # The levels that list their collectables get them, the scenery and a street as long as they are.
            finish = next(step[1] for step in layout["steps"] if step[0] == "finish")
            for o in scene["objects"]:
                if o.get("name") == "Street":
                    o["position"] = v(0, -20.5, (finish + 40) / 2)
                    o["scale"] = v(400, 1, finish + 260)
            for made in (collectables(layout), scenery(layout)):
                for i, o in enumerate(scene["objects"]):
                    if o.get("name") == made["name"]:
                        scene["objects"][i] = made
                        break
                else:
                    scene["objects"].insert(7, made)
        name_palette(scene, number)
        path.write_text(json.dumps(scene, indent=1))
    return 0


# The look of each group of five levels (assets/resources/palettes, docs/scene-format.md).
PALETTES = ("Day", "Sunset", "Dusk")


def name_palette(scene, number):
    """Points the level's Environment at its group's palette, adding the object after the Sun if missing."""
    fields = {"palette": "resources/palettes/" + PALETTES[(number - 1) // 5 % len(PALETTES)]}
    env = find(scene["objects"], "Environment")
    if env is None:
        names = [o.get("name") for o in scene["objects"]]
        at = names.index("Sun") + 1 if "Sun" in names else len(names)
        scene["objects"].insert(at, {"name": "Environment",
                                     "components": [{"type": "Environment", "fields": fields}]})
    else:
        env["components"][0]["fields"] = fields


if __name__ == "__main__":
    sys.exit(main())
