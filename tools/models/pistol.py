# Pistol: a worn nine millimetre. Origin at the grip where the hand holds it, barrel along +Y.
# Nodes: Slide (moves back on a shot), Magazine, Muzzle, CasingEjection (ejection port, right side).
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=11)

frame = c.MeshBuilder("Pistol")
frame.box((0.03, 0.046, 0.105), loc=(0, -0.012, -0.012), rot=(-14, 0, 0), mat="BlackPolymer")
for sx in (-1, 1):
    frame.box((0.004, 0.038, 0.075), loc=(sx * 0.0165, -0.014, -0.008), rot=(-14, 0, 0), mat="WalnutGrip")
frame.box((0.026, 0.15, 0.022), loc=(0, 0.035, 0.04), mat="BlackPolymer")
frame.box((0.022, 0.006, 0.03), loc=(0, 0.062, 0.018), rot=(-10, 0, 0), mat="BlackPolymer")  # guard front
frame.box((0.022, 0.05, 0.006), loc=(0, 0.04, 0.003), mat="BlackPolymer")  # guard bottom
frame.box((0.006, 0.006, 0.02), loc=(0, 0.035, 0.022), rot=(15, 0, 0), mat="Steel")  # trigger
frame.box((0.01, 0.012, 0.012), loc=(0, -0.05, 0.055), rot=(30, 0, 0), mat="Gunmetal")  # hammer
pistol = frame.build()

slide = c.MeshBuilder("Slide")
slide.box((0.028, 0.19, 0.03), loc=(0, 0.035, 0.0), mat="Gunmetal")
for k in range(5):  # serrations at the back
    slide.box((0.03, 0.003, 0.022), loc=(0, -0.045 + k * 0.007, 0.002), mat="BlackPolymer")
slide.box((0.004, 0.006, 0.007), loc=(0, 0.122, 0.018), mat="Steel")  # front sight
slide.box((0.018, 0.006, 0.007), loc=(0, -0.052, 0.018), mat="Steel")  # rear sight
slide.box((0.004, 0.03, 0.012), loc=(0.013, 0.03, 0.003), mat="BlackPolymer")  # ejection port
slide.cyl(0.0075, 0.012, loc=(0, 0.134, -0.002), rot=(90, 0, 0), mat="Steel", segs=8)
c.MeshBuilder.build(slide, parent=pistol, loc=(0, 0, 0.066))

mag = c.MeshBuilder("Magazine")
mag.box((0.022, 0.034, 0.1), loc=(0, 0, 0), mat="Gunmetal")
mag.box((0.028, 0.044, 0.01), loc=(0, -0.002, -0.052), mat="BlackPolymer")
mag.box((0.012, 0.02, 0.006), loc=(0, 0.002, 0.053), mat="Brass")
# Sits in the grip along its slant; its origin is its centre.
mag.build(parent=pistol, loc=(0, -0.004, -0.018), rot=(-14, 0, 0))

c.empty("Muzzle", loc=(0, 0.141, 0.064), parent=pistol)
c.empty("CasingEjection", loc=(0.016, 0.03, 0.07), parent=pistol)
c.export("pistol")
