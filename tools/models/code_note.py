# Code note: a creased sheet of paper with a scrawled line of digits and writing; lying flat,
# origin under its middle on the floor.
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=35)
n = c.MeshBuilder("CodeNote")
# Two halves of a folded sheet, slightly tented at the crease.
n.box((0.075, 0.105, 0.0008), loc=(-0.0375, 0, 0.0025), rot=(0, 4, 0), mat="Paper")
n.box((0.075, 0.105, 0.0008), loc=(0.0375, 0, 0.0025), rot=(0, -4, 0), mat="Paper")
# Scribbled lines of writing and four big digits.
for row in range(6):
    y = 0.035 - row * 0.012
    for side in (-1, 1):
        width = random.uniform(0.03, 0.06)
        n.box((width, 0.0015, 0.0003), loc=(side * 0.038, y, 0.0032 + (0.0026 if side < 0 else 0.0026)),
              rot=(0, side * -4, random.uniform(-3, 3)), mat="Ink")
for i in range(4):
    n.box((0.006, 0.012, 0.0003), loc=(0.012 + i * 0.012, -0.04, 0.0058), rot=(0, -4, random.uniform(-10, 10)),
          mat="Red")
n.build()
c.export("code_note")
