# Access card: a plastic key card with a photo, a stripe and a clip; lying flat, origin under its
# middle on the floor.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=34)
c.mat("CardBlue", color=(0.12, 0.3, 0.55), rough=0.4)
k = c.MeshBuilder("AccessCard")
k.box((0.054, 0.086, 0.0012), loc=(0, 0, 0.0006), mat="White")
k.box((0.054, 0.02, 0.0003), loc=(0, 0.03, 0.0013), mat="CardBlue")
k.box((0.018, 0.022, 0.0003), loc=(-0.012, 0.0, 0.0013), mat="Skin")  # photo
for i in range(3):
    k.box((0.018, 0.002, 0.0003), loc=(0.012, 0.006 - i * 0.005, 0.0013), mat="Ink")
k.box((0.01, 0.008, 0.0003), loc=(0.014, -0.03, 0.0013), mat="Brass")  # chip
k.box((0.012, 0.006, 0.003), loc=(0, 0.043, 0.0015), mat="Plastic")  # clip
k.build()
c.export("access_card")
