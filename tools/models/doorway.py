# Doorway: a door frame with no door, for a 0.9 x 2.05 m opening (the same frame as door.glb);
# origin at the floor in the middle of the opening.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

W, H = 0.9, 2.05
c.reset(seed=59)
f = c.MeshBuilder("Doorway")
for sx in (-1, 1):
    f.box((0.07, 0.14, H + 0.07), loc=(sx * (W / 2 + 0.035), 0, (H + 0.07) / 2), mat="Wood")
    f.box((0.09, 0.16, 0.1), loc=(sx * (W / 2 + 0.035), 0, 0.05), mat="DarkWood")
    for k in range(3):  # empty hinge plates on the left, a strike plate on the right
        if sx < 0:
            f.box((0.004, 0.03, 0.09), loc=(-W / 2 - 0.002, 0.03, 0.25 + k * 0.78), mat="Brass")
    if sx > 0:
        f.box((0.004, 0.025, 0.12), loc=(W / 2 + 0.002, 0.0, 1.0), mat="Brass")
f.box((W + 0.14, 0.14, 0.07), loc=(0, 0, H + 0.035), mat="Wood")
f.box((W + 0.22, 0.16, 0.05), loc=(0, 0, H + 0.095), mat="DarkWood")
f.build()
c.export("doorway")
