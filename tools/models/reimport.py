# Loads every .glb back into Blender and checks that it imports, that it has the nodes the game
# looks for and that rigged models bring their clips:
#   blender --background --factory-startup --python tools/models/reimport.py -- DIR
import json
import os
import sys

import bpy
import numpy

# Blender 3.4's glTF add-on still says np.bool, which numpy 1.24 dropped.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

NEEDED = {
    "pistol": ["Muzzle", "CasingEjection", "Magazine", "Slide"],
    "shotgun": ["Muzzle", "CasingEjection", "Pump"],
    "rifle": ["Muzzle", "CasingEjection", "Magazine"],
    "flashlight": ["LightPoint"],
    "arms": ["Hand_R", "Hand_L", "Socket_R", "Socket_L"],
    "ghost": ["Root", "Spine", "Neck", "Head", "Hand_L", "Hand_R", "Hem_F"],
    "door": ["Leaf"],
    "sliding_door": ["Leaf"],
    "escape_door": ["Leaf", "Chains", "Lock", "Plank"],
    "chest_of_drawers": ["Drawer1", "Drawer2", "Drawer3"],
    "chest": ["Lid"],
    "generator": ["Switch"],
    "lamp": ["Bulb"],
    "ceiling_lamp": ["Bulb"],
    "nightstand": ["Drawer1"],
    "desk": ["Drawer1", "Drawer2"],
    "locker": ["Door"],
    "cabinet": ["DoorL", "DoorR"],
}

folder = sys.argv[sys.argv.index("--") + 1]
bad = []
for name in sorted(f[:-4] for f in os.listdir(folder) if f.endswith(".glb")):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    try:
        bpy.ops.import_scene.gltf(filepath=os.path.join(folder, name + ".glb"))
    except RuntimeError as e:
        bad.append(f"{name}: does not import ({e})")
        continue
    names = {o.name for o in bpy.data.objects}
    for o in bpy.data.objects:
        if o.type == "ARMATURE":
            names |= {b.name for b in o.data.bones}
    missing = [n for n in NEEDED.get(name, []) if n not in names]
    if missing:
        bad.append(f"{name}: no {', '.join(missing)}")
    sidecar = os.path.join(folder, name + ".clips.json")
    if os.path.exists(sidecar):
        clips = json.load(open(sidecar))
        actions = {a.name.split("_Armature")[0] for a in bpy.data.actions}
        lost = [c for c in clips if c not in actions]
        if lost:
            bad.append(f"{name}: clips missing: {', '.join(lost)}")
        for c, info in clips.items():
            for ev, t in info["events"].items():
                if not 0 <= t <= info["length"] + 1e-6:
                    bad.append(f"{name}: {c} event {ev} at {t} s is outside the clip")
for b in bad:
    print("reimport:", b)
print("reimport: %d models, %d faults" % (len([f for f in os.listdir(folder) if f.endswith(".glb")]), len(bad)))
sys.exit(1 if bad else 0)
