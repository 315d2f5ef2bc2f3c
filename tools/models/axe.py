# Axe: a fire axe. Origin at the grip near the end of the haft; the haft runs up +Z, the blade
# faces +Y. Node: Blade (where a chop lands).
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=14)
c.mat("AxeHead", color=(0.5, 0.08, 0.06), rough=0.5, metal=0.6)
a = c.MeshBuilder("Axe")
a.cyl(0.016, 0.66, loc=(0, 0, 0.22), mat="PaleWood", segs=8, radius2=0.014)
a.cyl(0.019, 0.05, loc=(0, 0, -0.09), mat="Rubber", segs=8)
a.box((0.024, 0.07, 0.06), loc=(0, 0.0, 0.52), mat="AxeHead")
a.box((0.012, 0.1, 0.055), loc=(0, 0.08, 0.52), mat="AxeHead", taper=(1.0, 1.0))
a.box((0.006, 0.03, 0.13), loc=(0, 0.14, 0.52), mat="Steel")  # edge
a.box((0.016, 0.07, 0.02), loc=(0, -0.06, 0.52), rot=(0, 0, 0), mat="AxeHead", taper=(0.5, 0.3))  # pick
axe = a.build()
c.empty("Blade", loc=(0, 0.155, 0.52), parent=axe)
c.export("axe")
