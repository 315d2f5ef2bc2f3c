# Generator: a petrol generator in a tube frame, 0.7 x 0.5 x 0.55 m; origin at the floor centre,
# control panel at the front (+Y). Nodes: "Switch" (a lever that turns about its local X, -35
# degrees off, +35 on) and "Lamp" (the running light beside it).
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=46)
c.mat("GenRed", color=(0.5, 0.1, 0.05), rough=0.5, metal=0.3)
c.mat("LampGlass", color=(0.8, 0.6, 0.2), rough=0.2, emit=(1.0, 0.6, 0.1), emit_strength=1.0)
g = c.MeshBuilder("Generator")
for sx in (-1, 1):  # tube frame
    for sy in (-1, 1):
        g.cyl(0.015, 0.5, loc=(sx * 0.33, sy * 0.22, 0.27), mat="Gunmetal", segs=6)
    g.cyl(0.015, 0.46, loc=(sx * 0.33, 0, 0.52), rot=(90, 0, 0), mat="Gunmetal", segs=6)
    g.cyl(0.015, 0.46, loc=(sx * 0.33, 0, 0.03), rot=(90, 0, 0), mat="Gunmetal", segs=6)
for sy in (-1, 1):
    g.cyl(0.015, 0.68, loc=(0, sy * 0.22, 0.52), rot=(0, 90, 0), mat="Gunmetal", segs=6)
g.box((0.5, 0.34, 0.16), loc=(0, -0.02, 0.43), mat="GenRed", taper=(0.92, 0.9))  # tank
g.cyl(0.03, 0.03, loc=(0.12, -0.02, 0.52), mat="BlackPolymer", segs=8)  # cap
g.box((0.3, 0.28, 0.24), loc=(-0.12, -0.02, 0.2), mat="Gunmetal")  # engine
g.cyl(0.08, 0.2, loc=(0.18, -0.04, 0.2), rot=(90, 0, 0), mat="Rust", segs=10)  # muffler
g.cyl(0.1, 0.04, loc=(-0.12, -0.18, 0.2), rot=(90, 0, 0), mat="BlackPolymer", segs=12)  # starter
g.box((0.34, 0.03, 0.16), loc=(0.04, 0.2, 0.22), mat="Plastic")  # panel
g.box((0.05, 0.02, 0.04), loc=(0.12, 0.215, 0.25), mat="White")  # outlet
g.box((0.05, 0.02, 0.04), loc=(0.0, 0.215, 0.25), mat="White")
gen = g.build()
sw = c.MeshBuilder("Switch")
sw.box((0.03, 0.02, 0.02), loc=(0, 0.005, 0), mat="Steel")
sw.cyl(0.006, 0.05, loc=(0, 0.02, 0.02), rot=(0, 0, 0), mat="Red", segs=6)
sw.build(parent=gen, loc=(-0.07, 0.22, 0.2), rot=(-35, 0, 0))
lamp = c.MeshBuilder("Lamp")
lamp.sphere(0.01, mat="LampGlass", segs=8, rings=4)
lamp.build(parent=gen, loc=(-0.07, 0.22, 0.26))
c.export("generator")
