# Lamp: a standing floor lamp, 1.6 m, with a fabric shade; origin at the floor centre. Node
# "Bulb" (emissive) sits where a light source goes.
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=53)
c.mat("Shade", color=(0.6, 0.5, 0.35), rough=0.95)
c.mat("BulbGlass", color=(1.0, 0.9, 0.7), rough=0.2, emit=(1.0, 0.85, 0.55), emit_strength=3.0)
l = c.MeshBuilder("Lamp")
l.cyl(0.15, 0.03, loc=(0, 0, 0.015), mat="Brass", segs=12, radius2=0.13)
l.cyl(0.012, 1.4, loc=(0, 0, 0.73), mat="Brass", segs=6)
l.cyl(0.02, 0.06, loc=(0, 0, 1.43), mat="Gunmetal", segs=8)
# An open shade: a cone ring with no caps, seen from both sides through two shells.
rings = [[(math.cos(a) * r, math.sin(a) * r, z) for a in (2 * math.pi * i / 14 for i in range(14))]
         for r, z in ((0.23, 1.38), (0.13, 1.62))]
l.loft(rings, mat="Shade", cap_start=False, cap_end=False)
inner = [[(x * 0.97, y * 0.97, z) for x, y, z in ring] for ring in reversed(rings)]
l.loft(inner, mat="Shade", cap_start=False, cap_end=False)
lamp = l.build()
bulb = c.MeshBuilder("Bulb")
bulb.sphere(0.04, scale=(1, 1, 1.3), mat="BulbGlass", segs=10, rings=6)
bulb.build(parent=lamp, loc=(0, 0, 1.51))
c.export("lamp")
