# Shotgun: a pump gun with a pistol grip and a stock. Origin at the rear grip, barrel along +Y.
# Nodes: Pump (slides back 0.09 m to cycle), Muzzle, CasingEjection (right side of the receiver).
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=12)
g = c.MeshBuilder("Shotgun")
g.box((0.03, 0.045, 0.1), loc=(0, -0.012, -0.01), rot=(-14, 0, 0), mat="BlackPolymer")
g.box((0.042, 0.2, 0.062), loc=(0, 0.06, 0.065), mat="Gunmetal")  # receiver
g.box((0.02, 0.05, 0.006), loc=(0, 0.035, 0.01), mat="Gunmetal")  # guard
g.box((0.006, 0.006, 0.022), loc=(0, 0.03, 0.025), rot=(15, 0, 0), mat="Steel")  # trigger
g.cyl(0.011, 0.44, loc=(0, 0.38, 0.082), rot=(90, 0, 0), mat="Steel", segs=10)  # barrel
g.cyl(0.0095, 0.36, loc=(0, 0.34, 0.05), rot=(90, 0, 0), mat="Gunmetal", segs=8)  # tube
g.box((0.012, 0.02, 0.032), loc=(0, 0.53, 0.066), mat="Gunmetal")  # barrel clamp
g.box((0.004, 0.006, 0.008), loc=(0, 0.595, 0.096), mat="Brass")  # bead
# Stock: back and a little down from the grip.
g.box((0.038, 0.3, 0.07), loc=(0, -0.18, 0.035), rot=(4, 0, 0), mat="Wood", taper=(1.0, 1.0))
g.box((0.04, 0.02, 0.12), loc=(0, -0.33, 0.02), rot=(4, 0, 0), mat="Rubber")
g.box((0.03, 0.12, 0.035), loc=(0, -0.07, 0.01), rot=(20, 0, 0), mat="Wood")
gun = g.build()

pump = c.MeshBuilder("Pump")
pump.cyl(0.023, 0.15, rot=(90, 0, 0), mat="Wood", segs=10)
for k in range(5):
    pump.cyl(0.0245, 0.008, loc=(0, -0.05 + k * 0.025, 0), rot=(90, 0, 0), mat="DarkWood", segs=10)
pump.build(parent=gun, loc=(0, 0.27, 0.05))

c.empty("Muzzle", loc=(0, 0.6, 0.082), parent=gun)
c.empty("CasingEjection", loc=(0.022, 0.08, 0.075), parent=gun)
c.export("shotgun")
