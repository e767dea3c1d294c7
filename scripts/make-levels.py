#!/usr/bin/env python3
"""Write the Track of assets/scenes/Level_1..3.json from the layouts below.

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
            {"name": "Pieces", "position": v(0, STICK_Y, 0.5), "children": [{
                "name": "Start piece", "layer": "Stick", "scale": [0.22, 0.22, 1.0],
                "components": [
                    {"type": "MeshFilter", "fields": {"mesh": "meshes/stick_piece.obj"}},
                    {"type": "MeshRenderer", "fields": {"material": "materials/Stick"}},
                    {"type": "BoxCollider", "fields": {"size": [1.4, 1.4, 0.9]}},
                    {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 0.3}},
                    {"type": "PlayerCollider"}]}]},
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


# ---- levels -----------------------------------------------------------------------------------


def build_track(layout, model):
    """layout: the level's plan as a list of ("kind", ...) steps along Z; model: the character's look."""
    objs = [player_rig(model)]
    y = 0.0
    roof_start = -20.0
    n = 0
    for step in layout["steps"]:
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
        elif kind == "finish":
            _, z0 = step
            objs.append({"template": "templates/FinishLine", "name": "Finish line", "position": v(0, y, z0)})
            final = melting_zone("Final melting zone", 0, z0 + 6, 60, y, width=12)
            final["overrides"][0]["components"].append({"type": "Melter", "fields": {"_meltSpeed": 2.5}})
            objs.append(final)
            objs.append(roof("Roof (last)", roof_start, z0 + 80, y))
        else:
            raise ValueError(kind)
    return {"name": "Track", "children": objs + camera_rig(layout)}


LEVELS = {
    1: {"steps": [
        ("pieces", "right", 10, 4),
        ("melt", "middle", 22, 10),
        ("pieces", "left", 36, 6),
        ("melt", "right", 38, 14),
        ("rail", "A", 66, 4, 16, 0, 11),
        ("pieces", "right", 100, 6),
        ("melt", "middle", 116, 12),
        ("log", 134),
        ("melt", "left", 142, 12),
        ("rail", "B", 160, 8, 14, 4, 17),
        ("heap", "middle", 186),
        ("finish", 200),
    ]},
    2: {"steps": [
        ("pieces", "left", 10, 3),
        ("melt", "middle", 20, 12),
        ("rail", "A", 40, 2, 12, 3, 4),
        ("pieces", "right", 64, 3),
        ("melt", "left", 66, 14),
        ("heap", "middle", 90),
        ("melt", "middle", 100, 10),
        # the pieces before this rail make the stick long enough for it: skip them and it breaks
        ("pieces", "left", 116, 4),
        ("rail", "B", 140, 8, 16, 0, 11),
        ("pieces", "right", 172, 4),
        ("melt", "middle", 180, 10),
        ("log", 196),
        ("finish", 212),
    ]},
    3: {"steps": [
        ("pieces", "right", 10, 5),
        ("melt", "middle", 22, 12),
        ("melt", "left", 40, 10),
        ("rail", "A", 56, 3, 14, 0, 6),
        ("pieces", "left", 84, 6),
        ("melt", "right", 88, 12),
        ("log", 110),
        ("pieces", "right", 120, 5),
        ("melt", "left", 124, 10),
        ("rail", "B", 148, 6, 16, 5, 17),
        ("heap", "left", 180),
        ("melt", "middle", 186, 8),
        ("finish", 210),
    ]},
}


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
}


def script_events(steps):
    events = []
    for t, side in steps:
        events.append({"time": round(t, 3), "pointer": "down", "x": 270, "y": 300})
        if side is None:
            continue  # pressed and held where it is: the run starts, the character never moves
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
                      "Finish line", "Final melting zone", "Camera rig", "Melt sparks", "Main Camera",
                      "Player camera", "Run camera", "Win camera", "Wind")


def main():
    write_scripts()
    for number, layout in LEVELS.items():
        path = ROOT / f"assets/scenes/Level_{number}.json"
        scene = json.loads(path.read_text())
        track = build_track(layout, find(find(scene["objects"], "Player")["children"], "Model"))
        for i, o in enumerate(scene["objects"]):
            if o.get("name") == "Track":
                track["children"] += [c for c in o.get("children", [])
                                      if not c.get("name", "").startswith(GENERATED_PREFIXES)]
                scene["objects"][i] = track
                break
        else:
            scene["objects"].append(track)
        for o in scene["objects"]:
            if o.get("name") in ("Grass", "Street"):
                o["name"] = "Street"
                o["position"] = [0, -20.5, 130.0]
                o["components"][1]["fields"]["material"] = "materials/Street"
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
