# Renders models in a dark room under a flashlight (Eevee), the way the game shows them:
#   blender --background --factory-startup --python tools/models/lit.py -- OUT.png FILE[:CLIP:SECONDS]...
# The models stand in a row 1.3 m apart, facing a camera 4.5 m away at eye height.
import math
import sys

import bpy
import numpy

# Blender 3.4's glTF add-on still says np.bool, which numpy 1.24 dropped.
if not hasattr(numpy, "bool"):
    numpy.bool = bool
from mathutils import Euler  # noqa: E402

argv = sys.argv[sys.argv.index("--") + 1:]
out, specs = argv[0], argv[1:]
bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene
scene.render.fps = 30
x = 0.0
for spec in specs:
    parts = spec.split(":")
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=parts[0])
    for obj in set(bpy.data.objects) - before:
        if obj.parent is None:
            obj.location.x += x
        if obj.type == "ARMATURE" and len(parts) > 1:
            ad = obj.animation_data_create()
            for t in list(ad.nla_tracks):
                ad.nla_tracks.remove(t)
            ad.action = next(a for a in bpy.data.actions if a.name.startswith(parts[1] + "_"))
    x += 1.3
scene.frame_set(round(float(specs[0].split(":")[2]) * 30) if specs[0].count(":") >= 2 else 0)

cx = (x - 1.3) / 2
cam = bpy.data.objects.new("Camera", bpy.data.cameras.new("Camera"))
scene.collection.objects.link(cam)
scene.camera = cam
cam.location = (cx, 4.5, 1.5)
cam.rotation_euler = Euler((math.radians(88), 0, math.radians(180)))
cam.data.angle = math.radians(60)
torch = bpy.data.objects.new("Torch", bpy.data.lights.new("Torch", "SPOT"))
scene.collection.objects.link(torch)
torch.data.energy = 300
torch.data.spot_size = math.radians(50)
torch.data.spot_blend = 0.4
torch.location = (cx + 0.2, 4.3, 1.4)
torch.rotation_euler = cam.rotation_euler
world = bpy.data.worlds.new("Dark")
world.use_nodes = True
world.node_tree.nodes["Background"].inputs[0].default_value = (0.002, 0.002, 0.003, 1)
scene.world = world
bpy.ops.mesh.primitive_plane_add(size=20)
floor = bpy.context.active_object
m = bpy.data.materials.new("Floor")
m.use_nodes = True
m.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = (0.2, 0.19, 0.17, 1)
floor.data.materials.append(m)
scene.render.engine = "BLENDER_EEVEE"
scene.eevee.use_bloom = True
scene.render.resolution_x, scene.render.resolution_y = 960, 540
scene.render.filepath = out
bpy.ops.render.render(write_still=True)
print("rendered", out)
