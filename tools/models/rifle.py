# Rifle: an old automatic rifle with a curved magazine. Origin at the pistol grip, barrel along +Y.
# Nodes: Magazine, Muzzle, CasingEjection (right side of the receiver).
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=13)
g = c.MeshBuilder("Rifle")
g.box((0.03, 0.045, 0.1), loc=(0, -0.012, -0.01), rot=(-18, 0, 0), mat="WalnutGrip")
g.box((0.042, 0.3, 0.066), loc=(0, 0.08, 0.065), mat="Gunmetal")  # receiver
g.box((0.036, 0.28, 0.012), loc=(0, 0.07, 0.104), mat="Gunmetal")  # top cover
g.box((0.02, 0.05, 0.006), loc=(0, 0.035, 0.012), mat="Gunmetal")  # guard
g.box((0.006, 0.006, 0.022), loc=(0, 0.03, 0.026), rot=(15, 0, 0), mat="Steel")
g.box((0.05, 0.22, 0.05), loc=(0, 0.33, 0.07), mat="Wood", taper=(0.9, 1.0))  # handguard
g.cyl(0.009, 0.2, loc=(0, 0.53, 0.078), rot=(90, 0, 0), mat="Steel", segs=8)  # barrel
g.cyl(0.006, 0.16, loc=(0, 0.47, 0.102), rot=(90, 0, 0), mat="Gunmetal", segs=6)  # gas tube
g.box((0.01, 0.015, 0.04), loc=(0, 0.57, 0.1), mat="Gunmetal")  # front sight post
g.cyl(0.013, 0.05, loc=(0, 0.64, 0.078), rot=(90, 0, 0), mat="BlackPolymer", segs=8)  # muzzle brake
g.box((0.036, 0.28, 0.06), loc=(0, -0.19, 0.04), rot=(6, 0, 0), mat="Wood")  # stock
g.box((0.038, 0.02, 0.11), loc=(0, -0.33, 0.02), rot=(6, 0, 0), mat="Rubber")
g.box((0.006, 0.02, 0.012), loc=(0.024, 0.07, 0.08), mat="Steel")  # charging handle
gun = g.build()

mag = c.MeshBuilder("Magazine")
# A curved box magazine: three slanting segments.
for k, (y, z, a) in enumerate(((0.0, 0.0, 0), (0.012, -0.055, 14), (0.032, -0.105, 28))):
    mag.box((0.026, 0.06, 0.058), loc=(0, y, z), rot=(a, 0, 0), mat="Gunmetal")
mag.build(parent=gun, loc=(0, 0.1, -0.0))

c.empty("Muzzle", loc=(0, 0.668, 0.078), parent=gun)
c.empty("CasingEjection", loc=(0.022, 0.06, 0.075), parent=gun)
c.export("rifle")
