# Door with its frame: a panelled wooden door in a 0.9 x 2.05 m opening. Origin at the floor in
# the middle of the doorway; the door faces +Y. Node "Leaf" has its origin on the hinge line
# (left jamb, x = -0.45) and turns about its local Z (the file's y) to open.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

W, H, T = 0.9, 2.05, 0.045
c.reset(seed=41)
c.mat("Panel", color=(0.34, 0.36, 0.31), rough=0.8)
f = c.MeshBuilder("Door")
for sx in (-1, 1):
    f.box((0.07, 0.14, H + 0.07), loc=(sx * (W / 2 + 0.035), 0, (H + 0.07) / 2), mat="Wood")  # jambs
    f.box((0.09, 0.16, 0.1), loc=(sx * (W / 2 + 0.035), 0, 0.05), mat="DarkWood")  # plinths
f.box((W + 0.14, 0.14, 0.07), loc=(0, 0, H + 0.035), mat="Wood")  # head
f.box((W + 0.22, 0.16, 0.05), loc=(0, 0, H + 0.095), mat="DarkWood")  # cornice
f.box((0.015, 0.03, H), loc=(-W / 2 + 0.0075, 0.04, H / 2), mat="Wood")  # stops
f.box((0.015, 0.03, H), loc=(W / 2 - 0.0075, 0.04, H / 2), mat="Wood")
frame = f.build()

leaf = c.MeshBuilder("Leaf")
leaf.box((W - 0.006, T, H - 0.01), loc=(W / 2, 0, H / 2 + 0.005), mat="PaintedWood")
for sy in (-1, 1):  # four raised panels each side
    for px in (0.25, 0.65):
        for pz, ph in ((0.55, 0.8), (1.5, 0.85)):
            leaf.box((0.3, 0.008, ph), loc=(px * W / 0.9, sy * (T / 2 + 0.003), pz), mat="Panel")
    leaf.cyl(0.025, 0.01, loc=(W - 0.08, sy * (T / 2 + 0.005), 1.0), rot=(90, 0, 0), mat="Brass", segs=8)
    leaf.cyl(0.009, 0.05, loc=(W - 0.08, sy * (T / 2 + 0.03), 1.0), rot=(90, 0, 0), mat="Brass", segs=6)
    leaf.box((0.12, 0.012, 0.022), loc=(W - 0.12, sy * (T / 2 + 0.055), 1.0), mat="Brass")  # lever
    leaf.box((0.03, 0.006, 0.1), loc=(W - 0.08, sy * (T / 2 + 0.003), 0.86), mat="Brass")  # keyhole plate
for z in (0.25, 1.8):
    leaf.cyl(0.008, 0.1, loc=(0.0, 0, z), mat="Brass", segs=6)  # hinge knuckles
leaf.build(parent=frame, loc=(-W / 2, 0.0, 0))
c.export("door")
