# Crossbow, its bolt and a bundle of bolts: crossbow, crossbow_bolt and crossbow_bolts, each its own
# file. The crossbow's origin is at the grip, its rail along +Y; nodes Bolt (the loaded bolt, hidden
# once it is away), String, Muzzle (where a bolt leaves). The bolt's origin is in the middle of its shaft,
# the point along +Y, so that what looks for it (a pick-up search) finds it outside what it is stuck
# in. The bundle's origin is under its middle.
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

BOLT_LENGTH = 0.42


def bolt_parts(b, y0=0.0, x=0.0, z=0.0):
    # Point at y0 + 0.03, shaft back to y0 - BOLT_LENGTH, three vanes at the back.
    b.cyl(0.0045, BOLT_LENGTH, loc=(x, y0 - BOLT_LENGTH / 2, z), rot=(90, 0, 0), mat="PaleWood", segs=6)
    b.cyl(0.0065, 0.04, loc=(x, y0 + 0.01, z), rot=(-90, 0, 0), mat="Steel", segs=6, radius2=0.0005)
    for k in range(3):
        a = k * 120
        dx, dz = math.cos(math.radians(a)) * 0.009, math.sin(math.radians(a)) * 0.009
        b.box((0.002, 0.06, 0.012), loc=(x + dx, y0 - BOLT_LENGTH + 0.04, z + dz), rot=(0, a + 90, 0), mat="Red")


def crossbow():
    c.reset(seed=31)
    body = c.MeshBuilder("Crossbow")
    body.box((0.036, 0.5, 0.04), loc=(0, 0.1, 0.045), mat="Wood")  # stock and rail
    body.box((0.03, 0.2, 0.06), loc=(0, -0.2, 0.02), rot=(-8, 0, 0), mat="Wood")  # butt
    body.box((0.03, 0.045, 0.1), loc=(0, 0.0, -0.02), rot=(-14, 0, 0), mat="DarkWood")  # grip
    body.box((0.012, 0.42, 0.006), loc=(0, 0.13, 0.068), mat="Steel")  # bolt groove
    body.box((0.022, 0.05, 0.006), loc=(0, 0.045, 0.004), mat="Gunmetal")  # guard
    body.box((0.006, 0.006, 0.025), loc=(0, 0.045, 0.015), rot=(15, 0, 0), mat="Steel")  # trigger
    body.box((0.05, 0.04, 0.05), loc=(0, 0.34, 0.045), mat="Gunmetal")  # riser
    for sx in (-1, 1):  # the limbs sweep out and back
        body.box((0.26, 0.02, 0.012), loc=(sx * 0.15, 0.33, 0.05), rot=(0, 0, sx * -12), mat="BlackPolymer")
        body.cyl(0.008, 0.016, loc=(sx * 0.28, 0.30, 0.05), mat="Steel", segs=6)
    body.box((0.07, 0.01, 0.08), loc=(0, 0.37, 0.0), mat="Steel")  # foot stirrup
    crossbow_obj = body.build()

    string = c.MeshBuilder("String")
    for sx in (-1, 1):
        string.box((0.28, 0.003, 0.003), loc=(sx * 0.14, 0.19, 0.0), rot=(0, 0, sx * 28), mat="Paper")
    string.build(parent=crossbow_obj, loc=(0, 0, 0.07))

    loaded = c.MeshBuilder("Bolt")
    bolt_parts(loaded)
    loaded.build(parent=crossbow_obj, loc=(0, 0.40, 0.077))

    c.empty("Muzzle", loc=(0, 0.45, 0.077), parent=crossbow_obj)
    c.export("crossbow")


def crossbow_bolt():
    c.reset(seed=32)
    b = c.MeshBuilder("CrossbowBolt")
    bolt_parts(b, y0=BOLT_LENGTH / 2)
    b.build()
    c.export("crossbow_bolt")


def crossbow_bolts():
    c.reset(seed=33)
    b = c.MeshBuilder("CrossbowBolts")
    for k, (x, z) in enumerate(((-0.01, 0.006), (0.01, 0.006), (0.0, 0.022))):
        bolt_parts(b, y0=BOLT_LENGTH / 2, x=x, z=z)
    b.box((0.034, 0.02, 0.03), loc=(0, 0.02, 0.014), mat="Fabric")  # the tie
    b.build()
    c.export("crossbow_bolts")


crossbow()
crossbow_bolt()
crossbow_bolts()
