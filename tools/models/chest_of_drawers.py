# Chest of drawers: 0.8 x 0.45 x 0.9 m, three drawers; origin at the floor centre, front +Y.
# Nodes "Drawer1" (top) to "Drawer3" (bottom) slide out along +Y up to 0.35 m; each is an open
# tray, so things can lie in it.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

W, D, H = 0.8, 0.45, 0.9
c.reset(seed=43)
b = c.MeshBuilder("ChestOfDrawers")
b.box((W + 0.04, D + 0.03, 0.03), loc=(0, 0.005, H - 0.015), mat="DarkWood")  # top
for sx in (-1, 1):
    b.box((0.02, D, H - 0.1), loc=(sx * (W / 2 - 0.01), 0, (H - 0.1) / 2 + 0.07), mat="Wood")
    b.box((0.05, 0.05, 0.08), loc=(sx * (W / 2 - 0.03), D / 2 - 0.03, 0.04), mat="DarkWood")  # feet
    b.box((0.05, 0.05, 0.08), loc=(sx * (W / 2 - 0.03), -D / 2 + 0.03, 0.04), mat="DarkWood")
b.box((W, 0.02, H - 0.1), loc=(0, -D / 2 + 0.01, (H - 0.1) / 2 + 0.07), mat="Wood")  # back
b.box((W - 0.04, D - 0.02, 0.02), loc=(0, 0, 0.08), mat="Wood")  # bottom
for z in (0.33, 0.6):
    b.box((W - 0.04, 0.02, 0.02), loc=(0, D / 2 - 0.01, z), mat="Wood")  # rails between drawers
body = b.build()
heights = [(0.615, 0.24), (0.35, 0.24), (0.1, 0.24)]  # bottom of each drawer, height
for i, (z, h) in enumerate(heights):
    d = c.MeshBuilder("Drawer%d" % (i + 1))
    d.tray((W - 0.05, D - 0.05, h - 0.04), 0.012, loc=(0, -(D - 0.05) / 2, (h - 0.04) / 2), mat="PaleWood")
    d.box((W - 0.045, 0.022, h - 0.01), loc=(0, 0.011, (h - 0.01) / 2), mat="Wood")  # front
    for sx in (-1, 1):
        d.cyl(0.012, 0.025, loc=(sx * 0.2, 0.035, (h - 0.01) / 2), rot=(90, 0, 0), mat="Brass", segs=8)
    d.build(parent=body, loc=(0, D / 2 - 0.02, z + 0.005))
c.export("chest_of_drawers")
