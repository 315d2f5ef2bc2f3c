# Desk: an office desk, 1.4 x 0.7 m, top at 0.76 m, with a drawer pedestal on the right; origin at
# the floor centre, the sitting side +Y. Nodes "Drawer1" (top) and "Drawer2" slide out along +Y.
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset(seed=56)
c.mat("DeskMetal", color=(0.3, 0.33, 0.3), rough=0.5, metal=0.6)
b = c.MeshBuilder("Desk")
b.box((1.4, 0.7, 0.03), loc=(0, 0, 0.745), mat="Wood")
b.box((0.03, 0.66, 0.73), loc=(-0.67, 0, 0.365), mat="DeskMetal")  # left panel
b.box((1.3, 0.02, 0.4), loc=(0, -0.32, 0.53), mat="DeskMetal")  # modesty panel
b.box((0.42, 0.66, 0.73), loc=(0.47, -0.0, 0.365), mat="DeskMetal")  # pedestal shell
body = b.build()
for i, z in enumerate((0.52, 0.22)):
    d = c.MeshBuilder("Drawer%d" % (i + 1))
    d.tray((0.38, 0.6, 0.2), 0.01, loc=(0, -0.3, 0.1), mat="Steel")
    d.box((0.41, 0.02, 0.26), loc=(0, 0.01, 0.12), mat="DeskMetal")
    d.box((0.12, 0.02, 0.02), loc=(0, 0.03, 0.2), mat="Steel")
    d.build(parent=body, loc=(0.47, 0.34, z))
c.export("desk")
