# Cabinet: a tall wooden wardrobe, 0.9 x 0.5 x 1.9 m, hollow with a shelf; origin at the floor
# centre, doors at the front (+Y). Nodes "DoorL" and "DoorR" have their origins on their hinges
# (the outer edges) and turn about their local Z.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

W, D, H = 0.9, 0.5, 1.9
c.reset(seed=52)
b = c.MeshBuilder("Cabinet")
b.box((W + 0.04, D + 0.03, 0.05), loc=(0, 0.005, H - 0.025), mat="DarkWood")
b.box((W, D, 0.1), loc=(0, 0, 0.05), mat="DarkWood")
for sx in (-1, 1):
    b.box((0.02, D, H - 0.15), loc=(sx * (W / 2 - 0.01), 0, (H - 0.15) / 2 + 0.1), mat="Wood")
b.box((W, 0.02, H - 0.15), loc=(0, -D / 2 + 0.01, (H - 0.15) / 2 + 0.1), mat="Wood")
b.box((W - 0.04, D - 0.04, 0.02), loc=(0, 0, 1.45), mat="Wood")  # shelf
b.cyl(0.01, W - 0.04, loc=(0, 0, 1.35), rot=(0, 90, 0), mat="Steel", segs=6)  # hanging rail
cab = b.build()
for name, sx in (("DoorL", -1), ("DoorR", 1)):
    d = c.MeshBuilder(name)
    dw = W / 2 - 0.005
    # The left door (at -X as seen from inside) hangs on the -X jamb and reaches to the middle.
    d.box((dw, 0.022, H - 0.16), loc=(-sx * dw / 2, 0.011, (H - 0.16) / 2), mat="Wood")
    d.box((dw - 0.1, 0.01, H - 0.5), loc=(-sx * dw / 2, 0.026, (H - 0.16) / 2), mat="PaleWood")
    d.cyl(0.012, 0.03, loc=(-sx * (dw - 0.04), 0.04, 1.0), rot=(90, 0, 0), mat="Brass", segs=8)
    d.build(parent=cab, loc=(sx * W / 2, D / 2, 0.11))
c.export("cabinet")
