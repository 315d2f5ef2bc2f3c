# The ghost: a tall shrouded figure (2.1 m) with a pale face, glowing eyes and long bare hands,
# rigged and with the clips Idle, Run, Attack (the strike lands at 60 %) and Death.
import math
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=7)
c.mat("Shroud", color=(0.075, 0.07, 0.08), rough=0.95)
c.mat("ShroudInner", color=(0.03, 0.025, 0.03), rough=1.0)
c.mat("GhostSkin", color=(0.72, 0.74, 0.7), rough=0.6, emit=(0.06, 0.07, 0.07))
c.mat("GhostEyes", color=(0.9, 0.95, 1.0), rough=0.3, emit=(0.75, 0.9, 1.0), emit_strength=4.0)
c.mat("Mouth", color=(0.02, 0.0, 0.0), rough=1.0)

# Left is -X, front +Y.
BONES = [
    ("Root", (0, 0, 0), (0, 0.25, 0), None),
    ("Hips", (0, 0, 0.95), (0, 0, 1.15), "Root"),
    ("Spine", (0, 0, 1.15), (0, 0, 1.4), "Hips"),
    ("Chest", (0, 0, 1.4), (0, 0, 1.62), "Spine"),
    ("Neck", (0, 0, 1.62), (0, 0.03, 1.76), "Chest"),
    ("Head", (0, 0.03, 1.76), (0, 0.03, 2.06), "Neck"),
    ("Leg_L", (-0.12, 0, 0.95), (-0.15, 0.02, 0.08), "Hips"),
    ("Leg_R", (0.12, 0, 0.95), (0.15, 0.02, 0.08), "Hips"),
    ("Hem_F", (0, 0.1, 0.9), (0, 0.2, 0.08), "Hips"),
    ("Hem_B", (0, -0.1, 0.9), (0, -0.22, 0.08), "Hips"),
]
for side, sx in (("L", -1), ("R", 1)):
    BONES += [
        ("Shoulder_" + side, (sx * 0.06, 0, 1.58), (sx * 0.22, 0, 1.6), "Chest"),
        ("UpperArm_" + side, (sx * 0.22, 0, 1.6), (sx * 0.3, 0.04, 1.27), "Shoulder_" + side),
        ("Forearm_" + side, (sx * 0.3, 0.04, 1.27), (sx * 0.33, 0.12, 0.97), "UpperArm_" + side),
        ("Hand_" + side, (sx * 0.33, 0.12, 0.97), (sx * 0.34, 0.16, 0.8), "Forearm_" + side),
    ]
arm = c.armature(BONES)

body = c.MeshBuilder("GhostBody")
SEG = 28


def ring(z, rx, ry, jitter=0.0, dz=0.0, recess=None):
    pts = []
    for i in range(SEG):
        a = 2 * math.pi * i / SEG
        r = 1.0 + random.uniform(-jitter, jitter)
        x, y = math.sin(a) * rx * r, math.cos(a) * ry * r
        zz = z + (random.uniform(0, dz) if dz else 0.0)
        if recess:
            y -= recess * max(0.0, math.cos(a)) ** 3 * ry
        pts.append((x, y, zz))
    return pts


def ragged_ring(z, rx, ry, depth):
    # Torn edge: every other corner hangs lower, by a random amount.
    pts = []
    for i in range(SEG):
        a = 2 * math.pi * i / SEG
        r = 1.0 + random.uniform(-0.08, 0.1)
        drop = depth * (random.uniform(0.5, 1.0) if i % 2 else random.uniform(0.0, 0.25))
        pts.append((math.sin(a) * rx * r, math.cos(a) * ry * r, z - drop))
    return pts


ROBE_BONES = ["Hips", "Spine", "Chest", "Leg_L", "Leg_R", "Hem_F", "Hem_B"]
robe = [
    ragged_ring(0.16, 0.44, 0.38, 0.14),
    ring(0.35, 0.4, 0.34, 0.04),
    ring(0.65, 0.33, 0.28, 0.03),
    ring(0.95, 0.27, 0.22, 0.02),
    ring(1.2, 0.23, 0.18),
    ring(1.42, 0.25, 0.17),
    ring(1.56, 0.27, 0.16),
    ring(1.64, 0.15, 0.12),
]
body.loft(robe, mat="Shroud", cap_start=False, cap_end=True, bones=ROBE_BONES + ["Shoulder_L", "Shoulder_R"])
# Inner hem so the robe does not look hollow from low angles.
inner = [[(x * 0.9, y * 0.9, z + 0.02) for x, y, z in robe[0]], [(x * 0.5, y * 0.5, 0.5) for x, y, z in robe[0]]]
body.loft(inner, mat="ShroudInner", cap_start=False, cap_end=True, bones=ROBE_BONES)

# A torn shawl over the shoulders, hanging to the waist.
shawl = [
    ring(1.7, 0.17, 0.14),
    ring(1.6, 0.31, 0.2, 0.03),
    ring(1.45, 0.33, 0.23, 0.05),
    ragged_ring(1.25, 0.34, 0.25, 0.22),
]
body.loft(shawl, mat="Shroud", cap_start=False, cap_end=False, bones=["Chest", "Spine", "Shoulder_L", "Shoulder_R", "Neck"])

# Hood with a recess at the front for the face.
hood = [
    ring(1.64, 0.17, 0.15),
    ring(1.74, 0.17, 0.17, recess=0.2),
    ring(1.84, 0.175, 0.18, recess=0.55),
    ring(1.95, 0.17, 0.18, recess=0.55),
    ring(2.04, 0.15, 0.17, recess=0.2),
    ring(2.1, 0.09, 0.1),
]
body.loft(hood, mat="Shroud", cap_start=False, cap_end=True, bones=["Head", "Neck"])
body.loft([ring(2.1, 0.09, 0.1), [(0, -0.02, 2.12)] * SEG], mat="Shroud", cap_start=False, cap_end=False, bones=["Head"])

# Face, sunken eyes that glow, a dark mouth.
body.sphere(0.1, loc=(0, 0.065, 1.88), scale=(0.85, 0.8, 1.25), mat="GhostSkin", segs=12, rings=8, bones=["Head"])
for sx in (-1, 1):
    body.sphere(0.019, loc=(sx * 0.034, 0.121, 1.905), scale=(1.3, 0.5, 0.8), mat="Mouth", segs=8, rings=5, bones=["Head"])
    body.sphere(0.014, loc=(sx * 0.034, 0.128, 1.905), scale=(1.2, 0.6, 0.8), mat="GhostEyes", segs=8, rings=5, bones=["Head"])
body.sphere(0.02, loc=(0, 0.13, 1.81), scale=(1.1, 0.5, 1.6), mat="Mouth", segs=8, rings=5, bones=["Head"])

# Sleeves widen to ragged cuffs; bare bony hands hang out of them.
for side, sx in (("L", -1), ("R", 1)):
    path = [(sx * 0.2, 0.0, 1.6), (sx * 0.3, 0.04, 1.27), (sx * 0.33, 0.11, 1.0)]
    radii = [0.09, 0.075, 0.1]
    rings = []
    for k, (p, r) in enumerate(zip(path, radii)):
        pts = []
        for i in range(10):
            a = 2 * math.pi * i / 10
            rr = r * (1 + random.uniform(-0.1, 0.1))
            drop = random.uniform(0.0, 0.07) if k == 2 and i % 2 else 0.0
            pts.append((p[0] + math.cos(a) * rr, p[1] + math.sin(a) * rr, p[2] - drop))
        rings.append(pts)
    body.loft(rings, mat="Shroud", cap_start=True, cap_end=False,
              bones=["Shoulder_" + side, "UpperArm_" + side, "Forearm_" + side])
    hb = ["Hand_" + side]
    body.cyl(0.025, 0.12, loc=(sx * 0.33, 0.12, 1.0), rot=(8, 0, 0), mat="GhostSkin", segs=6, bones=["Forearm_" + side])
    body.box((0.06, 0.03, 0.08), loc=(sx * 0.335, 0.135, 0.91), mat="GhostSkin", bones=hb)
    for f in range(4):
        fx = sx * (0.315 + 0.013 * f)
        length = 0.11 - abs(f - 1.5) * 0.012
        body.box((0.011, 0.012, length), loc=(fx, 0.15, 0.87 - length / 2 + 0.005), rot=(-8, 0, 0),
                 mat="GhostSkin", bones=hb, taper=(0.6, 0.6))
    body.box((0.012, 0.012, 0.06), loc=(sx * 0.3, 0.16, 0.89), rot=(-20, sx * 10, 0), mat="GhostSkin", bones=hb)



def tatter(centre, rx, ry, top, length, a, width, bones, mat="Shroud"):
    """A torn strip hanging from the cloth at angle `a` (degrees from the front)."""
    r = math.radians(a)
    x, y = math.sin(r) * rx * 1.03, math.cos(r) * ry * 1.03
    body.box((width, 0.006, length), loc=(centre[0] + x, centre[1] + y, top - length / 2), rot=(180, 0, -a),
             mat=mat, bones=bones, taper=(0.25, 1.0))


for k in range(9):
    a = k * 360 / 9 + random.uniform(-10, 10)
    tatter((0, 0), 0.33, 0.24, random.uniform(1.3, 1.4), random.uniform(0.2, 0.32), a, random.uniform(0.05, 0.08),
           ["Chest", "Spine", "Shoulder_L", "Shoulder_R"])
for side, sx in (("L", -1), ("R", 1)):
    for a in (60, 180, 300):
        tatter((sx * 0.33, 0.11), 0.095, 0.095, 1.0, random.uniform(0.1, 0.16), a + random.uniform(-15, 15), 0.05,
               ["Forearm_" + side])

mesh = body.build()
c.skin(mesh, arm, body)

# ---- clips (degrees about each bone's own axes; for an upright bone +X tips it back) ----------
clips = []

idle = c.Clip(arm, "Idle", loop=True)
for t, k in ((0.0, 0), (1.5, 1), (3.0, 0)):
    s = 1 if k else -1
    idle.key(t,
             Root={"l": (0, 0, 0.04 * k)},
             Spine=(2 * s, 0, 0), Chest=(3 * s, 0, 1.5 * s), Neck=(-4, 0, 3 * s), Head=(-6 + 3 * s, 4 * s, 0),
             Shoulder_L=(0, 0, 2 * s), Shoulder_R=(0, 0, -2 * s),
             UpperArm_L=(4 * s, 0, 3), UpperArm_R=(-4 * s, 0, -3),
             Forearm_L=(10 + 4 * s, 0, 0), Forearm_R=(10 - 4 * s, 0, 0),
             Hand_L=(6, 0, 0), Hand_R=(6, 0, 0),
             Hem_F=(4 * s, 0, 0), Hem_B=(-4 * s, 0, 0), Leg_L=(2 * s, 0, 0), Leg_R=(-2 * s, 0, 0))
clips.append(idle)

run = c.Clip(arm, "Run", loop=True)
for t, k in ((0.0, 1), (0.4, -1), (0.8, 1)):
    run.key(t,
            Root={"l": (0, 0, 0.02)},
            Hips=(-22, 0, 6 * k), Spine=(-8, 0, -4 * k), Chest=(-6, 0, -4 * k), Neck=(14, 0, 0), Head=(10, 0, 0),
            UpperArm_L=(45 * k - 30, 0, -8), UpperArm_R=(-45 * k - 30, 0, 8),
            Forearm_L=(40, 0, 0), Forearm_R=(40, 0, 0), Hand_L=(15, 0, 0), Hand_R=(15, 0, 0),
            Leg_L=(30 * k, 0, 0), Leg_R=(-30 * k, 0, 0), Hem_F=(-25, 0, 0), Hem_B=(35, 0, 0))
run.key(0.2, Root={"l": (0, 0, 0.07)})
run.key(0.6, Root={"l": (0, 0, 0.07)})
clips.append(run)

# Rears up with both hands raised, then lunges and drives them down: the strike lands at 0.9 s.
attack = c.Clip(arm, "Attack")
attack.key(0.0, Root={"l": (0, 0, 0)}, Hips=(0, 0, 0), Spine=(0, 0, 0), Chest=(0, 0, 0), Neck=(0, 0, 0), Head=(0, 0, 0),
           UpperArm_L=(0, 0, 0), UpperArm_R=(0, 0, 0), Forearm_L=(10, 0, 0), Forearm_R=(10, 0, 0),
           Hand_L=(0, 0, 0), Hand_R=(0, 0, 0), Hem_F=(0, 0, 0), Hem_B=(0, 0, 0))
attack.key(0.6, Root={"l": (0, -0.1, 0.1)}, Hips=(8, 0, 0), Spine=(10, 0, 0), Chest=(8, 0, 0), Neck=(-10, 0, 0), Head=(-12, 0, 0),
           UpperArm_L=(-150, 0, -20), UpperArm_R=(-150, 0, 20), Forearm_L=(-30, 0, 0), Forearm_R=(-30, 0, 0),
           Hand_L=(-20, 0, 0), Hand_R=(-20, 0, 0), Hem_F=(10, 0, 0), Hem_B=(-10, 0, 0))
attack.key(0.9, Root={"l": (0, 0.45, -0.05)}, Hips=(-25, 0, 0), Spine=(-15, 0, 0), Chest=(-12, 0, 0), Neck=(10, 0, 0), Head=(12, 0, 0),
           UpperArm_L=(-70, 0, -10), UpperArm_R=(-70, 0, 10), Forearm_L=(5, 0, 0), Forearm_R=(5, 0, 0),
           Hand_L=(10, 0, 0), Hand_R=(10, 0, 0), Hem_F=(-20, 0, 0), Hem_B=(30, 0, 0))
attack.key(1.1, Root={"l": (0, 0.4, -0.03)}, Hips=(-20, 0, 0), UpperArm_L=(-55, 0, -10), UpperArm_R=(-55, 0, 10))
attack.key(1.5, Root={"l": (0, 0, 0)}, Hips=(0, 0, 0), Spine=(0, 0, 0), Chest=(0, 0, 0), Neck=(0, 0, 0), Head=(0, 0, 0),
           UpperArm_L=(0, 0, 0), UpperArm_R=(0, 0, 0), Forearm_L=(10, 0, 0), Forearm_R=(10, 0, 0),
           Hand_L=(0, 0, 0), Hand_R=(0, 0, 0), Hem_F=(0, 0, 0), Hem_B=(0, 0, 0))
attack.event("Kill", 0.9)
clips.append(attack)

# Recoils, throws its arms up and sinks into the floor, shrinking to nothing.
death = c.Clip(arm, "Death")
one = {"s": (1, 1, 1)}
death.key(0.0, Root={"l": (0, 0, 0), "s": (1, 1, 1)}, Hips=(0, 0, 0), Spine=(0, 0, 0), Chest=(0, 0, 0), Neck=(0, 0, 0),
          Head=(0, 0, 0), UpperArm_L=(0, 0, 0), UpperArm_R=(0, 0, 0), Forearm_L=(0, 0, 0), Forearm_R=(0, 0, 0))
death.key(0.4, Root={"l": (0, -0.25, 0.05)}, Hips=(15, 0, 0), Spine=(12, 0, 0), Chest=(10, 0, 0), Neck=(-25, 0, 0),
          Head=(-30, 0, 0), UpperArm_L=(-120, 0, -40), UpperArm_R=(-120, 0, 40), Forearm_L=(-40, 0, 0), Forearm_R=(-40, 0, 0))
death.key(1.0, Root={"l": (0, -0.3, -0.3)}, Hips=(-10, 0, 0), Spine=(-20, 0, 8), Chest=(-20, 0, 0), Neck=(20, 0, 0),
          Head=(30, 10, 0), UpperArm_L=(-30, 0, -20), UpperArm_R=(-40, 0, 20), Forearm_L=(30, 0, 0), Forearm_R=(30, 0, 0),
          Leg_L=(0, 0, 0), Leg_R=(0, 0, 0))
death.key(1.6, Root={"l": (0, -0.3, 0), "s": (1.2, 1.2, 0.45)}, Hips=(-15, 0, 0), Spine=(-30, 0, 10), Chest=(-25, 0, 0),
          Leg_L=(20, 0, 0), Leg_R=(20, 0, 0))
death.key(2.4, Root={"l": (0, -0.3, 0), "s": (0.02, 0.02, 0.02)})
death.event("Collapse", 1.0)
death.event("Vanish", 2.4)
clips.append(death)

c.bake_all(clips)
c.write_clips("ghost", clips)
c.export("ghost", animations=True)
