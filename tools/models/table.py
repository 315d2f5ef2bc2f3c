# Table: a worn wooden table, 1.2 x 0.7 m, top at 0.75 m; origin at the floor centre.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=49)
t = c.MeshBuilder("Table")
t.box((1.2, 0.7, 0.04), loc=(0, 0, 0.73), mat="Wood")
for sx in (-1, 1):
    for sy in (-1, 1):
        t.box((0.06, 0.06, 0.71), loc=(sx * 0.54, sy * 0.29, 0.355), mat="DarkWood", taper=(1.15, 1.15))
    t.box((0.03, 0.52, 0.08), loc=(sx * 0.54, 0, 0.67), mat="DarkWood")
for sy in (-1, 1):
    t.box((1.02, 0.03, 0.08), loc=(0, sy * 0.29, 0.67), mat="DarkWood")
t.build()
c.export("table")
