# Bed: an old iron single bed with a stained mattress, pillow and blanket; 2.0 x 0.95 m, mattress
# top at 0.55 m; origin at the floor centre, head end at -Y.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=51)
c.mat("BedIron", color=(0.2, 0.2, 0.2), rough=0.5, metal=0.8)
c.mat("Blanket", color=(0.3, 0.22, 0.18), rough=0.95)
b = c.MeshBuilder("Bed")
for sy, h in ((-1, 1.0), (1, 0.75)):  # head and foot ends
    for sx in (-1, 1):
        b.cyl(0.02, h, loc=(sx * 0.46, sy * 0.98, h / 2), mat="BedIron", segs=6)
    b.cyl(0.016, 0.92, loc=(0, sy * 0.98, h - 0.05), rot=(0, 90, 0), mat="BedIron", segs=6)
    b.cyl(0.016, 0.92, loc=(0, sy * 0.98, 0.35), rot=(0, 90, 0), mat="BedIron", segs=6)
    for x in (-0.3, -0.15, 0.0, 0.15, 0.3):
        b.cyl(0.008, h - 0.4, loc=(x, sy * 0.98, 0.35 + (h - 0.4) / 2), mat="BedIron", segs=5)
for sx in (-1, 1):
    b.box((0.04, 1.96, 0.05), loc=(sx * 0.46, 0, 0.35), mat="BedIron")
b.box((0.9, 1.92, 0.18), loc=(0, 0, 0.46), mat="Mattress")
b.box((0.6, 0.32, 0.1), loc=(0, -0.76, 0.59), rot=(-6, 0, 0), mat="White")
b.box((0.96, 1.2, 0.04), loc=(0, 0.32, 0.57), rot=(0, 0, 2), mat="Blanket")
for sx in (-1, 1):
    b.box((0.03, 1.2, 0.25), loc=(sx * 0.48, 0.32, 0.46), mat="Blanket")  # blanket hanging over
b.build()
c.export("bed")
