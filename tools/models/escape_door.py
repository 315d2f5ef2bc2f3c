# Escape door: a heavy double-width steel door, chained shut with a padlock and boarded with a
# plank. Origin at the floor in the middle of the doorway; faces +Y (the side the player is on).
# Nodes: "Leaf" (hinge on the left jamb, turns about its local Z), "Chains", "Lock", "Plank" —
# each can be taken away on its own.
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402
from mathutils import Vector  # noqa: E402

W, H = 1.1, 2.2
c.reset(seed=45)
c.mat("ExitPaint", color=(0.2, 0.32, 0.22), rough=0.6, metal=0.4)
c.mat("ExitSign", color=(0.1, 0.6, 0.2), rough=0.4, emit=(0.1, 0.9, 0.25), emit_strength=1.5)
f = c.MeshBuilder("EscapeDoor")
for sx in (-1, 1):
    f.box((0.1, 0.2, H + 0.1), loc=(sx * (W / 2 + 0.05), 0, (H + 0.1) / 2), mat="Gunmetal")
    f.box((0.05, 0.04, 0.12), loc=(sx * (W / 2 + 0.05), 0.12, 1.05), mat="Steel")  # chain anchors
f.box((W + 0.2, 0.2, 0.1), loc=(0, 0, H + 0.05), mat="Gunmetal")
f.box((0.4, 0.04, 0.14), loc=(0, 0.08, H + 0.2), mat="ExitSign")
frame = f.build()

leaf = c.MeshBuilder("Leaf")
leaf.box((W - 0.01, 0.06, H - 0.01), loc=(W / 2, 0, H / 2 + 0.005), mat="ExitPaint")
for z in (0.4, 1.1, 1.8):
    leaf.box((W - 0.1, 0.015, 0.1), loc=(W / 2, 0.037, z), mat="ExitPaint")
leaf.box((W - 0.2, 0.08, 0.05), loc=(W / 2, 0.07, 1.0), mat="Steel")  # push bar
for sx in (0.12, W - 0.12):
    leaf.box((0.05, 0.05, 0.08), loc=(sx, 0.05, 1.0), mat="Gunmetal")
leaf.build(parent=frame, loc=(-W / 2, 0, 0))


def chain(builder, a, b, links):
    a, b = Vector(a), Vector(b)
    d = (b - a)
    yaw = math.degrees(math.atan2(d.z, d.x))
    for i in range(links):
        p = a + d * ((i + 0.5) / links)
        # Links alternate flat and edge-on, all along the chain's line.
        builder.torus(0.036, 0.008, loc=tuple(p), rot=(90 * (i % 2), -yaw, 0), mat="Steel", segs=6, sides=4,
                      scale=(1.0, 0.55, 1.0))


ch = c.MeshBuilder("Chains")
chain(ch, (-W / 2 - 0.05, 0.15, 1.3), (W / 2 + 0.05, 0.15, 0.8), 18)
chain(ch, (-W / 2 - 0.05, 0.15, 0.8), (W / 2 + 0.05, 0.15, 1.3), 18)
ch.build(parent=frame)

lock = c.MeshBuilder("Lock")
lock.box((0.07, 0.03, 0.06), loc=(0, 0, -0.03), mat="Brass")
lock.torus(0.022, 0.006, loc=(0, 0, 0.0), rot=(90, 0, 0), mat="Steel", segs=8, sides=4)
lock.cyl(0.006, 0.005, loc=(0, 0.016, -0.04), rot=(90, 0, 0), mat="Gunmetal", segs=6)
lock.build(parent=frame, loc=(0, 0.18, 1.03))

plank = c.MeshBuilder("Plank")
plank.box((W + 0.5, 0.03, 0.16), rot=(0, -8, 0), mat="PaleWood")
for sx in (-1, 1):
    for dz in (-0.04, 0.04):
        plank.cyl(0.008, 0.01, loc=(sx * (W / 2 + 0.12), 0.017, dz - sx * 0.08), rot=(90, 0, 0), mat="Steel", segs=6)
plank.build(parent=frame, loc=(0, 0.2, 1.55))
c.export("escape_door")
