# Nightstand: a bedside table, 0.45 x 0.38 x 0.6 m, one drawer and an open shelf; origin at the
# floor centre, front +Y. Node "Drawer1" slides out along +Y up to 0.25 m.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

W, D, H = 0.45, 0.38, 0.6
c.reset(seed=55)
b = c.MeshBuilder("Nightstand")
b.box((W + 0.02, D + 0.02, 0.025), loc=(0, 0.005, H - 0.0125), mat="DarkWood")
for sx in (-1, 1):
    b.box((0.02, D, H - 0.08), loc=(sx * (W / 2 - 0.01), 0, (H - 0.08) / 2 + 0.055), mat="Wood")
    for sy in (-1, 1):
        b.box((0.035, 0.035, 0.06), loc=(sx * (W / 2 - 0.02), sy * (D / 2 - 0.02), 0.03), mat="DarkWood")
b.box((W, 0.015, H - 0.08), loc=(0, -D / 2 + 0.0075, (H - 0.08) / 2 + 0.055), mat="Wood")
b.box((W - 0.04, D - 0.02, 0.02), loc=(0, 0, 0.065), mat="Wood")
b.box((W - 0.04, D - 0.02, 0.02), loc=(0, 0, 0.4), mat="Wood")
body = b.build()
d = c.MeshBuilder("Drawer1")
d.tray((W - 0.05, D - 0.05, 0.12), 0.01, loc=(0, -(D - 0.05) / 2, 0.06), mat="PaleWood")
d.box((W - 0.045, 0.02, 0.15), loc=(0, 0.01, 0.075), mat="Wood")
d.cyl(0.012, 0.025, loc=(0, 0.032, 0.075), rot=(90, 0, 0), mat="Brass", segs=8)
d.build(parent=body, loc=(0, D / 2 - 0.02, 0.415))
c.export("nightstand")
