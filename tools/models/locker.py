# Locker: a dented steel locker, 0.4 x 0.45 x 1.8 m, hollow with a shelf; origin at the floor
# centre, door at the front (+Y). Node "Door" has its origin on its hinge (the -X edge) and turns
# about its local Z; big enough to hide a key or a box in.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

W, D, H = 0.4, 0.45, 1.8
c.reset(seed=58)
c.mat("LockerPaint", color=(0.3, 0.38, 0.42), rough=0.5, metal=0.5)
b = c.MeshBuilder("Locker")
b.box((W, D, 0.02), loc=(0, 0, H - 0.01), mat="LockerPaint")
b.box((W, D, 0.08), loc=(0, 0, 0.04), mat="LockerPaint")
for sx in (-1, 1):
    b.box((0.015, D, H - 0.1), loc=(sx * (W / 2 - 0.0075), 0, (H - 0.1) / 2 + 0.08), mat="LockerPaint")
b.box((W, 0.015, H - 0.1), loc=(0, -D / 2 + 0.0075, (H - 0.1) / 2 + 0.08), mat="LockerPaint")
b.box((W - 0.03, D - 0.03, 0.015), loc=(0, 0, 1.5), mat="LockerPaint")
body = b.build()
d = c.MeshBuilder("Door")
d.box((W - 0.01, 0.015, H - 0.12), loc=(W / 2 - 0.005, 0.0075, (H - 0.12) / 2), mat="LockerPaint")
for k in range(5):  # vents
    d.box((0.2, 0.004, 0.008), loc=(W / 2, 0.017, H - 0.3 - k * 0.025), mat="Gunmetal")
d.box((0.02, 0.03, 0.1), loc=(W - 0.05, 0.025, 1.0), mat="Steel")  # latch
d.build(parent=body, loc=(-W / 2, D / 2, 0.09))
c.export("locker")
