# Shelves: a steel shelving unit, 1.0 x 0.4 x 1.8 m with four shelves (tops at 0.05, 0.6, 1.15,
# 1.7 m); origin at the floor centre, open front +Y.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=48)
s = c.MeshBuilder("Shelves")
for sx in (-1, 1):
    for sy in (-1, 1):
        s.box((0.035, 0.035, 1.8), loc=(sx * 0.48, sy * 0.18, 0.9), mat="Steel")
for z in (0.05, 0.6, 1.15, 1.7):
    s.box((1.0, 0.4, 0.02), loc=(0, 0, z - 0.01), mat="Gunmetal")
    s.box((1.0, 0.01, 0.04), loc=(0, 0.2, z - 0.02), mat="Steel")
s.box((0.98, 0.01, 0.01), loc=(0, -0.19, 1.0), rot=(0, 60, 0), mat="Steel")  # back brace
s.box((0.98, 0.01, 0.01), loc=(0, -0.19, 1.0), rot=(0, -60, 0), mat="Steel")
s.build()
c.export("shelves")
