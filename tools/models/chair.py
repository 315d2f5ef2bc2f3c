# Chair: a plain wooden chair, seat at 0.46 m, back to 0.92 m; origin at the floor centre, the
# seat facing +Y.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=50)
ch = c.MeshBuilder("Chair")
ch.box((0.44, 0.42, 0.03), loc=(0, 0, 0.455), mat="Wood")
for sx in (-1, 1):
    ch.box((0.035, 0.035, 0.44), loc=(sx * 0.19, 0.18, 0.22), mat="DarkWood")  # front legs
    ch.box((0.035, 0.035, 0.9), loc=(sx * 0.19, -0.18, 0.45), rot=(-4, 0, 0), mat="DarkWood")  # back legs
    ch.box((0.02, 0.34, 0.03), loc=(sx * 0.19, 0, 0.15), mat="DarkWood")  # stretchers
ch.box((0.4, 0.025, 0.1), loc=(0, -0.2, 0.85), rot=(-4, 0, 0), mat="Wood")  # top rail
for x in (-0.08, 0.0, 0.08):
    ch.box((0.03, 0.015, 0.3), loc=(x, -0.19, 0.65), rot=(-4, 0, 0), mat="Wood")
ch.build()
c.export("chair")
