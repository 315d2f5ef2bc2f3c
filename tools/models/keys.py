# Collectable keys, each its own file, lying flat with the shank along +Y; origin under the
# middle, on the floor: door_key (an old iron key), special_key (ornate brass with a glowing
# stone), generator_key (a modern key with a yellow head and a tag).
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402


def door_key():
    c.reset(seed=31)
    c.mat("Iron", color=(0.3, 0.28, 0.26), rough=0.55, metal=0.85)
    k = c.MeshBuilder("DoorKey")
    k.torus(0.013, 0.0035, loc=(0, -0.03, 0.0035), mat="Iron", segs=12, sides=6)
    k.cyl(0.0032, 0.06, loc=(0, 0.005, 0.0035), rot=(90, 0, 0), mat="Iron", segs=6)
    k.box((0.012, 0.006, 0.004), loc=(0.006, 0.03, 0.0035), mat="Iron")  # bit
    k.box((0.008, 0.004, 0.004), loc=(0.012, 0.024, 0.0035), mat="Iron")
    k.cyl(0.005, 0.004, loc=(0, -0.017, 0.0035), rot=(90, 0, 0), mat="Iron", segs=6)  # collar
    k.build()
    c.export("door_key")


def special_key():
    c.reset(seed=32)
    c.mat("Gem", color=(0.6, 0.05, 0.08), rough=0.15, emit=(0.9, 0.08, 0.1), emit_strength=2.0)
    k = c.MeshBuilder("SpecialKey")
    k.torus(0.017, 0.004, loc=(0, -0.04, 0.004), mat="Brass", segs=14, sides=6)
    k.sphere(0.007, loc=(0, -0.04, 0.005), scale=(1, 1, 0.6), mat="Gem", segs=8, rings=4)
    k.cyl(0.0036, 0.075, loc=(0, 0.01, 0.004), rot=(90, 0, 0), mat="Brass", segs=6)
    k.box((0.016, 0.007, 0.005), loc=(0.008, 0.04, 0.004), mat="Brass")
    k.box((0.006, 0.007, 0.005), loc=(0.014, 0.031, 0.004), mat="Brass")
    k.box((0.01, 0.005, 0.005), loc=(0.005, 0.022, 0.004), mat="Brass")
    k.build()
    c.export("special_key")


def generator_key():
    c.reset(seed=33)
    k = c.MeshBuilder("GeneratorKey")
    k.box((0.028, 0.026, 0.006), loc=(0, -0.02, 0.003), mat="Yellow")
    k.cyl(0.004, 0.007, loc=(0, -0.028, 0.003), mat="Rubber", segs=6)  # hole
    k.box((0.009, 0.035, 0.0025), loc=(0, 0.01, 0.003), mat="Steel", taper=(1.0, 1.0))
    for i in range(4):  # cuts
        k.box((0.003, 0.004, 0.0026), loc=(0.0045, 0.0 + i * 0.007, 0.003), rot=(0, 0, 45), mat="Steel")
    k.torus(0.009, 0.0012, loc=(0, -0.04, 0.0012), mat="Steel", segs=10, sides=4)
    k.box((0.03, 0.018, 0.0015), loc=(0.0, -0.06, 0.001), rot=(0, 0, 20), mat="Red")  # tag
    k.build()
    c.export("generator_key")


door_key()
special_key()
generator_key()
