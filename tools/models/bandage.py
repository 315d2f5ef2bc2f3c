# Bandage: a rolled gauze bandage with a loose tail; origin at its centre, axis along X.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=18)
c.mat("Gauze", color=(0.82, 0.8, 0.74), rough=0.95)
b = c.MeshBuilder("Bandage")
b.cyl(0.028, 0.07, rot=(0, 90, 0), mat="Gauze", segs=12)
b.cyl(0.008, 0.072, rot=(0, 90, 0), mat="Cardboard", segs=8)
b.box((0.068, 0.06, 0.002), loc=(0, 0.03, -0.028), rot=(-8, 0, 0), mat="Gauze")
b.build()
c.export("bandage")
