# Grenade: a fragmentation grenade held in the palm; origin at its centre, fuze up +Z.
# Nodes: Pin (pulled before the throw), Spoon (the lever that flies off).
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=15)
g = c.MeshBuilder("Grenade")
g.sphere(0.03, scale=(1, 1, 1.2), mat="Olive", segs=10, rings=8)
for k in range(4):  # segment grooves
    g.cyl(0.0305 - abs(k - 1.5) * 0.004, 0.004, loc=(0, 0, -0.027 + k * 0.018), mat="Olive", segs=10,
          scale=(1, 1, 1))
g.cyl(0.011, 0.022, loc=(0, 0, 0.041), mat="Gunmetal", segs=8)
nade = g.build()
spoon = c.MeshBuilder("Spoon")
spoon.box((0.012, 0.006, 0.06), loc=(0, 0, -0.02), rot=(-8, 0, 0), mat="Steel")
spoon.build(parent=nade, loc=(0, -0.014, 0.05))
pin = c.MeshBuilder("Pin")
pin.cyl(0.012, 0.003, rot=(0, 90, 0), mat="Steel", segs=8)
pin.build(parent=nade, loc=(0.02, 0.0, 0.048))
c.export("grenade")
