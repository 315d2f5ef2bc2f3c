# Ammunition boxes: pistol_ammo, shotgun_shells and rifle_ammo, each its own file; origin at the
# floor centre of the box.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402


def pistol_ammo():
    c.reset(seed=21)
    b = c.MeshBuilder("PistolAmmo")
    b.box((0.1, 0.065, 0.04), loc=(0, 0, 0.02), mat="Cardboard")
    b.box((0.101, 0.03, 0.03), loc=(0, 0.02, 0.02), mat="Yellow")  # label band
    b.box((0.1, 0.066, 0.004), loc=(0, 0, 0.041), mat="Paper")
    b.build()
    c.export("pistol_ammo")


def shotgun_shells():
    c.reset(seed=22)
    c.mat("Hull", color=(0.55, 0.08, 0.06), rough=0.5)
    b = c.MeshBuilder("ShotgunShells")
    b.box((0.11, 0.075, 0.065), loc=(0, 0, 0.0325), mat="Red")
    b.box((0.111, 0.04, 0.03), loc=(0, 0.02, 0.035), mat="Paper")
    # Loose shells on top.
    for k, (x, a) in enumerate(((-0.025, 80), (0.01, 95))):
        b.cyl(0.0095, 0.055, loc=(x, 0, 0.075), rot=(90, 0, a), mat="Hull", segs=8)
        b.cyl(0.0098, 0.012, loc=(x + 0.024 * (1 if a < 90 else -1) * 0.0, 0, 0.075), rot=(90, 0, a),
              mat="Brass", segs=8)
    b.build()
    c.export("shotgun_shells")


def rifle_ammo():
    c.reset(seed=23)
    b = c.MeshBuilder("RifleAmmo")
    b.box((0.15, 0.08, 0.1), loc=(0, 0, 0.05), mat="Olive")
    b.box((0.155, 0.085, 0.012), loc=(0, 0, 0.1), mat="Olive")  # lid
    b.box((0.06, 0.012, 0.01), loc=(0, 0, 0.118), mat="Gunmetal")  # handle
    b.box((0.05, 0.002, 0.03), loc=(0, 0.041, 0.055), mat="Yellow")  # stencil plate
    b.build()
    c.export("rifle_ammo")


pistol_ammo()
shotgun_shells()
rifle_ammo()
