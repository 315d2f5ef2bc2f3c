# Medkit: a white first-aid box with a red cross, held by its sides. Origin at the right hand's
# grip on its right face; the box lies to the left (-X). Node: Lid.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=17)
m = c.MeshBuilder("Medkit")
m.box((0.24, 0.1, 0.11), loc=(-0.125, 0, -0.025), mat="White")
m.box((0.245, 0.105, 0.008), loc=(-0.125, 0, 0.028), mat="Plastic")  # seam
m.box((0.06, 0.012, 0.012), loc=(-0.125, 0, 0.09), mat="Plastic")  # handle
for sx in (-1, 1):
    m.box((0.012, 0.012, 0.03), loc=(-0.125 + sx * 0.03, 0, 0.075), mat="Plastic")
kit = m.build()
lid = c.MeshBuilder("Lid")
lid.box((0.24, 0.1, 0.05), loc=(0, -0.05, 0.025), mat="White")
lid.box((0.07, 0.05, 0.003), loc=(0, -0.05, 0.051), mat="Red")
lid.box((0.02, 0.07, 0.003), loc=(0, -0.05, 0.051), mat="Red")
# Hinged along the back top edge.
lid.build(parent=kit, loc=(-0.125, 0.05, 0.032))
front = c.MeshBuilder("Cross")
front.box((0.07, 0.003, 0.02), loc=(0, 0, 0), mat="Red")
front.box((0.02, 0.003, 0.07), loc=(0, 0, 0), mat="Red")
c.MeshBuilder.build(front, parent=kit, loc=(-0.125, 0.0515, -0.025))
c.export("medkit")
