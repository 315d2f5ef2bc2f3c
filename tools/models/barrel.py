# Barrel: a rusty 200-litre steel drum, 0.58 m across and 0.88 m tall; origin at the floor centre.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=47)
c.mat("DrumBlue", color=(0.12, 0.22, 0.35), rough=0.6, metal=0.5)
b = c.MeshBuilder("Barrel")
b.cyl(0.29, 0.86, loc=(0, 0, 0.44), mat="DrumBlue", segs=16)
for z in (0.01, 0.3, 0.58, 0.87):
    b.cyl(0.295, 0.025, loc=(0, 0, z), mat="Rust", segs=16)
b.cyl(0.03, 0.015, loc=(0.15, 0.05, 0.877), mat="Steel", segs=8)  # bung
b.cyl(0.02, 0.015, loc=(-0.17, 0.0, 0.877), mat="Steel", segs=8)
b.build()
c.export("barrel")
