# Chest: a banded wooden trunk, 0.9 x 0.5 x 0.5 m, hollow inside; origin at the floor centre,
# front +Y. Node "Lid" has its origin on the hinge line along the back top edge and turns about
# its local X to open.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

W, D, H, LID = 0.9, 0.5, 0.38, 0.12
c.reset(seed=44)
b = c.MeshBuilder("Chest")
b.tray((W, D, H), 0.03, loc=(0, 0, H / 2), mat="Wood")
for x in (-0.3, 0.3):
    b.tray((0.05, D + 0.01, H + 0.005), 0.006, loc=(x, 0, H / 2), mat="Rust")
for sx in (-1, 1):
    b.box((0.01, 0.12, 0.03), loc=(sx * (W / 2 + 0.005), 0, H - 0.1), mat="Gunmetal")  # handles
b.box((0.07, 0.01, 0.09), loc=(0, D / 2 + 0.005, H - 0.05), mat="Brass")  # hasp plate
body = b.build()
lid = c.MeshBuilder("Lid")
lid.box((W + 0.01, D + 0.01, 0.03), loc=(0, D / 2, LID - 0.015), mat="Wood")
lid.box((W + 0.01, 0.03, LID - 0.03), loc=(0, 0.015, (LID - 0.03) / 2), mat="Wood")
lid.box((W + 0.01, 0.03, LID - 0.03), loc=(0, D - 0.015 + 0.005, (LID - 0.03) / 2), mat="Wood")
for sx in (-1, 1):
    lid.box((0.03, D - 0.05, LID - 0.03), loc=(sx * (W / 2 - 0.01), D / 2, (LID - 0.03) / 2), mat="Wood")
for x in (-0.3, 0.3):
    lid.box((0.05, D + 0.02, 0.006), loc=(x, D / 2, LID + 0.003), mat="Rust")
lid.box((0.04, 0.01, 0.07), loc=(0, D + 0.012, 0.02), mat="Brass")  # hasp
lid.build(parent=body, loc=(0, -D / 2, H))
c.export("chest")
