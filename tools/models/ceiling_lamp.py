# Ceiling lamp: an enamel shade hanging 0.6 m on its cord. Origin at the ceiling mount (it hangs
# down from there, unlike the floor props). Node "Bulb" (emissive) sits where a light goes.
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=54)
c.mat("Enamel", color=(0.55, 0.58, 0.52), rough=0.4, metal=0.2)
c.mat("BulbGlass", color=(1.0, 0.9, 0.7), rough=0.2, emit=(1.0, 0.85, 0.55), emit_strength=3.0)
l = c.MeshBuilder("CeilingLamp")
l.cyl(0.05, 0.02, loc=(0, 0, -0.01), mat="Enamel", segs=10)
l.cyl(0.004, 0.5, loc=(0, 0, -0.27), mat="Rubber", segs=4)
l.cyl(0.02, 0.05, loc=(0, 0, -0.53), mat="Gunmetal", segs=8)
rings = [[(math.cos(a) * r, math.sin(a) * r, z) for a in (2 * math.pi * i / 14 for i in range(14))]
         for r, z in ((0.03, -0.53), (0.1, -0.58), (0.19, -0.66))]
l.loft(rings, mat="Enamel", cap_start=True, cap_end=False)
l.loft([[(x * 0.97, y * 0.97, z + 0.004) for x, y, z in ring] for ring in reversed(rings)], mat="Enamel",
       cap_start=False, cap_end=False)
lamp = l.build()
bulb = c.MeshBuilder("Bulb")
bulb.sphere(0.035, scale=(1, 1, 1.3), mat="BulbGlass", segs=10, rings=6)
bulb.build(parent=lamp, loc=(0, 0, -0.6))
c.export("ceiling_lamp")
