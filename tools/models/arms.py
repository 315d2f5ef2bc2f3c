# First-person arms: sleeves and bare hands on a rig whose origin is the eye, looking along +Y.
# Each held-item kind has its clips (Pistol_Idle, Pistol_Fire, ...). The poses are posed by moving
# the held item; both hands follow it through IK and the result is baked into plain bone keys.
#
# "Socket_R" / "Socket_L" hang off the hands: a held item's origin (its grip) goes there, its +Y
# forward and +Z up when the hand holds it thumb up.
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bpy  # noqa: E402
import common as c  # noqa: E402
from mathutils import Matrix, Vector  # noqa: E402

c.reset(seed=3)
c.mat("Skin")
c.mat("Sleeve")
c.mat("Cuff")


def M(loc=(0, 0, 0), rot=(0, 0, 0)):
    return Matrix.LocRotScale(Vector(loc), c.rad(rot).to_quaternion(), Vector((1, 1, 1)))


def Rx(a):
    return Matrix.Rotation(math.radians(a), 4, "X")


def Ry(a):
    return Matrix.Rotation(math.radians(a), 4, "Y")


def Rz(a):
    return Matrix.Rotation(math.radians(a), 4, "Z")


def T(x, y, z):
    return Matrix.Translation((x, y, z))


# ---- rig ------------------------------------------------------------------------------------
SHOULDER, ELBOW, WRIST = (0.17, -0.04, -0.24), (0.2, 0.18, -0.42), (0.16, 0.43, -0.32)
bones = [("Root", (0, -0.1, -0.2), (0, 0.0, -0.2), None)]
for side, sx in (("R", 1), ("L", -1)):
    S = (sx * SHOULDER[0], SHOULDER[1], SHOULDER[2])
    E = (sx * ELBOW[0], ELBOW[1], ELBOW[2])
    W = Vector((sx * WRIST[0], WRIST[1], WRIST[2]))
    bones += [
        ("Clavicle_" + side, (sx * 0.04, -0.06, -0.2), S, "Root"),
        ("UpperArm_" + side, S, E, "Clavicle_" + side),
        ("Forearm_" + side, E, tuple(W), "UpperArm_" + side),
        ("Hand_" + side, tuple(W), tuple(W + Vector((0, 0.09, 0))), "Forearm_" + side),
        ("Fingers_" + side, tuple(W + Vector((0, 0.09, 0))), tuple(W + Vector((0, 0.135, 0))), "Hand_" + side),
        ("FingerTips_" + side, tuple(W + Vector((0, 0.135, 0))), tuple(W + Vector((0, 0.17, 0))), "Fingers_" + side),
        ("Thumb_" + side, tuple(W + Vector((-sx * 0.03, 0.02, -0.01))), tuple(W + Vector((-sx * 0.055, 0.07, -0.02))), "Hand_" + side),
    ]
arm = c.armature(bones)

# ---- mesh -----------------------------------------------------------------------------------
body = c.MeshBuilder("Arms")
for side, sx in (("R", 1), ("L", -1)):
    S = Vector((sx * SHOULDER[0], SHOULDER[1], SHOULDER[2]))
    E = Vector((sx * ELBOW[0], ELBOW[1], ELBOW[2]))
    W = Vector((sx * WRIST[0], WRIST[1], WRIST[2]))
    path = [(S + Vector((0, -0.05, 0.02)), 0.065), (S.lerp(E, 0.5), 0.055), (E, 0.048),
            (E.lerp(W, 0.5), 0.045), (W - (W - E).normalized() * 0.04, 0.04)]
    rings = []
    for k, (p, r) in enumerate(path):
        d = (path[min(k + 1, len(path) - 1)][0] - path[max(k - 1, 0)][0]).normalized()
        u = d.cross(Vector((0, 0, 1))).normalized()
        v = u.cross(d).normalized()
        rings.append([tuple(p + (u * math.cos(a) + v * math.sin(a) * 0.85) * r)
                      for a in (2 * math.pi * i / 10 for i in range(10))])
    body.loft(rings, mat="Sleeve", cap_start=True, cap_end=True,
              bones=["Clavicle_" + side, "UpperArm_" + side, "Forearm_" + side])
    cuff = W - (W - E).normalized() * 0.035
    body.cyl(0.043, 0.03, loc=tuple(cuff), rot=(-90 + math.degrees(math.atan2((W - E).z, (W - E).y)), 0, 0),
             mat="Cuff", segs=10, bones=["Forearm_" + side])
    body.cyl(0.028, 0.06, loc=tuple(W + Vector((0, -0.01, 0))), rot=(90, 0, 0), mat="Skin", segs=8,
             bones=["Forearm_" + side, "Hand_" + side])
    hb = ["Hand_" + side]
    body.box((0.08, 0.095, 0.032), loc=tuple(W + Vector((0, 0.045, 0))), mat="Skin", bones=hb)
    for i, fx in enumerate((-0.027, -0.009, 0.009, 0.027)):
        x = sx * fx
        n = 0.004 * (1.5 - abs(i - 1.5))
        body.box((0.017, 0.05 + n, 0.02), loc=tuple(W + Vector((x, 0.112, 0))), mat="Skin", bones=["Fingers_" + side])
        body.box((0.016, 0.04 + n, 0.018), loc=tuple(W + Vector((x, 0.155, -0.001))), mat="Skin",
                 bones=["FingerTips_" + side], taper=(0.85, 0.9))
    tb = W + Vector((-sx * 0.042, 0.045, -0.015))
    body.box((0.02, 0.055, 0.02), loc=tuple(tb), rot=(0, 0, sx * 25), mat="Skin", bones=["Thumb_" + side])
mesh = body.build()
c.skin(mesh, arm, body)

SOCKET = {"R": T(0, 0.06, -0.03) @ Ry(-90), "L": T(0, 0.06, -0.03) @ Ry(90)}
for side, sx in (("R", 1), ("L", -1)):
    W = Vector((sx * WRIST[0], WRIST[1], WRIST[2]))
    sock = c.empty("Socket_" + side, size=0.03)
    rest = T(*W) @ SOCKET[side]
    c.attach_to_bone(sock, arm, "Hand_" + side, rest.to_translation(),
                     tuple(math.degrees(a) for a in rest.to_euler()))

# ---- IK for posing --------------------------------------------------------------------------
targets = {}
for side in ("R", "L"):
    tgt = c.empty("Target_" + side)
    targets[side] = tgt
    ik = arm.pose.bones["Forearm_" + side].constraints.new("IK")
    ik.target = tgt
    ik.chain_count = 2
    cr = arm.pose.bones["Hand_" + side].constraints.new("COPY_ROTATION")
    cr.target = tgt

# ---- poses ----------------------------------------------------------------------------------
# Grip frames of the left hand in each item's space (same convention as the sockets).
# A fore-end held from below: palm up, thumb along the barrel, fingers round the right side.
UNDER = Matrix(((0, 1, 0), (0, 0, 1), (1, 0, 0))).to_4x4()
LEFT_GRIPS = {
    "pistol": T(-0.035, -0.01, -0.025) @ Rz(-15) @ Ry(-20),
    "pistol_mag": T(0.0, -0.02, -0.09) @ UNDER,
    "pump": T(0.0, 0.27, 0.05) @ UNDER @ Rz(20),
    "pump_back": T(0.0, 0.18, 0.05) @ UNDER @ Rz(20),
    "shell_port": T(0.0, 0.1, 0.0) @ UNDER,
    "foregrip": T(0.0, 0.3, 0.07) @ UNDER @ Rz(20),
    "rifle_mag": T(0.0, 0.11, -0.06),
    "medkit": T(-0.25, 0.0, 0.0),
}
LEFT_DOWN = T(-0.2, 0.2, -0.55) @ Rx(-40) @ Ry(90)  # out of view, below the frame
RIGHT_DOWN = T(0.2, 0.2, -0.55) @ Rx(-40)


def lerp_matrix(a, b, w):
    la, ra, _ = a.decompose()
    lb, rb, _ = b.decompose()
    if ra.dot(rb) < 0:
        rb = -rb
    return Matrix.LocRotScale(la.lerp(lb, w), ra.slerp(rb, w), Vector((1, 1, 1)))


def ease(w):
    return w * w * (3 - 2 * w)


def sample(keys, t):
    """keys: (time, value) sorted; returns the two neighbours and the eased weight."""
    if t <= keys[0][0]:
        return keys[0][1], keys[0][1], 0.0
    for (t0, a), (t1, b) in zip(keys, keys[1:]):
        if t <= t1:
            return a, b, ease((t - t0) / (t1 - t0)) if t1 > t0 else 1.0
    return keys[-1][1], keys[-1][1], 0.0


# Moves every pose of a kind, to frame it for the game's camera (60 degrees high, 16:9).
SHIFT = {
    "Unarmed": (0.02, 0, 0.08), "Pistol": (0.1, 0, 0.05), "Shotgun": (0.02, 0.01, 0.07),
    "Rifle": (0.02, 0.01, 0.07), "Axe": (0.04, 0, 0.06), "Grenade": (0.06, 0, 0.05),
    "Flashlight": (0.06, 0, 0.05), "Medkit": (-0.01, 0, 0.08),
}


class ArmClip:
    """item: (t, loc, rot) keys of the held item in eye space; left: (t, grip name or matrix) keys;
    curl: (t, right curl, left curl) keys of the fingers in degrees."""

    def __init__(self, name, length, item, left, curl, loop=False, events=None):
        self.name, self.length, self.loop = name, length, loop
        dx, dy, dz = SHIFT.get(name.split("_")[0], (0, 0, 0))
        self.item = [(t, M((l[0] + dx, l[1] + dy, l[2] + dz), r)) for t, l, r in item]
        self.left = left
        self.curl = curl
        self.events = events or {}

    def pose(self, t):
        a, b, w = sample(self.item, t)
        item = lerp_matrix(a, b, w)

        def left_of(g):
            return g if isinstance(g, Matrix) else item @ LEFT_GRIPS[g]

        la, lb, w = sample(self.left, t)
        left = lerp_matrix(left_of(la), left_of(lb), w)
        ca, cb, w = sample([(k[0], k[1:]) for k in self.curl], t)
        curl = [x + (y - x) * w for x, y in zip(ca, cb)]
        return item @ SOCKET["R"].inverted(), left @ SOCKET["L"].inverted(), curl


recorded = {}


def record(clip):
    frames = []
    for f in range(round(clip.length * c.FPS) + 1):
        hand_r, hand_l, (curl_r, curl_l) = clip.pose(f / c.FPS)
        targets["R"].matrix_world = hand_r
        targets["L"].matrix_world = hand_l
        for side, curl in (("R", curl_r), ("L", curl_l)):
            pb = arm.pose.bones
            pb["Fingers_" + side].rotation_quaternion = c.rad((-curl, 0, 0)).to_quaternion()
            pb["FingerTips_" + side].rotation_quaternion = c.rad((-curl * 0.9, 0, 0)).to_quaternion()
            pb["Thumb_" + side].rotation_quaternion = c.rad((-curl * 0.3, 0, side == "R" and curl * 0.3 or -curl * 0.3)).to_quaternion()
        bpy.context.view_layer.update()
        frames.append({pb.name: pb.matrix.copy() for pb in arm.pose.bones})
    recorded[clip.name] = (clip, frames)


def write_actions():
    for pb in arm.pose.bones:
        for con in list(pb.constraints):
            pb.constraints.remove(con)
    for tgt in targets.values():
        bpy.data.objects.remove(tgt)
    for name, (clip, frames) in recorded.items():
        act = bpy.data.actions.new(name)
        ad = arm.animation_data or arm.animation_data_create()
        ad.action = act
        prev = {}
        for f, rec in enumerate(frames):
            for pb in arm.pose.bones:
                if pb.parent:
                    rel = pb.parent.bone.matrix_local.inverted() @ pb.bone.matrix_local
                    basis = (rec[pb.parent.name] @ rel).inverted() @ rec[pb.name]
                else:
                    basis = pb.bone.matrix_local.inverted() @ rec[pb.name]
                loc, rot, _ = basis.decompose()
                if pb.name in prev and prev[pb.name].dot(rot) < 0:
                    rot = -rot
                prev[pb.name] = rot
                pb.rotation_quaternion = rot
                pb.keyframe_insert("rotation_quaternion", frame=f, group=pb.name)
                if pb.name.startswith("Clavicle") or pb.name == "Root":
                    pb.location = loc
                    pb.keyframe_insert("location", frame=f, group=pb.name)
        c.finish_action(arm, act)


# ---- clips per kind -------------------------------------------------------------------------
clips = []


def add(*a, **k):
    clips.append(ArmClip(*a, **k))


def standard(kind, hold, left, curl, low=((0.12, 0.15, -0.5), (-50, 0, 10)), idle_bob=0.006):
    """Idle, Equip and Unequip around a hold pose (loc, rot)."""
    (hl, hr), (ll, lr) = hold, low
    bob = (hl[0], hl[1] - 0.004, hl[2] + idle_bob)
    add(kind + "_Idle", 2.0, [(0, hl, hr), (1.0, bob, (hr[0] + 1, hr[1], hr[2])), (2.0, hl, hr)],
        [(0, left)], [(0, *curl)], loop=True)
    add(kind + "_Equip", 0.5, [(0, ll, lr), (0.5, hl, hr)], [(0, left)], [(0, *curl)], events={"Ready": 0.5})
    add(kind + "_Unequip", 0.4, [(0, hl, hr), (0.4, ll, lr)], [(0, left)], [(0, *curl)], events={"Away": 0.4})


# Unarmed: fists low at the edges of the view; a right jab.
fist = (0.2, 0.38, -0.34), (-20, 0, 15)
standard("Unarmed", fist, LEFT_DOWN, (80, 20))
add("Unarmed_Use", 0.6,
    [(0, *fist), (0.08, (0.2, 0.2, -0.32), (-10, 0, 20)), (0.18, (0.06, 0.55, -0.18), (0, 0, 0)),
     (0.6, *fist)], [(0, LEFT_DOWN)], [(0, 85, 20)], events={"Hit": 0.18})

# Pistol: two-handed, low in the right of the view.
p = (0.1, 0.44, -0.17), (0, 0, 4)
standard("Pistol", p, "pistol", (70, 65))
add("Pistol_Fire", 0.3,
    [(0, *p), (0.04, (0.1, 0.4, -0.155), (9, 0, 4)), (0.3, *p)], [(0, "pistol")], [(0, 70, 65)],
    events={"Shot": 0.0})
add("Pistol_Reload", 1.7,
    [(0, *p), (0.25, (0.06, 0.42, -0.16), (18, -25, 8)), (1.3, (0.06, 0.42, -0.16), (18, -25, 8)),
     (1.42, (0.06, 0.425, -0.15), (22, -25, 8)), (1.7, *p)],
    [(0, "pistol"), (0.3, "pistol_mag"), (0.7, LEFT_DOWN), (1.0, LEFT_DOWN), (1.3, "pistol_mag"),
     (1.7, "pistol")], [(0, 70, 65), (0.3, 70, 40), (1.3, 70, 40), (1.7, 70, 65)],
    events={"MagOut": 0.35, "MagIn": 1.3, "Done": 1.7})

# Shotgun: stock under the arm, left hand on the pump.
s = (0.13, 0.25, -0.22), (0, 0, 3)
standard("Shotgun", s, "pump", (70, 55))
add("Shotgun_Fire", 0.8,
    [(0, *s), (0.05, (0.12, 0.2, -0.18), (12, 0, 3)), (0.3, *s), (0.8, *s)],
    [(0, "pump"), (0.35, "pump"), (0.5, "pump_back"), (0.65, "pump")], [(0, 70, 55)],
    events={"Shot": 0.0, "PumpBack": 0.5, "PumpForward": 0.65})
add("Shotgun_Reload", 0.9,
    [(0, *s), (0.2, (0.1, 0.28, -0.17), (10, -35, 5)), (0.7, (0.1, 0.28, -0.17), (10, -35, 5)), (0.9, *s)],
    [(0, "pump"), (0.25, LEFT_DOWN), (0.45, LEFT_DOWN), (0.6, "shell_port"), (0.9, "pump")],
    [(0, 70, 55), (0.25, 70, 80), (0.6, 70, 30), (0.9, 70, 55)], events={"ShellIn": 0.6}, loop=False)

# Rifle: like the shotgun, with a magazine change.
r = (0.13, 0.25, -0.21), (0, 0, 3)
standard("Rifle", r, "foregrip", (70, 60))
add("Rifle_Fire", 0.1,
    [(0, *r), (0.03, (0.12, 0.24, -0.185), (3, 0, 3)), (0.1, *r)], [(0, "foregrip")], [(0, 70, 60)],
    events={"Shot": 0.0})
add("Rifle_Reload", 2.2,
    [(0, *r), (0.3, (0.09, 0.28, -0.17), (12, -30, 6)), (1.8, (0.09, 0.28, -0.17), (12, -30, 6)),
     (1.9, (0.09, 0.285, -0.16), (16, -30, 6)), (2.2, *r)],
    [(0, "foregrip"), (0.4, "rifle_mag"), (0.8, LEFT_DOWN), (1.2, LEFT_DOWN), (1.6, "rifle_mag"),
     (1.9, "rifle_mag"), (2.2, "foregrip")], [(0, 70, 60), (0.4, 70, 45), (1.9, 70, 45), (2.2, 70, 60)],
    events={"MagOut": 0.45, "MagIn": 1.6, "Done": 2.2})

# Axe: one hand near the end of the haft, head over the shoulder; a diagonal chop.
a = (0.2, 0.4, -0.36), (-10, 10, 5)
standard("Axe", a, LEFT_DOWN, (85, 20))
add("Axe_Use", 1.0,
    [(0, *a), (0.3, (0.28, 0.12, -0.16), (45, 35, 15)), (0.42, (0.02, 0.48, -0.3), (-85, -10, -10)),
     (0.55, (-0.02, 0.45, -0.36), (-95, -15, -15)), (1.0, *a)], [(0, LEFT_DOWN)], [(0, 85, 20)],
    events={"Hit": 0.42})

# Grenade: in the palm; overarm throw.
g = (0.15, 0.4, -0.19), (0, -20, 0)
standard("Grenade", g, LEFT_DOWN, (60, 20))
add("Grenade_Use", 1.2,
    [(0, *g), (0.4, (0.26, 0.02, -0.02), (50, -20, 0)), (0.6, (0.1, 0.55, -0.05), (-40, -20, 0)),
     (0.85, (0.08, 0.42, -0.42), (-60, -20, 0)), (1.2, *g)], [(0, LEFT_DOWN)],
    [(0, 60, 20), (0.55, 60, 20), (0.62, 5, 20), (0.9, 5, 20), (1.2, 60, 20)], events={"Release": 0.6})

# Flashlight: held out in the right hand; a thumb press on the switch.
f = (0.15, 0.42, -0.2), (-88, 0, 4)
standard("Flashlight", f, LEFT_DOWN, (75, 20))
add("Flashlight_Use", 0.3, [(0, *f), (0.1, (0.15, 0.415, -0.205), (-90, 0, 4)), (0.3, *f)], [(0, LEFT_DOWN)],
    [(0, 75, 20), (0.1, 90, 20), (0.3, 75, 20)], events={"Click": 0.1})

# Medkit: the box in both hands; lifted, opened and pressed to the body.
m = (0.15, 0.4, -0.28), (10, 0, 0)
standard("Medkit", m, "medkit", (30, 30))
add("Medkit_Use", 2.4,
    [(0, *m), (0.4, (0.14, 0.34, -0.2), (30, 0, 0)), (1.6, (0.14, 0.32, -0.22), (35, 0, 0)),
     (1.9, (0.14, 0.2, -0.32), (10, 0, 0)), (2.4, *m)], [(0, "medkit")], [(0, 30, 30)],
    events={"Heal": 1.9})

for clip in clips:
    record(clip)
write_actions()


class _Sidecar:
    def __init__(self, clip):
        self.name, self.loop, self.events = clip.name, clip.loop, clip.events
        self._len = round(clip.length * c.FPS) / c.FPS  # whole frames, as exported

    def length(self):
        return self._len


c.write_clips("arms", [_Sidecar(k) for k in clips])
c.export("arms", animations=True)
