# Sliding door: a steel door on a top rail in a 1.0 x 2.1 m opening. Origin at the floor in the
# middle of the doorway; faces +Y. Node "Leaf" slides along +X by 1.0 m to open.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

W, H = 1.0, 2.1
c.reset(seed=42)
c.mat("DoorSteel", color=(0.32, 0.36, 0.34), rough=0.55, metal=0.6)
f = c.MeshBuilder("SlidingDoor")
for sx in (-1, 1):
    f.box((0.08, 0.16, H + 0.08), loc=(sx * (W / 2 + 0.04), 0, (H + 0.08) / 2), mat="Steel")
f.box((W + 0.16, 0.16, 0.08), loc=(0, 0, H + 0.04), mat="Steel")
f.box((2 * W + 0.3, 0.06, 0.08), loc=(W / 2, 0.12, H + 0.12), mat="Gunmetal")  # rail
f.box((2 * W + 0.2, 0.04, 0.03), loc=(W / 2, 0.12, 0.015), mat="Gunmetal")  # floor guide
frame = f.build()
leaf = c.MeshBuilder("Leaf")
leaf.box((W + 0.06, 0.05, H + 0.02), loc=(0, 0, (H + 0.02) / 2), mat="DoorSteel")
for z in (0.5, 1.05, 1.6):  # stiffening ribs
    leaf.box((W, 0.02, 0.06), loc=(0, 0.035, z), mat="DoorSteel")
leaf.box((0.2, 0.015, 0.3), loc=(0, 0.03, 1.75), mat="Yellow")  # warning plate
leaf.box((0.03, 0.06, 0.4), loc=(-W / 2 + 0.08, 0.055, 1.05), mat="Gunmetal")  # pull handle
leaf.box((0.03, 0.06, 0.4), loc=(-W / 2 + 0.08, -0.055, 1.05), mat="Gunmetal")
for sx in (-1, 1):  # trolleys on the rail
    leaf.cyl(0.04, 0.03, loc=(sx * 0.35, 0.12, H + 0.12), rot=(90, 0, 0), mat="Steel", segs=8)
    leaf.box((0.04, 0.1, 0.1), loc=(sx * 0.35, 0.06, H + 0.06), mat="Steel")
leaf.build(parent=frame, loc=(0, 0.06, 0))
c.export("sliding_door")
