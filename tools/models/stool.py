# Stool: a round wooden stool, seat at 0.6 m; origin at the floor centre.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=57)
s = c.MeshBuilder("Stool")
s.cyl(0.17, 0.035, loc=(0, 0, 0.6), mat="Wood", segs=12)
for k, (x, y) in enumerate(((0.12, 0.12), (-0.12, 0.12), (-0.12, -0.12), (0.12, -0.12))):
    s.box((0.03, 0.03, 0.6), loc=(x, y, 0.29), rot=(y * 30, -x * 30, 0), mat="DarkWood")
s.torus(0.15, 0.01, loc=(0, 0, 0.22), mat="DarkWood", segs=12, sides=4)
s.build()
c.export("stool")
