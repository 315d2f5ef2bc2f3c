# Flashlight: a metal torch. Origin at the grip; the barrel runs up +Z to the lens, so a fist
# holding it thumb-forward points it ahead. Node: LightPoint at the lens, its +Y along the beam.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=16)
c.mat("Lens", color=(0.9, 0.88, 0.75), rough=0.1, emit=(1.0, 0.95, 0.8), emit_strength=2.0)
f = c.MeshBuilder("Flashlight")
f.cyl(0.017, 0.2, loc=(0, 0, 0.0), mat="Gunmetal", segs=10)
for k in range(4):  # knurled rings
    f.cyl(0.0185, 0.01, loc=(0, 0, -0.06 + k * 0.03), mat="BlackPolymer", segs=10)
f.cyl(0.026, 0.05, loc=(0, 0, 0.125), mat="Gunmetal", segs=12, radius2=0.017)
f.cyl(0.0265, 0.012, loc=(0, 0, 0.155), mat="Steel", segs=12)
f.cyl(0.023, 0.004, loc=(0, 0, 0.162), mat="Lens", segs=12)
f.box((0.008, 0.014, 0.012), loc=(0, 0.018, 0.06), mat="Rubber")  # switch
f.cyl(0.017, 0.012, loc=(0, 0, -0.106), mat="Steel", segs=10)
torch = f.build()
c.empty("LightPoint", loc=(0, 0, 0.166), rot=(90, 0, 0), parent=torch)
c.export("flashlight")
